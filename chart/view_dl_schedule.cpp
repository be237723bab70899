#include "view_dl_schedule.h"

#include "dl_time.h"
#include "half_chart_font.h"
#include "pmgpi.h"

#include <cstring>

namespace {

constexpr CHAR szTimeHeader[] = "          TIME            ";
constexpr CHAR szKeyHeader[] = "           KEY            ";
constexpr LONG lRuleLength = 52;
constexpr CHAR chBoxHorizontal = static_cast<CHAR>(196); // code page 850

void DrawText(HPS hps, LONG x, LONG y, PCSZ psz) {
    POINTL ptl = {x, y};
    GpiCharStringAt(hps, &ptl, static_cast<LONG>(std::strlen(psz)), psz);
}

} // namespace

BOOL ViewDLSchedule(HPS hps, const DRAWINPUTS* pdi) {
    const DLLISTING* plist = &pdi->dlListing;

    BOOL fFontSelected = SelectHalfChartFont(hps, pdi);
    FONTMETRICS fm = {};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    const LONG C = fm.lAveCharWidth;
    const LONG H = fm.lMaxBaselineExt;
    const LONG D = fm.lMaxDescender;

    DrawText(hps, 0, D + H, szTimeHeader);
    DrawText(hps, 40 * C, D + H, szKeyHeader);
    CHAR szRule[lRuleLength + 1];
    std::memset(szRule, chBoxHorizontal, lRuleLength);
    szRule[lRuleLength] = '\0';
    DrawText(hps, 0, D, szRule);

    GpiSetColor(hps, CLR_DARKRED);
    for (USHORT i = 0; i < plist->usCount && i < MAXDLLISTING; i++) {
        CHAR szTime[32];
        DLTimeText(plist->aEntry[i].lTime, szTime, sizeof szTime);
        const LONG y = D - H * (i + 1);
        DrawText(hps, 0, y, szTime);
        DrawText(hps, 40 * C, y, plist->aEntry[i].szKeyFile);
    }
    GpiSetColor(hps, CLR_DEFAULT);
    if (fFontSelected)
        ReleaseHalfChartFont(hps);
    return 1;
}
