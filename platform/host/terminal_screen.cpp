// The screen state on libvterm. The default colours are a text-mode display's: light grey on
// black.
#include "terminal_screen.h"

#include <vterm.h>

#include <algorithm>

namespace platform::host {

// The callbacks libvterm calls, with user being the TerminalScreen the constructor registered.
// They stand outside the unnamed namespace because the header names this struct as a friend, which
// opens the private members to it.
struct TerminalCallbacks {
    static int damage(VTermRect rect, void* user) {
        static_cast<TerminalScreen*>(user)->report_damage(rect.start_row, rect.end_row,
                                                          rect.start_col, rect.end_col);
        return 1;
    }
    static int movecursor(VTermPos pos, VTermPos old, int visible, void* user) {
        auto* self = static_cast<TerminalScreen*>(user);
        self->m_cursor_visible = visible != 0;
        // Reports the cell the cursor left as well as the one it reached, so that both can be
        // repainted: from (2,5) to (3,0) gives rows [2,3), columns [5,6), then rows [3,4), columns
        // [0,1).
        self->report_damage(old.row, old.row + 1, old.col, old.col + 1);
        self->report_damage(pos.row, pos.row + 1, pos.col, pos.col + 1);
        return 1;
    }
    static int settermprop(VTermProp prop, VTermValue* value, void* user) {
        auto* self = static_cast<TerminalScreen*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) {
            self->m_cursor_visible = value->boolean != 0;
            const int row = self->cursor_row();
            const int column = self->cursor_column();
            self->report_damage(row, row + 1, column, column + 1);
        }
        return 1; // the window's title stays the one the session was started with
    }
    static void output(const char* bytes, std::size_t length, void* user) {
        auto* self = static_cast<TerminalScreen*>(user);
        if (self->on_output)
            self->on_output(std::string_view(bytes, length));
    }
};

namespace {

// The entries go by position. Without a handler for moved rectangles, the first null, libvterm
// reports a scroll as damage, so on_damage still hears of it.
const VTermScreenCallbacks kScreenCallbacks = {
    TerminalCallbacks::damage,
    nullptr,
    TerminalCallbacks::movecursor,
    TerminalCallbacks::settermprop,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

VTermModifier to_vterm(TerminalModifiers modifiers) {
    int result = VTERM_MOD_NONE;
    if (modifiers.shift)
        result |= VTERM_MOD_SHIFT;
    if (modifiers.ctrl)
        result |= VTERM_MOD_CTRL;
    if (modifiers.alt)
        result |= VTERM_MOD_ALT;
    return static_cast<VTermModifier>(result);
}

VTermKey to_vterm(TerminalKey key) {
    switch (key) {
    case TerminalKey::Enter:
        return VTERM_KEY_ENTER;
    case TerminalKey::Tab:
        return VTERM_KEY_TAB;
    case TerminalKey::Backspace:
        return VTERM_KEY_BACKSPACE;
    case TerminalKey::Escape:
        return VTERM_KEY_ESCAPE;
    case TerminalKey::Up:
        return VTERM_KEY_UP;
    case TerminalKey::Down:
        return VTERM_KEY_DOWN;
    case TerminalKey::Left:
        return VTERM_KEY_LEFT;
    case TerminalKey::Right:
        return VTERM_KEY_RIGHT;
    case TerminalKey::Insert:
        return VTERM_KEY_INS;
    case TerminalKey::Delete:
        return VTERM_KEY_DEL;
    case TerminalKey::Home:
        return VTERM_KEY_HOME;
    case TerminalKey::End:
        return VTERM_KEY_END;
    case TerminalKey::PageUp:
        return VTERM_KEY_PAGEUP;
    case TerminalKey::PageDown:
        return VTERM_KEY_PAGEDOWN;
    }
    return VTERM_KEY_NONE;
}

// color is a copy, so converting it in place leaves the caller's cell alone. Red 0xAA, green 0x55
// and blue 0 give 0xAA5500.
std::uint32_t rgb_of(const VTermScreen* screen, VTermColor color) {
    vterm_screen_convert_color_to_rgb(screen, &color);
    return (static_cast<std::uint32_t>(color.rgb.red) << 16) |
           (static_cast<std::uint32_t>(color.rgb.green) << 8) | color.rgb.blue;
}

// U+20AC takes the three-byte branch: 0xE0 | 0x02, 0x80 | 0x02 and 0x80 | 0x2C make E2 82 AC.
void append_utf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

TerminalScreen::TerminalScreen(int rows, int columns)
    : m_rows(rows), m_columns(columns), m_vterm(vterm_new(rows, columns)) {
    // Must agree with the guard, which takes only ESC for the start of a sequence; outside UTF-8
    // mode libvterm also reads the bytes 0x80 to 0x9F as controls.
    vterm_set_utf8(m_vterm, 1);
    vterm_output_set_callback(m_vterm, TerminalCallbacks::output, this);
    m_screen = vterm_obtain_screen(m_vterm);
    vterm_screen_set_callbacks(m_screen, &kScreenCallbacks, this);
    vterm_screen_enable_altscreen(m_screen, 1);
    VTermState* state = vterm_obtain_state(m_vterm);
    VTermColor foreground;
    VTermColor background;
    vterm_color_rgb(&foreground, 0xAA, 0xAA, 0xAA);
    vterm_color_rgb(&background, 0x00, 0x00, 0x00);
    // Comes before the hard reset, which clears the screen, so that blank cells start in these
    // colours.
    vterm_state_set_default_colors(state, &foreground, &background);
    vterm_screen_reset(m_screen, 1);
}

TerminalScreen::~TerminalScreen() {
    // Frees the screen and the state too, since both belong to the VTerm.
    vterm_free(m_vterm);
}

void TerminalScreen::feed(std::string_view bytes) {
    m_safe.clear();
    m_guard.filter(bytes, &m_safe);
    if (m_safe.empty())
        return;
    // 10000 bytes go in as 4096, 4096 and 1808. A slice may cut a sequence or a UTF-8 character,
    // because libvterm keeps its parsing state between writes. on_output and on_damage can be
    // called from this loop and must not call feed, which would clear m_safe while it is being
    // read.
    for (std::size_t at = 0; at < m_safe.size(); at += kFeedSliceBytes) {
        const std::size_t length = std::min(kFeedSliceBytes, m_safe.size() - at);
        vterm_input_write(m_vterm, m_safe.data() + at, length);
    }
    vterm_screen_flush_damage(m_screen);
}

// The bytes reach on_output before this returns; ctrl with 'c' sends the single byte 0x03.
void TerminalScreen::type_character(char32_t c, TerminalModifiers modifiers) {
    vterm_keyboard_unichar(m_vterm, static_cast<std::uint32_t>(c), to_vterm(modifiers));
}

// The encoding follows the modes the program has set: Up sends ESC [ A, or ESC O A in application
// cursor mode.
void TerminalScreen::type_key(TerminalKey key, TerminalModifiers modifiers) {
    vterm_keyboard_key(m_vterm, to_vterm(key), to_vterm(modifiers));
}

void TerminalScreen::type_function_key(int number, TerminalModifiers modifiers) {
    // The macro adds the number to a base key, so one out of range could name another key.
    if (number < 1 || number > 24)
        return;
    vterm_keyboard_key(m_vterm, static_cast<VTermKey>(VTERM_KEY_FUNCTION(number)),
                       to_vterm(modifiers));
}

TerminalCell TerminalScreen::cell(int row, int column) const {
    TerminalCell result;
    VTermScreenCell cell{};
    // A position off the screen gives a default, blank cell.
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns ||
        !vterm_screen_get_cell(m_screen, VTermPos{row, column}, &cell))
        return result;
    // A cell may hold a base character and combining marks. A full array has no closing zero,
    // hence the bound.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
        append_utf8(result.text, cell.chars[i]);
    result.width = std::max(1, static_cast<int>(cell.width));
    result.foreground_rgb = rgb_of(m_screen, cell.fg);
    result.background_rgb = rgb_of(m_screen, cell.bg);
    result.bold = cell.attrs.bold;
    result.underline = cell.attrs.underline != 0;
    result.italic = cell.attrs.italic;
    result.reverse = cell.attrs.reverse;
    return result;
}

std::string TerminalScreen::row_text(int row) const {
    std::string text;
    for (int column = 0; column < m_columns; ++column) {
        const std::string character = cell(row, column).text;
        text += character.empty() ? " " : character;
    }
    // For a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole text
    // goes; "ab  " is cut from index 2.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

int TerminalScreen::cursor_row() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(m_vterm), &pos);
    return pos.row;
}

int TerminalScreen::cursor_column() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(m_vterm), &pos);
    return pos.col;
}

void TerminalScreen::report_damage(int top, int bottom, int left, int right) {
    if (on_damage)
        on_damage(top, bottom, left, right);
}

} // namespace platform::host
