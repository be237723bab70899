// The two stock charts of the loaded track: the closing-price chart (Stocks, picture 231) and
// the full high-low-close chart (ShowFullChart, picture 233), each with the red moving
// average, the volume bars, the price and volume scales, the first and last dates and the
// title. They read the series arrays under hmtxsemTrackData, waiting at most 1 ms, and draw in
// integer world coordinates that depend only on the data (the fit transform scales them).
// On a device, the days that fall in one page column are drawn as one day (the lowest low to
// the highest high, the largest volume, the first and last close, the lines through their
// first, lowest, highest and last points), which shows the same picture with a few thousand
// lines at any number of days; while only the picture's box is collected, the series give the
// box of their points without drawing each day. Called by DoDraw on the draw thread or the
// print thread.
#pragma once

#include "chart_geometry.h"
#include "draw_inputs.h"
#include "pmtypes.h"

// Both return 1 when the chart was drawn, and 0 when it was not: the stop mark was set, the
// track lock was busy (a line goes to standard output), no track with days is loaded, or its
// prices do not fit the chart's world. A day whose price is not finite is left out.
BOOL Stocks(HPS hps, const DRAWINPUTS* pdi);
BOOL ShowFullChart(HPS hps, const DRAWINPUTS* pdi);

// Whether days that share a page column are drawn as one (on unless switched off; off, every
// day is drawn on every device, the picture the column drawing is compared with). Any thread.
void SetColumnDrawing(BOOL fOn);

// The layout of the loaded track as the closing chart (fFull 0) or the full chart (fFull 1)
// draws it: 0 when no track with days is loaded or its extremes leave the world. The caller
// holds hmtxsemTrackData.
BOOL LoadedChartGeometry(BOOL fFull, CHARTGEOMETRY* pcg);

// The box the title of the loaded track's chart fills, in world units, measured in the chart
// font on hps as the chart draws it; 0 when it cannot be measured. The caller holds
// hmtxsemTrackData and has *pcg from LoadedChartGeometry.
BOOL LoadedTitleBox(HPS hps, const DRAWINPUTS* pdi, const CHARTGEOMETRY* pcg, RECTL* prcl);
