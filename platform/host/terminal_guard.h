// A guard between a terminal program's output and libvterm (0.1.4), which a program can crash
// or freeze with a few bytes: a control sequence with more than 16 parameters writes past
// libvterm's parameter table, and a repeat (CSI b) when the last glyph has no width (nothing
// drawn yet, or a lone combining mark) loops for ever. The guard parses the stream as libvterm
// does (UTF-8 mode: only ESC starts a sequence) and passes ordinary output unchanged; of a
// sequence it keeps the first 16 parameters, drops a repeat unless the last character drawn
// was a plain ASCII one, drops an escape or control sequence longer than kMaxSequenceBytes
// whole, and ends a string (OSC, DCS, SOS, PM, APC) after kMaxStringBytes, dropping its rest.
// Sequences may be split between calls: a partial one is held back until it is complete.
// Knows nothing of screens; one thread at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::host {

class TerminalGuard {
  public:
    static constexpr int kMaxParameters = 16;
    static constexpr std::size_t kMaxSequenceBytes = 256;
    static constexpr std::size_t kMaxStringBytes = 4096;

    // Appends to out what of bytes (the program's next output) is safe to hand to libvterm.
    void filter(std::string_view bytes, std::string* out);

  private:
    enum class State { Ground, Escape, Control, String, StringEscape, DropString, DropEscape };
    enum class ControlPart { Leader, Parameters, Intermediates };

    void ground(char c, std::string* out);
    void escape(char c, std::string* out);
    void control(char c, std::string* out);
    void string(char c, std::string* out);
    void string_escape(char c, std::string* out);
    void drop_string(char c);
    void drop_escape(char c, std::string* out);
    void begin_escape();
    void hold(char c);
    void finish_control(char final_byte, std::string* out);

    State m_state = State::Ground;
    std::string m_held; // the sequence so far (ESC, intermediates, parameters)
    bool m_is_overlong = false;
    ControlPart m_part = ControlPart::Leader;
    bool m_has_leader = false;
    int m_separators = 0;
    std::size_t m_string_bytes = 0;
    bool m_can_repeat = false; // the last character drawn was printable ASCII
};

} // namespace platform::host
