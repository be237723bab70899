// The pieces both stock charts draw with: the two axes, a price tick across the right axis, a
// grid line at a price, and a label. World coordinates of the chart's layout; the caller has
// checked that the heights given fit. Any thread that owns the presentation space.
#pragma once

#include "pmtypes.h"

// Labels are one line of at most this many characters.
constexpr int CCH_CHARTLABEL = 79;

// With f = (lHigh - lLow) / 4: the price axis from (-lStep, lLow - f) to
// ((5 x lWidth) / 4 + 2 x lStep, lLow - f) and the left axis from (0, lLow - f) to
// (0, lHigh + f). Widths are formed in 64 bits.
void DrawAxles(HPS hps, LONG lWidth, LONG lHigh, LONG lLow, LONG lStep);
// A tick at height y from (xr - dx / 2, y) to (xr + dx / 2, y), xr = (N + 1) x dx.
void DrawPrice(HPS hps, LONG dx, LONG lDays, LONG y);
// A dark grey line of the given type from (0, y) to (xr, y); colour and line type are put back.
void DrawShade(HPS hps, LONG dx, LONG lDays, LONG y, LONG lLineType);
// The text, cut to CCH_CHARTLABEL characters, with its baseline starting at the point.
void MyTextWithGpi(HPS hps, const POINTL* pptl, const char* pszText);
// A line from one point to another (moves there first).
void DrawSegment(HPS hps, POINTL ptlFrom, POINTL ptlTo);
