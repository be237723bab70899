// What a test sees of a session window (its frame, the cells of its terminal as the program
// drew them, whether its child is still there) and of the clipboards. Main (GUI) thread only.
#pragma once

#include "pmtypes.h"

#include <cstdint>
#include <string>

namespace testkit {

struct TerminalCellState {
    std::string text; // UTF-8; empty for a blank cell
    std::uint32_t foreground_rgb = 0;
    std::uint32_t background_rgb = 0;
    bool bold = false;
    bool underline = false;
    bool reverse = false;
};

// The frame of a session (0 once its window is gone).
HWND session_frame(ULONG session_id);
// A cell of the session's terminal (row and column from 0); blank for no such session.
TerminalCellState session_cell(HWND frame, int row, int column);
// The characters of a row, blanks as spaces, trailing blanks removed.
std::string session_row_text(HWND frame, int row);
// Whether the session's child has not been reaped yet.
bool session_has_child(ULONG session_id);

// The layer clipboard's state and the desktop's clipboard text.
bool clipboard_holds_text(bool* is_private);
std::string desktop_clipboard_text();
void set_desktop_clipboard_text(const std::string& text);
// Top-level windows the application shows (frames, session windows, boxes).
int visible_top_level_windows();

} // namespace testkit
