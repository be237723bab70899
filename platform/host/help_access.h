// The help panels shown so far in this process (for the test kit), in order; any thread. The
// help window on show, if any; GUI thread.
#pragma once

#include <vector>

class QWidget;

namespace platform::host {

std::vector<int> shown_help_panels();
void clear_shown_help_panels();
QWidget* open_help_window();

} // namespace platform::host
