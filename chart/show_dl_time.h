// The next-download line of the clock face: the moment of the armed download
// (lDownloadTime, a drawing input: 0 when nothing is armed), drawn just above the clock's
// centre. Called while the clock is drawn, on the draw or the print thread, with that
// thread's copy of the drawing inputs.
#pragma once

#include "draw_inputs.h"
#include "pmtypes.h"

// Draws the line into the clock's presentation space; nothing while no download is armed or
// while the client is 100 pels or less in either direction. Returns 1.
BOOL ShowDLTime(HPS hps, const DRAWINPUTS* pdi);
