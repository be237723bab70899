// libFuzzer target: the input is what a terminal program writes to its session.
#include "fuzz_terminal.h"

// libvterm answers a status request it does not know with the format "0$r%.s" and an argument
// that is not a string; the C library never reads it (precision 0), but the sanitizer's
// printf check does and reports a crash that does not happen.
extern "C" const char* __asan_default_options() {
    return "check_printf=0";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_terminal::feed(data, size);
    return 0;
}
