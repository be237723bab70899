// A terminal's screen state: libvterm parses what the program writes and keeps the cells, the
// cursor and the modes; keys typed go through libvterm's keyboard encoding and come out as the
// bytes a terminal sends. What the program writes reaches libvterm through a guard (see
// terminal_guard.h) and in slices of at most kFeedSliceBytes, since libvterm's text handler
// takes stack in proportion to what it is handed at once: nothing a program writes can crash
// or freeze the screen. Knows nothing of windows or processes: the session feeds it output,
// takes its key bytes and is told which cells changed. One thread at a time (the GUI thread).
#pragma once

#include "terminal_guard.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace platform::host {

struct TerminalCell {
    std::string text; // UTF-8; empty for a blank cell
    int width = 1;    // 2 for the left half of a wide character
    std::uint32_t foreground_rgb = 0;
    std::uint32_t background_rgb = 0;
    bool bold = false;
    bool underline = false;
    bool italic = false;
    bool reverse = false;
};

enum class TerminalKey {
    Enter,
    Tab,
    Backspace,
    Escape,
    Up,
    Down,
    Left,
    Right,
    Insert,
    Delete,
    Home,
    End,
    PageUp,
    PageDown
};

struct TerminalModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

class TerminalScreen {
  public:
    TerminalScreen(int rows, int columns);
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    static constexpr std::size_t kFeedSliceBytes = 4096;

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }

    // What the program wrote.
    void feed(std::string_view bytes);
    // Keys typed; their bytes go to the output sink.
    void type_character(char32_t c, TerminalModifiers modifiers = {});
    void type_key(TerminalKey key, TerminalModifiers modifiers = {});
    void type_function_key(int number, TerminalModifiers modifiers = {});

    TerminalCell cell(int row, int column) const;
    // The characters of a row, blanks as spaces, trailing blanks removed.
    std::string row_text(int row) const;
    int cursor_row() const;
    int cursor_column() const;
    bool cursor_visible() const { return m_cursor_visible; }

    // Bytes the terminal sends to the program (typed keys, answers to queries).
    std::function<void(std::string_view)> on_output;
    // Cells that changed: rows [top, bottom) and columns [left, right); also the cursor's cell.
    std::function<void(int top, int bottom, int left, int right)> on_damage;

  private:
    friend struct TerminalCallbacks;
    void report_damage(int top, int bottom, int left, int right);

    int m_rows;
    int m_columns;
    bool m_cursor_visible = true;
    VTerm* m_vterm = nullptr;
    VTermScreen* m_screen = nullptr;
    TerminalGuard m_guard;
    std::string m_safe; // the guard's output, kept between calls for its buffer
};

} // namespace platform::host
