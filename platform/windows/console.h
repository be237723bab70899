// Console mode for programs without windows: message boxes become lines of text. An
// information box is written to standard output, every other box to standard error, as
// "caption: text" (just the text when the box has no caption of its own); the box answers its
// first button. Call once at start, before any message box.
//
// Programs that only draw pictures need no display: use_offscreen_host, called before
// WinInitialize, starts the host on no screen (unless QT_QPA_PLATFORM names a platform) and
// pins the screen's resolution at 96 dots per inch, the resolution of page devices, so that a
// picture comes out the same wherever the program runs.
#pragma once

namespace platform {

void use_console_message_boxes();
void use_offscreen_host();

} // namespace platform
