// Drawing the terminal: the 80 by 25 grid is stretched over the client area, as a text-mode
// window shows its screen, and the font is sized to the cell height.
#include "terminal_view.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform::host {
namespace {

// QColor::fromRgb ignores the top byte and makes the colour opaque, so a 0xRRGGBB value needs no
// alpha.
QColor color_of(std::uint32_t rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

// Writes *key only when it returns true; after false the caller's variable is still unset.
// Backtab, which Qt reports for Shift+Tab, becomes plain Tab here, so keyPressEvent has to put the
// shift back.
bool special_key(int qt_key, TerminalKey* key) {
    switch (qt_key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        *key = TerminalKey::Enter;
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        *key = TerminalKey::Tab;
        return true;
    case Qt::Key_Backspace:
        *key = TerminalKey::Backspace;
        return true;
    case Qt::Key_Escape:
        *key = TerminalKey::Escape;
        return true;
    case Qt::Key_Up:
        *key = TerminalKey::Up;
        return true;
    case Qt::Key_Down:
        *key = TerminalKey::Down;
        return true;
    case Qt::Key_Left:
        *key = TerminalKey::Left;
        return true;
    case Qt::Key_Right:
        *key = TerminalKey::Right;
        return true;
    case Qt::Key_Insert:
        *key = TerminalKey::Insert;
        return true;
    case Qt::Key_Delete:
        *key = TerminalKey::Delete;
        return true;
    case Qt::Key_Home:
        *key = TerminalKey::Home;
        return true;
    case Qt::Key_End:
        *key = TerminalKey::End;
        return true;
    case Qt::Key_PageUp:
        *key = TerminalKey::PageUp;
        return true;
    case Qt::Key_PageDown:
        *key = TerminalKey::PageDown;
        return true;
    default:
        return false;
    }
}

} // namespace

TerminalView::TerminalView(HWND client, std::shared_ptr<TerminalScreen> screen, QWidget* parent)
    : SurfaceView(client, false, parent), m_screen(std::move(screen)) {
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

// Works in fractions so that the grid fills the widget with no strip left over: at 1000 pixels for
// 80 columns a cell is 12.5 wide and column 3 starts at 37.5. A width of 2 spans two columns.
QRectF TerminalView::cell_rect(int row, int column, int width) const {
    const double cell_width = static_cast<double>(this->width()) / m_screen->columns();
    const double cell_height = static_cast<double>(height()) / m_screen->rows();
    return QRectF(column * cell_width, row * cell_height, cell_width * width, cell_height);
}

void TerminalView::update_cells(int top, int bottom, int left, int right) {
    const QRectF first = cell_rect(top, left);
    const QRectF last = cell_rect(bottom - 1, right - 1);
    // toAlignedRect rounds outwards to whole pixels, and one pixel more on each side takes in
    // smoothed edges that reach past the cell.
    update(first.united(last).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void TerminalView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const double cell_height = static_cast<double>(height()) / m_screen->rows();
    // The factor leaves space around the glyphs: 500 pixels over 25 rows give cells of 20 and a
    // font of 17. The lower bound of 6 keeps the size positive in a tiny window, as setPixelSize
    // requires.
    font.setPixelSize(std::max(6, static_cast<int>(std::floor(cell_height * 0.85))));
    font.setStyleHint(QFont::TypeWriter);
    QFont bold_font = font;
    bold_font.setBold(true);

    const int cursor_row = m_screen->cursor_row();
    const int cursor_column = m_screen->cursor_column();
    for (int row = 0; row < m_screen->rows(); ++row) {
        for (int column = 0; column < m_screen->columns(); ++column) {
            const TerminalCell cell = m_screen->cell(row, column);
            const QRectF area = cell_rect(row, column, cell.width);
            if (!event->rect().intersects(area.toAlignedRect()))
                continue;
            QColor foreground = color_of(cell.foreground_rgb);
            QColor background = color_of(cell.background_rgb);
            if (cell.reverse)
                std::swap(foreground, background);
            // The focused cursor is a second swap, so on a reversed cell it cancels the first and
            // the cell shows its unreversed colours.
            const bool is_cursor = row == cursor_row && column == cursor_column &&
                                   m_screen->cursor_visible() && hasFocus();
            if (is_cursor)
                std::swap(foreground, background);
            painter.fillRect(area, background);
            if (!cell.text.empty() && cell.text != " ") {
                QFont cell_font = cell.bold ? bold_font : font;
                cell_font.setUnderline(cell.underline);
                cell_font.setItalic(cell.italic);
                painter.setFont(cell_font);
                painter.setPen(foreground);
                painter.drawText(
                    area, Qt::AlignCenter,
                    QString::fromUtf8(cell.text.data(), static_cast<qsizetype>(cell.text.size())));
            }
            // Without focus the cursor is an outline instead, drawn after the text and inset so
            // that its line stays within the cell.
            if (row == cursor_row && column == cursor_column && m_screen->cursor_visible() &&
                !hasFocus()) {
                painter.setPen(color_of(cell.foreground_rgb));
                painter.drawRect(area.adjusted(0.5, 0.5, -1, -1));
            }
            // Steps over the columns a wide cell has already covered: width 2 at column 10 makes
            // this 11, and the loop's increment goes on to 12. The width must be at least 1, since
            // 0 would repeat the same column forever.
            column += cell.width - 1;
        }
    }
}

void TerminalView::keyPressEvent(QKeyEvent* event) {
    TerminalModifiers modifiers;
    modifiers.shift = event->modifiers() & Qt::ShiftModifier;
    modifiers.ctrl = event->modifiers() & Qt::ControlModifier;
    modifiers.alt = event->modifiers() & Qt::AltModifier;
    const int key = event->key();
    TerminalKey special;
    // Special keys come first because Enter, Tab, Backspace and Escape also carry text and would
    // otherwise be typed as characters.
    if (special_key(key, &special)) {
        if (key == Qt::Key_Backtab)
            modifiers.shift = true;
        m_screen->type_key(special, modifiers);
    } else if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        m_screen->type_function_key(key - Qt::Key_F1 + 1, modifiers);
    } else if (modifiers.ctrl && key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Taken from the key code, since the event's text for Ctrl with a letter is normally a
        // control character. The letter is lower case even with Shift, which travels in the
        // modifiers.
        m_screen->type_character(static_cast<char32_t>('a' + (key - Qt::Key_A)), modifiers);
    } else if (!event->text().isEmpty()) {
        modifiers.ctrl = false; // already applied to the text
        for (const char32_t c : event->text().toUcs4())
            m_screen->type_character(c, modifiers);
    } else {
        SurfaceView::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Refusing the focus move makes Qt deliver Tab and Backtab to keyPressEvent.
bool TerminalView::focusNextPrevChild(bool /*next*/) {
    return false;
}

} // namespace platform::host
