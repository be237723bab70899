/*
 * Formats the download time and writes it in dark red over the clock, in the half-size chart font
 * when that can be had.
 */
#include "show_dl_time.h"

#include "dl_time.h"
#include "half_chart_font.h"
#include "pmgpi.h"

#include <cstdint>
#include <cstring>

BOOL ShowDLTime(HPS hps, const DRAWINPUTS* pdi) {
    if (pdi->lDownloadTime == 0)
        return 1;
    CHAR szTime[32];
    LONG lLength = DLTimeText(pdi->lDownloadTime, szTime, sizeof szTime);
    if (lLength == 0)
        return 1;
    if (pdi->wi.cxClient <= 100 || pdi->wi.cyClient <= 100)
        return 1;

    BOOL fFontSelected = SelectHalfChartFont(hps, pdi);

    // The width of the box is taken as its raw 16.16 value.
    std::int64_t llHalfWidth = (static_cast<std::int64_t>(lLength) * pdi->sizef.cx) / 2;
    // With 20 characters and a box width of 20 units (1310720 raw), llHalfWidth is 13107200; the
    // divisions give 13107 and then 43, so the text starts at x = -43.
    POINTL ptl = {static_cast<LONG>(-(llHalfWidth / 1000 / 300)), pdi->wi.cySquare / 16};
    GpiSetColor(hps, CLR_DARKRED);
    GpiCharStringAt(hps, &ptl, static_cast<LONG>(std::strlen(szTime)), szTime);
    GpiSetColor(hps, CLR_DEFAULT);
    if (fFontSelected)
        ReleaseHalfChartFont(hps);
    return 1;
}
