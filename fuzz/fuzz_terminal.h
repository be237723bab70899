// The terminal screen's fuzz entry, shared with the test that replays its seeds: the input is
// what a session's program writes, fed to a session's screen in two pieces (the first byte
// says where it is cut, as a read may cut it), then every cell is read as a repaint reads it.
// A crash or a feed that never returns is the finding; so is guarded output that the guard
// would change again, since libvterm must read what the guard passes on as the guard read it.
// One thread.
#pragma once

#include "terminal_feed.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz_terminal {

inline void feed(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    testkit::TerminalFeed screen;
    screen.feed(bytes.substr(0, cut));
    screen.feed(bytes.substr(cut));
    screen.read_all();
    screen.take_answers();
    const std::string passed = testkit::guarded(bytes, cut);
    if (testkit::guarded(passed) != passed)
        std::abort();
}

} // namespace fuzz_terminal
