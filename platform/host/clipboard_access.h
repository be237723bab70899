// What a session window reads from the layer's clipboard when it pastes. Any thread.
#pragma once

#include <string>

namespace platform::host {

// Copies the clipboard's text item into *text; false when there is none. A private item is
// emptied (wiped and released) as it is taken, so it is pasted once.
bool take_clipboard_text_for_paste(std::string* text);

// Whether the clipboard holds a text item, and whether it is private (tests).
bool clipboard_has_text(bool* is_private);

} // namespace platform::host
