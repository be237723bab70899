// libFuzzer target: the input is a key file as the download reads it.
#include "fuzz_key_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!fuzz_key_file::check(data, size))
        std::abort();
    return 0;
}
