// libFuzzer target: the profile file reader (fuzz_profile_entry.h).
#include "fuzz_profile_entry.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Runs on the first input only; later inputs reuse the same folder.
    static const bool is_ready = [] {
        char pattern[] = "/tmp/quotara-fuzz-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        // read_profile names quotara.ini without a path, so this keeps its files in the new
        // folder.
        std::filesystem::current_path(pattern);
        return true;
    }();
    (void)is_ready;
    fuzz_profile::read_profile(data, size);
    return 0;
}
