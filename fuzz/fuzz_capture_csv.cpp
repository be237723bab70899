// libFuzzer target: the input is the file that fuzz_entries::capture_csv reads.
#include "fuzz_main.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz_main::run(data, size, fuzz_entries::capture_csv);
}
