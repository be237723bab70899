// What every pair of the scripted user's hands does the same way, whichever dialog they hold:
// pressing a standard button by its role, replacing a field's text key by key (so text limits
// hold), and dispatching what an action posted until the queue is empty or the dialog has
// ended. What a dialog shows and which of its widgets to work stays with each dialog's own
// hands. Main thread only.
#pragma once

#include <QDialogButtonBox>
#include <QRect>
#include <functional>

class QLineEdit;
class QPushButton;
class QString;
class QWidget;

namespace testkit {

// The button of a dialog's standard button box that plays role, or null.
QPushButton* button_with_role(QWidget& dialog, QDialogButtonBox::ButtonRole role);

// Clicks the button that plays role; false, and nothing clicked, when there is none or it is
// disabled. The caller settles what the click caused.
bool click_button_with_role(QWidget& dialog, QDialogButtonBox::ButtonRole role);

// Gives field the focus, clears it as a user does (select all, delete) and types text.
void type_over(QLineEdit& field, const QString& text);

// Dispatches the main thread's messages until none is waiting or is_open turns false. A quit
// message is posted again for the loop that owns it, and ends the settling.
void settle_while(const std::function<bool()>& is_open);

// A top-level widget's geometry copied into a seen record's x, y, cx and cy.
template <typename Seen> void see_geometry(const QWidget& widget, Seen& seen) {
    const QRect g = widget.geometry();
    seen.x = g.x();
    seen.y = g.y();
    seen.cx = g.width();
    seen.cy = g.height();
}

} // namespace testkit
