// Draws the picture that ulShowChart selects into a presentation space: the draw thread's
// client space, or the print thread's page. Any thread that owns the space may call it.
#pragma once

#include "draw_state.h"
#include "pmtypes.h"

constexpr ULONG DRAW_SKIPPED = 0; // a newer command waits (fGoAhead 0)
constexpr ULONG DRAW_DONE = 1;
constexpr ULONG DRAW_FAILED = 2; // the picture's routine did not draw it all

// Clears the space, invalidates hwndInfo (when given) so that it stays on top, and draws the
// selected picture in black to begin with.
ULONG DoDraw(HPS hps, const DRAWSTATE* pds, HWND hwndInfo);
