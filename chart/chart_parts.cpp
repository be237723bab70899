/*
 * Draws the lines and labels of a chart with GPI calls on the caller's presentation space. Lines
 * go through DrawSegment, which sets the current position before drawing.
 */
#include "chart_parts.h"

#include "pmgpi.h"

#include <cstdint>
#include <cstring>

void DrawSegment(HPS hps, POINTL ptlFrom, POINTL ptlTo) {
    GpiMove(hps, &ptlFrom);
    GpiLine(hps, &ptlTo);
}

void DrawAxles(HPS hps, LONG lWidth, LONG lHigh, LONG lLow, LONG lStep) {
    // With lHigh 5300 and lLow 3900, f is 350: the price axis lies at 3550 and the left axis ends
    // at 5650, as CalcChartGeometry places them.
    const LONG f = (lHigh - lLow) / 4;
    const LONG xEnd = static_cast<LONG>((5 * static_cast<std::int64_t>(lWidth)) / 4 + 2 * lStep);
    DrawSegment(hps, {-lStep, lLow - f}, {xEnd, lLow - f});
    DrawSegment(hps, {0, lLow - f}, {0, lHigh + f});
}

void DrawPrice(HPS hps, LONG dx, LONG lDays, LONG y) {
    const LONG xr = (lDays + 1) * dx;
    DrawSegment(hps, {xr - dx / 2, y}, {xr + dx / 2, y});
}

void DrawShade(HPS hps, LONG dx, LONG lDays, LONG y, LONG lLineType) {
    const LONG lColor = GpiQueryColor(hps);
    GpiSetColor(hps, CLR_DARKGRAY);
    GpiSetLineType(hps, lLineType);
    DrawSegment(hps, {0, y}, {(lDays + 1) * dx, y});
    GpiSetLineType(hps, LINETYPE_DEFAULT);
    GpiSetColor(hps, lColor);
}

void MyTextWithGpi(HPS hps, const POINTL* pptl, const char* pszText) {
    char szText[CCH_CHARTLABEL + 1];
    // Reads at most CCH_CHARTLABEL bytes, so a longer text is cut and the terminator still fits.
    const std::size_t cch = strnlen(pszText, CCH_CHARTLABEL);
    std::memcpy(szText, pszText, cch);
    szText[cch] = '\0';
    GpiCharStringAt(hps, pptl, static_cast<LONG>(cch), szText);
}
