// The integer layout shared by the closing-price chart and the full chart: price bounds, the
// day step, the axes, the volume band and the label column, all in world units, computed from
// the number of days, the extreme prices and the largest volume. Products that outgrow 32 bits
// are formed in 64 bits; a layout whose coordinates would not fit the picture's 32-bit world
// is refused rather than wrapped. Pure arithmetic; any thread.
#pragma once

#include "pmtypes.h"

// The world keeps every coordinate within this distance of the origin, so that widths and
// heights of the whole picture, text included, still fit 32 bits.
constexpr LONG CHART_COORD_LIMIT = 0x0FFFFFFF;

struct CHARTGEOMETRY {
    LONG lDays;       // N
    LONG lHi, lLo;    // price bounds in whole units
    LONG lRange;      // R = (hi - lo) x 100
    LONG dx;          // x step per day, at least 1
    LONG lTop;        // upper end of the left and right axes
    LONG lBottom;     // the price axis
    LONG lVolumeTop;  // vtop
    LONG lBand;       // B, height of the volume band
    LONG lVolumeBase; // vbase
    float fScale;     // world units per share; 0 when there is no volume to scale
    LONG lMaxVolumn;  // the largest volume, 0 when none is positive
    LONG xRight;      // xr, the right axis
    LONG xLabel;      // xl, the label column
    LONG xEnd;        // right end of the two long horizontal lines
};

// Returns 1 with *pcg filled, or 0 when there are no days, an extreme is not finite, or a
// coordinate would leave the world.
BOOL CalcChartGeometry(LONG lDays, float fMax, float fMin, LONG lMaxVolumn, CHARTGEOMETRY* pcg);

// x of day i: dx x (i + 1).
LONG DayX(const CHARTGEOMETRY* pcg, LONG i);
// Height of a price, trunc(p x 100) formed in double precision. Returns 0 for a price that is
// not finite or lies outside the world.
BOOL PriceY(float fPrice, LONG* py);
// Top of a volume bar: trunc(volume x scale) + vbase; a negative volume counts as none.
LONG VolumeY(const CHARTGEOMETRY* pcg, LONG lVolume);
// Height of volume mark k (1 to 4): trunc(lMaxVolumn x scale x k / 4) + vbase.
LONG VolumeMarkY(const CHARTGEOMETRY* pcg, LONG k);
// Label of volume mark k: (k x lMaxVolumn) / 4.
LONG VolumeMarkValue(const CHARTGEOMETRY* pcg, LONG k);
