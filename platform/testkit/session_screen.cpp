/*
 * Passes a test's questions on to the session and clipboard code of the host layer and hands back
 * plain values, so that a test needs none of the host's own types. A test gets a frame from its
 * session id first, then reads cells or rows through that frame. Nothing is kept between calls:
 * the terminal screen is looked up afresh for each read, and a frame without one gives a blank
 * result instead of an error.
 */
#include "session_screen.h"

#include "clipboard_access.h"
#include "session_access.h"

#include <QApplication>
#include <QClipboard>
#include <QWidget>

namespace testkit {

HWND session_frame(ULONG session_id) {
    return platform::host::session_frame(session_id);
}

TerminalCellState session_cell(HWND frame, int row, int column) {
    TerminalCellState state;
    auto screen = platform::host::session_screen(frame);
    if (!screen)
        return state;
    const platform::host::TerminalCell cell = screen->cell(row, column);
    state.text = cell.text;
    state.foreground_rgb = cell.foreground_rgb;
    state.background_rgb = cell.background_rgb;
    state.bold = cell.bold;
    state.underline = cell.underline;
    state.reverse = cell.reverse;
    return state;
}

std::string session_row_text(HWND frame, int row) {
    auto screen = platform::host::session_screen(frame);
    return screen ? screen->row_text(row) : std::string();
}

bool session_has_child(ULONG session_id) {
    return platform::host::session_has_child(session_id);
}

bool clipboard_holds_text(bool* is_private) {
    return platform::host::clipboard_has_text(is_private);
}

std::string desktop_clipboard_text() {
    // Talks to Qt's clipboard directly, whereas clipboard_holds_text asks the host layer.
    return QGuiApplication::clipboard()->text().toStdString();
}

void set_desktop_clipboard_text(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

int visible_top_level_windows() {
    int count = 0;
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            ++count;
    return count;
}

} // namespace testkit
