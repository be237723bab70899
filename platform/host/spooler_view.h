// The spooler as the program sees it: the default destination (found the way lp finds it:
// PRINTER, LPDEST, the user's and the system's lpoptions, then the scheduler's default) and
// every destination with its driver (make and model; empty for a raw queue) and its device.
// A query waits at most about half a second for the scheduler; when the scheduler is slower
// it gives the last answer it had (none at first: no destinations), and while the scheduler
// stays slow further queries give it at once (a stop of the spooler, spooler_stop.h, does the
// same); such an answer says so. A scheduler that is not there answers "no destinations" at
// once. Any thread may ask.
#pragma once

#include <string>
#include <vector>

namespace platform::host {

struct SpoolerDestination {
    std::string name;
    std::string driver; // empty: a raw queue, no printer driver
    std::string device; // the device URI, without any user name or password
};

struct SpoolerView {
    std::string default_name; // empty: no default destination
    std::vector<SpoolerDestination> destinations;
    std::string silence; // when the scheduler gave no answer in time: why; else empty
};

SpoolerView spooler_view();

} // namespace platform::host
