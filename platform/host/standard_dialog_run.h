// One modal run of a host toolkit's standard dialog (the file and the font dialog): the view
// is shown as its layer window's view, centred on its owner on request, handed once to the
// test kit's observer as soon as it is shown, and served by the calling thread's modal loop
// until the user finishes it or the window is destroyed. What goes into the view and what is
// read back from it stays with each dialog. GUI thread only.
#pragma once

#include "win_core.h"

#include <QDialog>
#include <QPointer>
#include <functional>

namespace platform::host {

// The top-level view of the owner window, which a standard dialog is modal to; null for none.
QWidget* owner_view(HWND owner);

// Moves a shown view to the centre of its owner's frame, or of the screen when the owner is
// absent or hidden.
void centre_on_owner(QWidget& view, QWidget* owner);

struct StandardDialogRun {
    QPointer<QWidget> owner; // the view of the owner window, when there is one
    bool is_centred = false;
    std::function<void()> take_choice; // as the user accepts, while the view holds the choice
    std::function<void()> observe;     // once the view is shown; empty for no observer
};

// Runs view for window (only while both exist) and hides it afterwards; true when the user
// accepted it.
bool run_standard_dialog(Window& window, const QPointer<QDialog>& view,
                         const StandardDialogRun& run);

} // namespace platform::host
