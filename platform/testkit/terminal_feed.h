// A session's terminal screen without a session, for tests and the fuzz target: output is fed
// to it as a session feeds what its program writes (through the guard, in slices), and its
// cells are read back. Also the guard alone, to see what it passes on. One thread at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace platform::host {
class TerminalScreen;
}

namespace testkit {

class TerminalFeed {
  public:
    TerminalFeed(int rows = 25, int columns = 80);
    ~TerminalFeed();
    TerminalFeed(const TerminalFeed&) = delete;
    TerminalFeed& operator=(const TerminalFeed&) = delete;

    void feed(std::string_view bytes);
    int rows() const;
    int columns() const;
    // The characters of a row, blanks as spaces, trailing blanks removed.
    std::string row_text(int row) const;
    // Every cell and the cursor read once (what a repaint does).
    void read_all() const;
    int cursor_row() const;
    int cursor_column() const;
    // Bytes the terminal sent back (answers to queries) since the last call.
    std::string take_answers();

  private:
    std::unique_ptr<platform::host::TerminalScreen> m_screen;
    std::shared_ptr<std::string> m_answers;
};

// What the guard passes on of bytes written in two pieces, cut at cut (by default not cut).
std::string guarded(std::string_view bytes, std::size_t cut = std::string_view::npos);

} // namespace testkit
