/*
 * Works a Qt font dialog through its own lists and fields, which are picked by position: 0 for
 * face, 1 for style and 2 for size. A choice is made by clicking rows and typing the size, and
 * see() then reads the resulting font back from the dialog. The actions finish with settle(), so a
 * script sees their effects when they return.
 */
#include "font_dialog_hands.h"

#include "widget_hands.h"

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
    // An index past the end gives null, which click_row() accepts, so callers can pass the result
    // straight on.
    const auto lists = dialog.findChildren<QListView*>();
    return which < lists.size() ? lists[which] : nullptr;
}

// Clicks the first row whose whole text matches, scrolling to it first so that the click lands
// inside the viewport. False means nothing was clicked.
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
        // The sample text is a line edit too. Leaving it out of the count keeps style at 1 and
        // size at 2 wherever the sample stands among the children.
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

} // namespace

SeenFontDialog FontDialogHands::see() const {
    SeenFontDialog seen;
    seen.hwnd = m_hwnd;
    seen.title = m_dialog.windowTitle().toStdString();
    const QFont font = m_dialog.currentFont();
    seen.face = font.family().toStdString();
    // Qt gives -1 here for a font whose size was set in pixels.
    seen.points = font.pointSizeF();
    seen.is_outline_only = m_dialog.testOption(QFontDialog::ScalableFonts);
    if (QLineEdit* style = field_at(m_dialog, 1))
        seen.style = style->text().toStdString();
    if (QListView* faces = list_at(m_dialog, 0))
        for (int row = 0; row < faces->model()->rowCount(); ++row)
            seen.faces.push_back(faces->model()->index(row, 0).data().toString().toStdString());
    // Text and Base are the palette roles a line edit uses for its letters and its background;
    // both colours stay 0 when there is no sample field.
    if (QLineEdit* sample = sample_field(m_dialog)) {
        seen.sample_fore = sample->palette().color(QPalette::Text).rgba();
        seen.sample_back = sample->palette().color(QPalette::Base).rgba();
    }
    see_geometry(m_dialog, seen);
    return seen;
}

// The size field is looked up before the first click, so a dialog without one is left untouched.
// The face must come before the style, because picking a face refills the style list. If the style
// is then not found, the new face stays selected and the size is not typed.
bool FontDialogHands::choose(const std::string& face, int points, const std::string& style) {
    QLineEdit* size = field_at(m_dialog, 2);
    if (size == nullptr || !click_row(list_at(m_dialog, 0), face))
        return false;
    if (!style.empty() && !click_row(list_at(m_dialog, 1), style))
        return false;
    type_over(*size, QString::number(points));
    settle();
    return true;
}

bool FontDialogHands::press_ok() {
    if (!click_button_with_role(m_dialog, QDialogButtonBox::AcceptRole))
        return false;
    settle();
    return true;
}

// Without a reject button this returns false at once and dispatches nothing.
bool FontDialogHands::cancel() {
    if (!click_button_with_role(m_dialog, QDialogButtonBox::RejectRole))
        return false;
    settle();
    return true;
}

// Visibility stands for being open: a dialog that has been accepted or rejected is hidden, even
// while its object still exists.
bool FontDialogHands::is_open() const {
    return m_dialog.isVisible();
}

void FontDialogHands::settle() {
    settle_while([this] { return is_open(); });
}

} // namespace testkit
