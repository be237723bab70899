// quotara-track's commands over the quote data code, run in the current folder. Message boxes
// are console lines (see platform/console.h); each command returns the process exit code:
// 0 success, 1 failure, 2 usage error (download: track_download.h). Single-threaded.
#pragma once

#include <string>
#include <vector>

namespace quotara_track {

// The command line's words after the program name: the command's exit code.
int run_command(std::vector<std::string> args);

// Writes why and where to find the usage to standard error, one line each; returns the usage
// exit code.
int usage_error(const char* why);
// The symbol as the symbol dialog stores it: in upper case.
std::string upper_symbol(const std::string& text);
// A moving-average length the program offers (3, 5, 10, 21 or 30).
bool parse_period(const std::string& text, int* period_days);

// Loads the track of symbol with the moving average over period days and prints the days,
// the first and last date, the extremes and one "date,last,average" line per day.
int run_show(const std::string& symbol, int period_days);

// chart [--full] [--period N] [--size WxH] --out FILE SYMBOL: draws the closing-price chart
// (the full chart with --full) of the track into a PNG, SVG or PDF file, as the window shows
// it. args are the words after "chart".
int run_chart(const std::vector<std::string>& args);

} // namespace quotara_track
