// The two stock charts of the loaded track: the closing-price chart (Stocks, picture 231) and
// the full high-low-close chart (ShowFullChart, picture 233), each with the red moving
// average, the volume bars, the price and volume scales, the first and last dates and the
// title. They read the series arrays under hmtxsemTrackData, waiting at most 1 ms, and draw in
// integer world coordinates that depend only on the data (the fit transform scales them).
// Called by DoDraw on the draw thread or the print thread.
#pragma once

#include "chart_geometry.h"
#include "draw_inputs.h"
#include "pmtypes.h"

// Both return 1 when the chart was drawn, and 0 when it was not: the stop mark was set, the
// track lock was busy (a line goes to standard output), no track with days is loaded, or its
// prices do not fit the chart's world. A day whose price is not finite is left out.
BOOL Stocks(HPS hps, const DRAWINPUTS* pdi);
BOOL ShowFullChart(HPS hps, const DRAWINPUTS* pdi);

// The layout of the loaded track as the closing chart (fFull 0) or the full chart (fFull 1)
// draws it: 0 when no track with days is loaded or its extremes leave the world. The caller
// holds hmtxsemTrackData.
BOOL LoadedChartGeometry(BOOL fFull, CHARTGEOMETRY* pcg);

// The box the title of the loaded track's chart fills, in world units, measured in the chart
// font on hps as the chart draws it; 0 when it cannot be measured. The caller holds
// hmtxsemTrackData and has *pcg from LoadedChartGeometry.
BOOL LoadedTitleBox(HPS hps, const DRAWINPUTS* pdi, const CHARTGEOMETRY* pcg, RECTL* prcl);
