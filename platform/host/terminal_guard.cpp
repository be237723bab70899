// The guard follows libvterm's parser where it matters: C0 controls inside an escape or control
// sequence are carried out at once and the sequence goes on; CAN and SUB cancel it; ESC starts
// a new one; NUL and DEL are ignored; a byte that cannot stand in a control sequence ends it,
// unexecuted, and is lost with it. What it passes on is always well formed, so libvterm's view
// of the stream never differs from the guard's where a sequence starts.
#include "terminal_guard.h"

namespace platform::host {
namespace {

constexpr char kEsc = 0x1B;
constexpr char kCan = 0x18;
constexpr char kSub = 0x1A;
constexpr char kBel = 0x07;
constexpr std::string_view kStringTerminator = "\x1b\\";

unsigned byte_of(char c) {
    return static_cast<unsigned char>(c);
}

bool is_between(char c, unsigned low, unsigned high) {
    return byte_of(c) >= low && byte_of(c) <= high;
}

bool opens_string(char c) {
    return c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_';
}

} // namespace

void TerminalGuard::filter(std::string_view bytes, std::string* out) {
    out->reserve(out->size() + bytes.size());
    for (const char c : bytes) {
        switch (m_state) {
        case State::Ground:
            ground(c, out);
            break;
        case State::Escape:
            escape(c, out);
            break;
        case State::Control:
            control(c, out);
            break;
        case State::String:
            string(c, out);
            break;
        case State::StringEscape:
            string_escape(c, out);
            break;
        case State::DropString:
            drop_string(c);
            break;
        case State::DropEscape:
            drop_escape(c, out);
            break;
        }
    }
}

void TerminalGuard::ground(char c, std::string* out) {
    if (c == kEsc) {
        begin_escape();
        return;
    }
    out->push_back(c);
    if (is_between(c, 0x20, 0x7E))
        m_can_repeat = true;
    else if (byte_of(c) >= 0x80)
        m_can_repeat = false; // its width is libvterm's to decide: it may have none
}

void TerminalGuard::begin_escape() {
    m_state = State::Escape;
    m_held.assign(1, kEsc);
    m_is_overlong = false;
}

void TerminalGuard::hold(char c) {
    if (m_is_overlong)
        return;
    m_held.push_back(c);
    if (m_held.size() > kMaxSequenceBytes) {
        m_is_overlong = true;
        m_held.clear();
    }
}

void TerminalGuard::escape(char c, std::string* out) {
    if (c == 0 || c == 0x7F || byte_of(c) >= 0x80)
        return; // ignored; the sequence goes on
    if (c == kCan || c == kSub) {
        m_state = State::Ground;
        return;
    }
    if (c == kEsc) {
        begin_escape();
        return;
    }
    if (byte_of(c) < 0x20) {
        out->push_back(c);
        return;
    }
    if (is_between(c, 0x20, 0x2F)) {
        hold(c);
        return;
    }
    // libvterm takes ESC and a byte of 0x40 to 0x5F for a C1 control whatever intermediates
    // came between, and forgets them: so does the guard.
    const bool is_c1 = is_between(c, 0x40, 0x5F);
    if (is_c1 && c == '[') {
        m_held.assign("\x1b[");
        m_is_overlong = false;
        m_state = State::Control;
        m_part = ControlPart::Leader;
        m_has_leader = false;
        m_separators = 0;
        return;
    }
    if (is_c1 && opens_string(c)) {
        out->push_back(kEsc);
        out->push_back(c);
        m_state = State::String;
        m_string_bytes = 0;
        return;
    }
    if (!m_is_overlong) {
        out->append(m_held);
        out->push_back(c);
    }
    m_state = State::Ground;
}

void TerminalGuard::control(char c, std::string* out) {
    if (c == 0 || c == 0x7F)
        return;
    if (c == kCan || c == kSub) {
        m_state = State::Ground;
        return;
    }
    if (c == kEsc) {
        begin_escape();
        return;
    }
    if (byte_of(c) < 0x20) {
        out->push_back(c);
        return;
    }
    const bool is_digit = is_between(c, '0', '9');
    const bool is_separator = c == ';' || c == ':';
    if (is_between(c, 0x3C, 0x3F) && m_part == ControlPart::Leader) {
        m_has_leader = true;
        hold(c);
    } else if ((is_digit || is_separator) && m_part != ControlPart::Intermediates) {
        m_part = ControlPart::Parameters;
        if (is_separator)
            ++m_separators;
        // Parameters past the last one libvterm has room for are left out.
        if (m_separators < kMaxParameters)
            hold(c);
    } else if (is_between(c, 0x20, 0x2F)) {
        m_part = ControlPart::Intermediates;
        hold(c);
    } else if (is_between(c, 0x40, 0x7E)) {
        finish_control(c, out);
    } else {
        m_state = State::Ground; // not a control sequence: libvterm drops it with this byte
    }
}

void TerminalGuard::finish_control(char final_byte, std::string* out) {
    m_state = State::Ground;
    // A repeat of a glyph without width never ends in libvterm; only a plain ASCII
    // character is known to have one.
    if (m_is_overlong || (final_byte == 'b' && !m_can_repeat))
        return;
    out->append(m_held);
    out->push_back(final_byte);
}

void TerminalGuard::string(char c, std::string* out) {
    if (c == kEsc) {
        m_state = State::StringEscape;
        return;
    }
    if (c == kBel || c == kCan || c == kSub) {
        out->push_back(c);
        m_state = State::Ground;
        return;
    }
    if (++m_string_bytes > kMaxStringBytes) {
        out->append(kStringTerminator);
        m_state = State::DropString;
        return;
    }
    out->push_back(c);
}

void TerminalGuard::string_escape(char c, std::string* out) {
    out->append(kStringTerminator);
    m_state = State::Ground;
    if (c == '\\')
        return;
    // ESC and anything but a backslash ends the string and begins an escape sequence.
    begin_escape();
    escape(c, out);
}

void TerminalGuard::drop_string(char c) {
    if (c == kEsc)
        m_state = State::DropEscape;
    else if (c == kBel || c == kCan || c == kSub)
        m_state = State::Ground;
}

void TerminalGuard::drop_escape(char c, std::string* out) {
    m_state = State::Ground;
    if (c == '\\')
        return;
    begin_escape();
    escape(c, out);
}

} // namespace platform::host
