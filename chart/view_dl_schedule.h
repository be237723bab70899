// The schedule listing (the picture 275): a header row, a rule and one row per schedule entry
// with its moment and its key file. Drawn by the draw and print threads from their copy of the
// drawing inputs (the listing's rows and the chart font), never from the schedule itself.
#pragma once

#include "draw_inputs.h"
#include "pmtypes.h"

// Draws the listing into hps in the current colour (the caller sets black); rows in dark red.
// Coordinates are relative: the caller fits what is drawn into its window. Returns 1.
BOOL ViewDLSchedule(HPS hps, const DRAWINPUTS* pdi);
