// What every fuzz target shares: a private working folder made on the first input, a
// scripted user that takes the message boxes (forgotten after each input), and standard
// output silenced so the readers' diagnostics do not flood the run.
#pragma once

#include "fuzz_entries.h"
#include "scripted_user.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fuzz_main {

inline testkit::ScriptedUser& user() {
    static auto* const scripted = [] {
        char pattern[] = "/tmp/quotara-fuzz-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        std::filesystem::current_path(pattern);
        std::freopen("/dev/null", "w", stdout);
        return new testkit::ScriptedUser;
    }();
    return *scripted;
}

inline int run(const std::uint8_t* data, std::size_t size,
               void (*entry)(const std::uint8_t*, std::size_t)) {
    testkit::ScriptedUser& scripted = user();
    entry(data, size);
    scripted.clear();
    return 0;
}

} // namespace fuzz_main
