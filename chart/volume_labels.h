// The four labels of the volume scale on both stock charts: the volume of each mark, right
// aligned on one column that starts at the label column, in the chart font's character box
// wherever that box fits, and in a box made smaller just enough where it does not, so that
// neighbouring labels never overlap (ascender to descender) and the price axis above never
// cuts the top one (its em square above the baseline). The box the caller selected is put
// back afterwards. Any thread that owns the presentation space.
#pragma once

#include "chart_geometry.h"
#include "pmtypes.h"

// Draws the labels of the marks at VolumeMarkY(k), k = 1 to 4, when the chart has volumes.
void DrawVolumeLabels(HPS hps, const CHARTGEOMETRY* pcg);
