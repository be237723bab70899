// Text that is never cut off. Dialog templates give sizes in dialog units, which fit their
// texts only in the font the templates were drawn for; at the real font a static text, a push
// button or a caption may need more room. These helpers measure what each control's text
// needs and grow a dialog's controls (and the dialog with them) to fit, keeping rows and
// columns together; they also give the room a window title needs so that the window manager
// need not shorten it, and place top-level windows inside the screen. GUI thread only.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

class QWidget;

namespace platform::host {

// A control of a dialog being laid out: its widget and its place in the dialog, in pels from
// the dialog's top-left corner.
struct PlacedControl {
    QWidget* widget = nullptr;
    QRect rect;
};

// The width a control needs to show its whole text on one line, or 0 when it has no such text
// (entry fields, lists, word-wrapped texts).
int text_width_needed(const QWidget* control);
// The width the content area of the control leaves its text (its width less margins).
int text_width_room(const QWidget* control);

// Grows every control whose text does not fit (to the right for left-aligned text, both ways
// for centred text, to the left for right-aligned text), moves the controls beside it and those
// in their columns along, and returns the dialog size that holds them all with the template's
// margins and the title. rects are updated in place.
QSize fit_dialog_controls(std::vector<PlacedControl>& controls, QSize dialog, const QString& title);

// The width a top-level window needs so that the window manager shows the whole title: the
// title at the desktop's title font and room for the title bar's buttons.
int title_width_needed(const QString& title);

// The top-left corner of a top-level window's client area of the given size at `wanted`, moved
// so that the window with its title bar and borders lies in the screen's available area; a
// window larger than the area goes to its top-left corner.
QPoint place_inside_screen(QPoint wanted, QSize size);
// The client size shrunk, if need be, to what the available area holds with the title bar and
// borders.
QSize size_within_screen(QSize size);

} // namespace platform::host
