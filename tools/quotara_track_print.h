// quotara-track print: the chart of a symbol's track printed on the default printer queue
// through the program's own print path (the page measured, fitted and drawn as the print
// thread does), for a user's scheduled jobs. Single-threaded.
#pragma once

#include <string>
#include <vector>

namespace quotara_track {

// Runs "print [--full] [--period N] SYMBOL" with the arguments after the command's name.
// 0 once the spooler has taken the job; 1 with the program's message on standard error when
// nothing was printed; 2 for a usage error.
int run_print(const std::vector<std::string>& args);

} // namespace quotara_track
