// wi: the client's size and the largest physically square area in it, in pels. Every size
// change of the main window sets it (main thread); the clock and the next-download line read
// it while they draw, on the draw and print threads.
#pragma once

#include "pmtypes.h"

struct WINSIZE {
    SHORT cxClient;
    SHORT cyClient;
    SHORT cxSquare; // width in pels of the largest physically square area
    SHORT cySquare; // its height in pels
};

extern WINSIZE wi;

// Sets the client size and the square of *pwi for a client of cx by cy pels on a device of
// the given resolutions (pels per metre): the side in millimetres is the smaller of the two
// (the height on a tie), converted back to pels in each direction.
void CalcSquare(SHORT cx, SHORT cy, LONG xPpm, LONG yPpm, WINSIZE* pwi);
