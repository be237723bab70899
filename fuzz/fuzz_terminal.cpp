// libFuzzer target: the input is what a terminal program writes to its session.
#include "fuzz_terminal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_terminal::feed(data, size);
    return 0;
}
