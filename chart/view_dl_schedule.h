// The schedule listing (the picture 275): a header row, a rule and one row per schedule entry
// with its moment and its key file (a repeating entry's rule after it). Drawn by the draw and print
// threads from their copy of the drawing inputs (the listing's rows, the chart font and the
// client's size), never from the schedule itself.
//
// Every entry stays visible: the rows are laid out in an outline font's size at scale 1 (the
// same in the sizing pass and in the drawing, so the fit keeps all of it inside the client and
// the text shrinks with the rows), in the number of columns side by side, each with its own
// header, that shows the entries largest in the client.
#pragma once

#include "draw_inputs.h"
#include "pmtypes.h"

// Draws the listing into hps in the current colour (the caller sets black); rows in dark red.
// Coordinates are relative: the caller fits what is drawn into its window. Returns 1.
BOOL ViewDLSchedule(HPS hps, const DRAWINPUTS* pdi);
