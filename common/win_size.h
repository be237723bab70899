// The window-size record: a client's size and the largest physically square area in it, in
// pels, and its computation. The main window's record is the drawing input wi
// (draw_inputs.h). Pure computation; any thread may call it.
#pragma once

#include "pmtypes.h"

struct WINSIZE {
    SHORT cxClient;
    SHORT cyClient;
    SHORT cxSquare; // width in pels of the largest physically square area
    SHORT cySquare; // its height in pels
};

// Sets the client size and the square of *pwi for a client of cx by cy pels on a device of
// the given resolutions (pels per metre): the side in millimetres is the smaller of the two
// (the height on a tie), converted back to pels in each direction.
void CalcSquare(SHORT cx, SHORT cy, LONG xPpm, LONG yPpm, WINSIZE* pwi);
