// What a user would see cut off in a dialog or a message box: a static text or button text
// wider than its control, a slider's scale text outside the slider, a control reaching out of
// its dialog, or a window narrower than its title needs. Each finding is one readable line;
// none means every text shows whole. GUI thread only.
#pragma once

#include "pmtypes.h"

#include <string>
#include <vector>

namespace testkit {

std::vector<std::string> texts_cut_off(HWND dialog);
// The same for every message box on show.
std::vector<std::string> message_box_texts_cut_off();

} // namespace testkit
