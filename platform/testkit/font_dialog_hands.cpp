#include "font_dialog_hands.h"

#include "pmwin.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace testkit {
namespace {

// The dialog's face, style and size lists and fields, in the order it lays them out.
QListView* list_at(QFontDialog& dialog, int which) {
    const auto lists = dialog.findChildren<QListView*>();
    return which < lists.size() ? lists[which] : nullptr;
}

bool click_row(QListView* list, const std::string& text) {
    if (list == nullptr)
        return false;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        if (index.data().toString() == QString::fromLocal8Bit(text.c_str())) {
            list->scrollTo(index);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(index).center());
            return true;
        }
    }
    return false;
}

// The field at position which among the face, style and size fields.
QLineEdit* field_at(QFontDialog& dialog, int which) {
    int seen = 0;
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        if (edit->objectName() == QLatin1String("qt_fontDialog_sampleEdit"))
            continue;
        if (seen++ == which)
            return edit;
    }
    return nullptr;
}

QLineEdit* sample_field(QFontDialog& dialog) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"));
}

QPushButton* button_with_role(QFontDialog& dialog, QDialogButtonBox::ButtonRole role) {
    auto* box = dialog.findChild<QDialogButtonBox*>();
    if (box == nullptr)
        return nullptr;
    for (QAbstractButton* button : box->buttons())
        if (box->buttonRole(button) == role)
            return qobject_cast<QPushButton*>(button);
    return nullptr;
}

} // namespace

SeenFontDialog FontDialogHands::see() const {
    SeenFontDialog seen;
    seen.hwnd = m_hwnd;
    seen.title = m_dialog.windowTitle().toStdString();
    const QFont font = m_dialog.currentFont();
    seen.face = font.family().toStdString();
    seen.points = font.pointSizeF();
    seen.is_outline_only = m_dialog.testOption(QFontDialog::ScalableFonts);
    if (QLineEdit* style = field_at(m_dialog, 1))
        seen.style = style->text().toStdString();
    if (QListView* faces = list_at(m_dialog, 0))
        for (int row = 0; row < faces->model()->rowCount(); ++row)
            seen.faces.push_back(faces->model()->index(row, 0).data().toString().toStdString());
    if (QLineEdit* sample = sample_field(m_dialog)) {
        seen.sample_fore = sample->palette().color(QPalette::Text).rgba();
        seen.sample_back = sample->palette().color(QPalette::Base).rgba();
    }
    const QRect g = m_dialog.geometry();
    seen.x = g.x();
    seen.y = g.y();
    seen.cx = g.width();
    seen.cy = g.height();
    return seen;
}

bool FontDialogHands::choose(const std::string& face, int points, const std::string& style) {
    QLineEdit* size = field_at(m_dialog, 2);
    if (size == nullptr || !click_row(list_at(m_dialog, 0), face))
        return false;
    if (!style.empty() && !click_row(list_at(m_dialog, 1), style))
        return false;
    size->setFocus(Qt::TabFocusReason);
    QTest::keyClick(size, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(size, Qt::Key_Delete);
    QTest::keyClicks(size, QString::number(points));
    settle();
    return true;
}

bool FontDialogHands::press_ok() {
    QPushButton* ok = button_with_role(m_dialog, QDialogButtonBox::AcceptRole);
    if (ok == nullptr || !ok->isEnabled())
        return false;
    QTest::mouseClick(ok, Qt::LeftButton);
    settle();
    return true;
}

bool FontDialogHands::cancel() {
    QPushButton* cancel = button_with_role(m_dialog, QDialogButtonBox::RejectRole);
    if (cancel == nullptr)
        return false;
    QTest::mouseClick(cancel, Qt::LeftButton);
    settle();
    return true;
}

bool FontDialogHands::is_open() const {
    return m_dialog.isVisible();
}

void FontDialogHands::settle() {
    QCoreApplication::processEvents();
    QMSG msg;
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
