// Draws the picture that the drawing inputs select into a presentation space: the draw
// thread's client space, or the print thread's page. Any thread that owns the space may call
// it; it reads nothing but its arguments (and the loaded track under its own lock).
#pragma once

#include "draw_inputs.h"
#include "draw_state.h"
#include "pmtypes.h"

constexpr ULONG DRAW_SKIPPED = 0; // a newer command waits (fGoAhead 0)
constexpr ULONG DRAW_DONE = 1;
constexpr ULONG DRAW_FAILED = 2; // the picture's routine did not draw it all

// Clears the space, invalidates hwndInfo (when given) so that it stays on top, and draws the
// picture pdi->ulShowChart selects in black to begin with.
ULONG DoDraw(HPS hps, const DRAWSTATE* pds, const DRAWINPUTS* pdi, HWND hwndInfo);
