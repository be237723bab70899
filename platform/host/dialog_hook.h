// The seam between dialogs and the test kit's scripted user. While an observer is set, each
// dialog (and each file dialog) the modal loop shows is handed to it once, from inside the
// loop, as soon as the dialog is shown; the observer acts on the real widgets. GUI thread.
#pragma once

#include "pmtypes.h"

#include <functional>

class QFileDialog;
class QFontDialog;

namespace platform::host {

using DialogObserver = std::function<void(HWND dialog)>;
using FileDialogObserver = std::function<void(QFileDialog& dialog, HWND hwnd)>;
using FontDialogObserver = std::function<void(QFontDialog& dialog, HWND hwnd)>;

// The property of a file dialog's view that names the last folder whose listing it loaded.
inline constexpr char kLoadedFolder[] = "quotara_loaded_folder";

void set_dialog_observer(DialogObserver observer);
void set_file_dialog_observer(FileDialogObserver observer);
void set_font_dialog_observer(FontDialogObserver observer);
DialogObserver dialog_observer();
FileDialogObserver file_dialog_observer();
FontDialogObserver font_dialog_observer();

// Runs a nested loop of the calling thread's queue until done() answers true, dispatching
// every message; a WM_QUIT ends it (returns false) and is posted again for the outer loop.
bool run_modal_loop(const std::function<bool()>& done);

} // namespace platform::host
