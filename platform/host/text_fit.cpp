/*
 * Compares the width a text needs at its widget's font with the room its box gives, and turns the
 * shortfall into new geometry. fit_dialog_controls measures the growth of each control, spreads
 * the resulting shifts along rows and columns until they settle, builds the new rectangles, then
 * moves them back inside the margins and derives the dialog's size. Widgets are resized only for
 * measuring; the final places go into the rectangles. The screen helpers share one available area
 * and title-bar height, so their limits agree.
 */
#include "text_fit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace platform::host {
namespace {

// Parks each escaped "&&" as character 1 while the single mnemonic marks are removed, then turns
// it back into one ampersand: "Save && E&xit" is measured as "Save & Exit".
QString shown_button_text(const QPushButton* button) {
    QString text = button->text();
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove('&');
    text.replace(QChar(1), QChar('&'));
    return text;
}

// The frame a push button draws around its label on each side.
int button_frame(const QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    if (button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    const QStyle* style = button->style();
    int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
    if (button->autoDefault())
        frame += style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, &option, button);
    return frame;
}

// Room left between a text and its control's edges beyond what text_width_room leaves.
int padding_of(const QWidget* control) {
    if (const auto* button = qobject_cast<const QPushButton*>(control))
        return button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    return 0;
}

// Decides which way a box grows. Anything but a label counts as left-aligned, push buttons
// included, so those keep their left edge and grow rightwards.
Qt::Alignment alignment_of(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->alignment() & Qt::AlignHorizontal_Mask;
    return Qt::AlignLeft;
}

// QRect's bottom() is the last row inside, so both comparisons are inclusive: rows 10 to 19 and 20
// to 29 do not overlap.
bool on_same_row(const QRect& a, const QRect& b) {
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

// What the window manager adds around a window: a title bar on top and a border elsewhere.
constexpr int kBorderAllowance = 4;

int title_bar_height() {
    return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

QRect available_area() {
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return QRect(0, 0, 1024, 768);
}

} // namespace

int text_width_needed(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        if (label->wordWrap() || label->text().isEmpty())
            return 0;
        return label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(control))
        return button->fontMetrics().horizontalAdvance(shown_button_text(button));
    return 0;
}

int text_width_room(const QWidget* control) {
    if (const auto* button = qobject_cast<const QPushButton*>(control))
        return button->width() - 2 * button_frame(button);
    return control->contentsRect().width();
}

QSize fit_dialog_controls(std::vector<PlacedControl>& controls, QSize dialog,
                          const QString& title) {
    const std::size_t count = controls.size();
    std::vector<QRect> original(count);
    std::vector<int> grow_left(count, 0);
    std::vector<int> grow_right(count, 0);
    std::vector<int> shift(count, 0);
    int margin_left = dialog.width();
    int margin_right = dialog.width();
    for (std::size_t i = 0; i < count; ++i) {
        original[i] = controls[i].rect;
        margin_left = std::min(margin_left, std::max(0, original[i].left()));
        // right() is the last column inside, hence the 1: width 200 and right() 189 leave a margin
        // of 10.
        margin_right =
            std::min(margin_right, std::max(0, dialog.width() - original[i].right() - 1));
        QWidget* widget = controls[i].widget;
        widget->resize(original[i].size()); // text_width_room measures the widget as placed
        const int needed = text_width_needed(widget);
        if (needed == 0)
            continue;
        const int extra = needed + padding_of(widget) - text_width_room(widget);
        if (extra <= 0)
            continue;
        const Qt::Alignment align = alignment_of(widget);
        if (align & Qt::AlignHCenter) {
            // An odd pel goes to the right: 7 becomes 3 and 4.
            grow_left[i] = extra / 2;
            grow_right[i] = extra - extra / 2;
        } else if (align & Qt::AlignRight) {
            grow_left[i] = extra;
        } else {
            grow_right[i] = extra;
        }
    }
    // What lies to the right of a grown text on its row moves along, and so does the rest of
    // each moved control's column, until nothing changes.
    for (bool changed = true; changed;) {
        // If a box at 10 to 59 grows right by 20, its row neighbour at 70 shifts by 20, and so
        // does a control in another row whose left edge is also 70. Neighbours are judged by the
        // original rectangles, so the relations stay fixed while shifts only rise. Growth is
        // passed on only to a box further right, never back, so for boxes at least one pel wide
        // the loop ends.
        changed = false;
        for (std::size_t i = 0; i < count; ++i)
            for (std::size_t j = 0; j < count; ++j) {
                int wanted = shift[j];
                if (i != j && on_same_row(original[i], original[j]) &&
                    original[j].left() > original[i].right())
                    wanted = std::max(wanted, shift[i] + grow_right[i]);
                if (i != j && original[i].left() == original[j].left())
                    wanted = std::max(wanted, shift[i]);
                if (wanted != shift[j]) {
                    shift[j] = wanted;
                    changed = true;
                }
            }
    }
    // Starting at the old margin makes dx zero unless something grew past it: with margin 10 and a
    // left edge now at -5, everything moves right by 15.
    int min_left = margin_left;
    int min_top = 0;
    int max_right = 0;
    int max_bottom = dialog.height() - 1;
    for (std::size_t i = 0; i < count; ++i) {
        QRect& rect = controls[i].rect;
        rect = original[i].translated(shift[i], 0).adjusted(-grow_left[i], 0, grow_right[i], 0);
        // A text taller than its box grows about its middle.
        const QWidget* widget = controls[i].widget;
        int tall = 0;
        if (qobject_cast<const QLineEdit*>(widget) != nullptr)
            tall = widget->sizeHint().height();
        else if (text_width_needed(widget) > 0)
            tall = widget->fontMetrics().height();
        if (tall > rect.height()) {
            const int extra = tall - rect.height();
            rect.adjust(0, -extra / 2, 0, extra - extra / 2);
        }
        min_left = std::min(min_left, rect.left());
        min_top = std::min(min_top, rect.top());
        max_right = std::max(max_right, rect.right());
        max_bottom = std::max(max_bottom, rect.bottom());
    }
    const int dx = margin_left - min_left;
    const int dy = -min_top;
    for (PlacedControl& control : controls)
        control.rect.translate(dx, dy);
    // max_right is inclusive, hence the 1: a right edge of 209, dx 15 and a right margin of 10
    // need 235. The dialog's old width is a lower bound, so it never gets narrower.
    const int width =
        std::max({dialog.width(), max_right + dx + 1 + margin_right, title_width_needed(title)});
    const int height = max_bottom + dy + 1;
    return QSize(width, height);
}

int title_width_needed(const QString& title) {
    if (title.isEmpty())
        return 0;
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The window menu, minimise, maximise and close buttons, and the bar's own margins.
    const int buttons = 4 * (metrics.height() + 8);
    return metrics.horizontalAdvance(title) + buttons;
}

QPoint place_inside_screen(QPoint wanted, QSize size) {
    const QRect area = available_area();
    const int title = title_bar_height();
    const int x_min = area.left() + kBorderAllowance;
    const int y_min = area.top() + title;
    const int x_max = area.right() + 1 - kBorderAllowance - size.width();
    const int y_max = area.bottom() + 1 - kBorderAllowance - size.height();
    // When the window does not fit, the minimum wins and its title bar stays reachable; the test
    // also keeps std::clamp from getting a lower limit above the upper one, which is undefined. In
    // an area 1024 wide starting at 0, a width of 300 gives x_max 720, so a wanted 900 becomes
    // 720.
    const int x = x_max < x_min ? x_min : std::clamp(wanted.x(), x_min, x_max);
    const int y = y_max < y_min ? y_min : std::clamp(wanted.y(), y_min, y_max);
    return QPoint(x, y);
}

// Only shrinks. The allowances match those of place_inside_screen: a size cut down here in both
// directions leaves exactly one position there, with x_min equal to x_max and y_min to y_max.
QSize size_within_screen(QSize size) {
    const QRect area = available_area();
    return QSize(std::min(size.width(), area.width() - 2 * kBorderAllowance),
                 std::min(size.height(), area.height() - title_bar_height() - kBorderAllowance));
}

} // namespace platform::host
