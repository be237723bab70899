/*
 * Works dialog widgets by simulated mouse and key events, then lets the messages these caused run.
 * Clicking and typing do not settle anything themselves, so a caller follows them with
 * settle_while.
 */
#include "widget_hands.h"

#include "pmwin.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace testkit {

QPushButton* button_with_role(QWidget& dialog, QDialogButtonBox::ButtonRole role) {
    auto* box = dialog.findChild<QDialogButtonBox*>();
    if (box == nullptr)
        return nullptr;
    // The first button with the role wins when several share it.
    for (QAbstractButton* button : box->buttons())
        if (box->buttonRole(button) == role)
            return qobject_cast<QPushButton*>(button);
    return nullptr;
}

bool click_button_with_role(QWidget& dialog, QDialogButtonBox::ButtonRole role) {
    QPushButton* button = button_with_role(dialog, role);
    if (button == nullptr || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

void type_over(QLineEdit& field, const QString& text) {
    field.setFocus(Qt::TabFocusReason);
    // Ctrl+A selects the old text, so that one Delete removes it all.
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_Delete);
    QTest::keyClicks(&field, text);
}

void settle_while(const std::function<bool()>& is_open) {
    QCoreApplication::processEvents();
    QMSG msg;
    // is_open is asked before each message is taken, so once the dialog has ended the remaining
    // messages stay in the queue for others.
    while (is_open() && WinPeekMsg(0, &msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.msg == WM_QUIT) {
            WinPostMsg(0, WM_QUIT, msg.mp1, msg.mp2); // for the loop that owns it
            return;
        }
        WinDispatchMsg(0, &msg);
        QCoreApplication::processEvents();
    }
}

} // namespace testkit
