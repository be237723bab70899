// quotara-track's commands over the quote data code, run in the current folder. Message boxes
// are console lines (see platform/console.h); each command returns the process exit code.
// Single-threaded.
#pragma once

#include <string>

namespace quotara_track {

// Loads the track of symbol with the moving average over period days and prints the days,
// the first and last date, the extremes and one "date,last,average" line per day.
int run_show(const std::string& symbol, int period_days);

} // namespace quotara_track
