/*
 * Wraps a terminal screen so that bytes can be pushed in and its cells, cursor and replies read
 * back, and runs the guard alone on a byte string. What the screen sends back is gathered in a
 * string shared with its output callback, until take_answers empties it.
 */
#include "terminal_feed.h"

#include "terminal_guard.h"
#include "terminal_screen.h"

#include <algorithm>

namespace testkit {

TerminalFeed::TerminalFeed(int rows, int columns)
    : m_screen(std::make_unique<platform::host::TerminalScreen>(rows, columns)),
      m_answers(std::make_shared<std::string>()) {
    // The callback holds its own share of the string, not a pointer to this object.
    m_screen->on_output = [answers = m_answers](std::string_view bytes) { answers->append(bytes); };
}

TerminalFeed::~TerminalFeed() = default;

void TerminalFeed::feed(std::string_view bytes) {
    m_screen->feed(bytes);
}

int TerminalFeed::rows() const {
    return m_screen->rows();
}

int TerminalFeed::columns() const {
    return m_screen->columns();
}

std::string TerminalFeed::row_text(int row) const {
    return m_screen->row_text(row);
}

void TerminalFeed::read_all() const {
    for (int row = 0; row < m_screen->rows(); ++row)
        for (int column = 0; column < m_screen->columns(); ++column)
            (void)m_screen->cell(row, column);
    (void)m_screen->cursor_row();
    (void)m_screen->cursor_column();
}

int TerminalFeed::cursor_row() const {
    return m_screen->cursor_row();
}

int TerminalFeed::cursor_column() const {
    return m_screen->cursor_column();
}

std::string TerminalFeed::take_answers() {
    std::string answers;
    // Swapping with an empty string hands the bytes over and clears the store in one step.
    answers.swap(*m_answers);
    return answers;
}

std::string guarded(std::string_view bytes, std::size_t cut) {
    platform::host::TerminalGuard guard;
    std::string out;
    // substr throws when it starts past the end, so the default npos is brought down to the size:
    // the second piece is then empty. One guard sees both pieces, so what it remembers of the
    // first carries over to the second.
    cut = std::min(cut, bytes.size());
    guard.filter(bytes.substr(0, cut), &out);
    guard.filter(bytes.substr(cut), &out);
    return out;
}

} // namespace testkit
