// Console mode for programs without windows: message boxes become lines of text. An
// information box is written to standard output, every other box to standard error, as
// "caption: text" (just the text when the box has no caption of its own); the box answers its
// first button. Call once at start, before any message box.
#pragma once

namespace platform {

void use_console_message_boxes();

} // namespace platform
