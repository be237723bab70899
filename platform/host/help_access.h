// The help panels shown so far in this process (for the test kit), in order. Any thread.
#pragma once

#include <vector>

namespace platform::host {

std::vector<int> shown_help_panels();
void clear_shown_help_panels();

} // namespace platform::host
