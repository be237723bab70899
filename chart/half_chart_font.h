// The font of the download lines (the next-download line and the schedule listing): the chart
// font, used only when the system has it exactly, at half its character box when it is an
// outline font. The caller's thread (draw or print) with its copy of the drawing inputs.
#pragma once

#include "draw_inputs.h"
#include "pmtypes.h"

// Selects it as font 1 of hps; 1 when it was selected (release it then), 0 when the default
// font stays.
BOOL SelectHalfChartFont(HPS hps, const DRAWINPUTS* pdi);
// Goes back to the default font and deletes font 1.
void ReleaseHalfChartFont(HPS hps);
