// One line of text in a window instead of a picture (the draw thread's messages). Callable
// from the draw thread.
#pragma once

#include "pmtypes.h"

// Clears the window and writes the text in its default font, touching its top edge.
void DisplayMessage(HWND hwnd, PCSZ pszText);
