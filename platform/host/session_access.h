// What the test kit reads of running sessions. GUI thread only.
#pragma once

#include "pmtypes.h"
#include "terminal_screen.h"

#include <memory>

namespace platform::host {

// The frame of session id, or 0 when it has no window (any more).
HWND session_frame(ULONG id);
// The screen of the session shown by a frame, or null.
std::shared_ptr<TerminalScreen> session_screen(HWND frame);
// Whether session id still has a child that is not reaped.
bool session_has_child(ULONG id);

} // namespace platform::host
