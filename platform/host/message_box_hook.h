// The seam between message boxes and the test kit's scripted user. While an observer is set,
// every message box is first described to it; the observer answers with the button to press
// (an MBID_* value), which the layer presses on the real box through the box's own button, or
// returns directly when there is no GUI. Any thread may set or clear the observer.
#pragma once

#include "pmtypes.h"

#include <functional>
#include <string>

namespace platform::host {

struct MessageBoxRequest {
    HWND parent;
    HWND owner;
    std::string text;
    std::string caption; // as shown: the given caption, or "Error" when none was given
    bool has_caption;
    ULONG id_window;
    ULONG style;
};

using MessageBoxObserver = std::function<ULONG(const MessageBoxRequest&)>;

// The answer of a box's first button (OK, Cancel or Yes) for its style.
ULONG first_button_of(ULONG style);
void set_message_box_observer(MessageBoxObserver observer);

} // namespace platform::host
