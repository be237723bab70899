// One line of text in a window instead of a picture (the draw thread's messages), and the
// product banner written at the origin of a printed page. Callable from the draw thread and
// the print thread.
#pragma once

#include "pmtypes.h"

// Clears the window and writes the text in its default font, touching its top edge.
void DisplayMessage(HWND hwnd, PCSZ pszText);
// Writes the product banner in dark pink with its baseline starting at (0, 0).
void TextWithGpi(HPS hps);
