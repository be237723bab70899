/*
 * Turns a day count, two extreme prices and a largest volume into chart coordinates, and maps
 * days, prices and volumes onto them. CalcChartGeometry must succeed first, as the day and volume
 * functions rely on its step, scale and base without checking them. PriceY needs no layout, since
 * a price unit is 100 world units in every chart.
 */
#include "chart_geometry.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace {

using std::int64_t;

bool InWorld(int64_t v) {
    return v >= -CHART_COORD_LIMIT && v <= CHART_COORD_LIMIT;
}

// trunc(v) as a whole number of price units, refused when it would leave the world.
bool WholeUnits(float f, int64_t* pll) {
    // Tested before the cast, because converting a NaN or an oversized double to an integer is
    // undefined.
    if (!std::isfinite(f) || std::fabs(static_cast<double>(f)) > CHART_COORD_LIMIT / 100.0)
        return false;
    *pll = static_cast<int64_t>(std::trunc(static_cast<double>(f)));
    return true;
}

} // namespace

BOOL CalcChartGeometry(LONG lDays, float fMax, float fMin, LONG lMaxVolumn, CHARTGEOMETRY* pcg) {
    int64_t llMax = 0;
    int64_t llMin = 0;
    if (lDays < 1 || !WholeUnits(fMax, &llMax) || !WholeUnits(fMin, &llMin))
        return 0;
    // The extra unit on each side keeps hi - lo at 2 or more for fMax >= fMin, even when all
    // prices are equal. With 100 days, 52.7 and 40.2 give hi 53, lo 39, range 1400 and dx 42; top
    // is 5650, bottom 3550, vtop 3434, band 622 and vbase 2812.
    const int64_t hi = llMax + 1;
    const int64_t lo = llMin - 1;
    const int64_t range = (hi - lo) * 100;
    // More days than 300 (hi - lo) would give a step of 0 and pile every day on the left axis.
    int64_t dx = ((hi - lo) * 3 * 100) / lDays;
    if (dx < 1)
        dx = 1;
    const int64_t top = hi * 100 + range / 4;
    const int64_t bottom = lo * 100 - range / 4;
    const int64_t vtop = lo * 100 - range / 3;
    const int64_t band = (hi * 100 - vtop) / 3;
    const int64_t vbase = vtop - band;
    const int64_t xr = (static_cast<int64_t>(lDays) + 1) * dx;
    const int64_t xl = (static_cast<int64_t>(lDays) + 2) * dx;
    const int64_t xend = (5 * dx * lDays) / 4 + 2 * dx;
    // Everything is checked before the first store, so a refused layout leaves *pcg untouched and
    // the casts below lose nothing.
    for (int64_t v : {hi * 100, lo * 100, range, top, bottom, vtop, band, vbase, xr, xl, xend})
        if (!InWorld(v))
            return 0;

    pcg->lDays = lDays;
    pcg->lHi = static_cast<LONG>(hi);
    pcg->lLo = static_cast<LONG>(lo);
    pcg->lRange = static_cast<LONG>(range);
    pcg->dx = static_cast<LONG>(dx);
    pcg->lTop = static_cast<LONG>(top);
    pcg->lBottom = static_cast<LONG>(bottom);
    pcg->lVolumeTop = static_cast<LONG>(vtop);
    pcg->lBand = static_cast<LONG>(band);
    pcg->lVolumeBase = static_cast<LONG>(vbase);
    pcg->xRight = static_cast<LONG>(xr);
    pcg->xLabel = static_cast<LONG>(xl);
    pcg->xEnd = static_cast<LONG>(xend);
    // A track without volumes has nothing to scale: no bars and no marks.
    pcg->lMaxVolumn = lMaxVolumn > 0 ? lMaxVolumn : 0;
    // Chosen so that the largest volume fills about one lBand above the base.
    pcg->fScale = pcg->lMaxVolumn > 0 ? static_cast<float>(hi * 100 - vtop) /
                                            static_cast<float>(3 * static_cast<int64_t>(lMaxVolumn))
                                      : 0.0f;
    return 1;
}

LONG DayX(const CHARTGEOMETRY* pcg, LONG i) {
    return pcg->dx * (i + 1);
}

BOOL PriceY(float fPrice, LONG* py) {
    const double y = std::trunc(static_cast<double>(fPrice) * 100.0);
    if (!std::isfinite(y) || std::fabs(y) > CHART_COORD_LIMIT)
        return 0;
    *py = static_cast<LONG>(y);
    return 1;
}

LONG VolumeY(const CHARTGEOMETRY* pcg, LONG lVolume) {
    const LONG lShown = lVolume > 0 ? lVolume : 0;
    return static_cast<LONG>(static_cast<float>(lShown) * pcg->fScale) + pcg->lVolumeBase;
}

LONG VolumeMarkY(const CHARTGEOMETRY* pcg, LONG k) {
    const float f =
        static_cast<float>(pcg->lMaxVolumn) * pcg->fScale * static_cast<float>(k) / 4.0f;
    // Multiplying and dividing by 4 is exact in float, so mark 4 lies level with the bar VolumeY
    // gives for lMaxVolumn.
    return static_cast<LONG>(f) + pcg->lVolumeBase;
}

LONG VolumeMarkValue(const CHARTGEOMETRY* pcg, LONG k) {
    return static_cast<LONG>((static_cast<std::int64_t>(k) * pcg->lMaxVolumn) / 4);
}
