// quotara-track: import text or delimited captures into a symbol's track file, merge it, show
// it loaded with its moving average, print its chart or draw it into a picture file, or run one
// download without a window. main only wires.
#include "console.h"
#include "quotara_track.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    platform::use_console_message_boxes();
    return quotara_track::run_command(std::vector<std::string>(argv + 1, argv + argc));
}
