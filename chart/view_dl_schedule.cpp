#include "view_dl_schedule.h"

#include "chart_font.h"
#include "dl_listing_text.h"
#include "dl_time.h"
#include "half_chart_font.h"
#include "pmgpi.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr CHAR szTimeHeader[] = "          TIME            ";
constexpr CHAR szKeyHeader[] = "           KEY            ";
constexpr LONG lRuleLength = 52;
constexpr LONG lKeyColumn = 40; // characters from a column's left to its key files
constexpr LONG lColumnGap = 4;  // characters between two columns
constexpr LONG lHeaderRows = 3; // the header, the rule and a row's worth of margin
constexpr CHAR chBoxHorizontal = static_cast<CHAR>(196); // code page 850

void DrawText(HPS hps, LONG x, LONG y, PCSZ psz) {
    POINTL ptl = {x, y};
    GpiCharStringAt(hps, &ptl, static_cast<LONG>(std::strlen(psz)), psz);
}

// The font's metrics at scale 1: an image font keeps its size in pels whatever the view
// matrix, so its metrics in world units change with the fit; the layout must not.
FONTMETRICS UnscaledMetrics(HPS hps) {
    MATRIXLF matSaved = {};
    const BOOL fSaved = GpiQueryDefaultViewMatrix(hps, 9, &matSaved);
    if (fSaved) {
        MATRIXLF matIdentity = {};
        matIdentity.fxM11 = 0x10000;
        matIdentity.fxM22 = 0x10000;
        matIdentity.lM33 = 1;
        GpiSetDefaultViewMatrix(hps, 9, &matIdentity, TRANSFORM_REPLACE);
    }
    FONTMETRICS fm = {};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    if (fSaved)
        GpiSetDefaultViewMatrix(hps, 9, &matSaved, TRANSFORM_REPLACE);
    return fm;
}

// The listing's font scales with the fit: the half chart font when it is an outline font,
// otherwise an outline face of the same size in its place (an image font would keep its pels while
// the rows come closer, and run into each other). 1 when a font of ours is selected.
BOOL SelectListingFont(HPS hps, const DRAWINPUTS* pdi, FONTMETRICS* pfm) {
    BOOL fSelected = SelectHalfChartFont(hps, pdi);
    *pfm = UnscaledMetrics(hps);
    if (pfm->fsDefn & FM_DEFN_OUTLINE)
        return fSelected;
    if (fSelected)
        ReleaseHalfChartFont(hps);
    FATTRS fat = {};
    fat.usRecordLength = sizeof fat;
    std::memcpy(fat.szFacename, pfm->szFacename, sizeof fat.szFacename);
    fat.szFacename[sizeof fat.szFacename - 1] = '\0';
    fat.usCodePage = 850;
    fat.fsFontUse = FATTR_FONTUSE_OUTLINE;
    const LONG lEm = std::max<LONG>(pfm->lEmHeight, 1);
    if (GpiCreateLogFont(hps, nullptr, LCID_CHARTFONT, &fat) == GPI_ERROR)
        return 0;
    GpiSetCharSet(hps, LCID_CHARTFONT);
    const SIZEF sizfxBox = {lEm << 16, lEm << 16};
    GpiSetCharBox(hps, &sizfxBox);
    *pfm = UnscaledMetrics(hps);
    return 1;
}

// The number of columns that shows the entries largest in the client (no larger than the
// font's own size): the fewest of those.
LONG BestColumns(LONG lEntries, LONG lPitch, LONG C, LONG H, const WINSIZE& wi) {
    LONG lBest = 1;
    double dBest = 0;
    for (LONG lColumns = 1; lColumns <= std::max<LONG>(lEntries, 1); lColumns++) {
        const LONG lRows = (lEntries + lColumns - 1) / lColumns;
        const double dWidth = static_cast<double>(lColumns * lPitch * C);
        const double dHeight = static_cast<double>((lRows + lHeaderRows) * H);
        const double dScale = std::min({1.0, std::max<SHORT>(wi.cxClient, 1) / dWidth,
                                        std::max<SHORT>(wi.cyClient, 1) / dHeight});
        if (dScale > dBest) {
            dBest = dScale;
            lBest = lColumns;
        }
    }
    return lBest;
}

void DrawHeader(HPS hps, LONG x, LONG C, LONG H, LONG D) {
    DrawText(hps, x, D + H, szTimeHeader);
    DrawText(hps, x + lKeyColumn * C, D + H, szKeyHeader);
    CHAR szRule[lRuleLength + 1];
    std::memset(szRule, chBoxHorizontal, lRuleLength);
    szRule[lRuleLength] = '\0';
    DrawText(hps, x, D, szRule);
}

} // namespace

BOOL ViewDLSchedule(HPS hps, const DRAWINPUTS* pdi) {
    const DLLISTING* plist = &pdi->dlListing;
    const LONG lEntries = std::min<LONG>(plist->usCount, MAXDLLISTING);

    FONTMETRICS fm = {};
    const BOOL fFontSelected = SelectListingFont(hps, pdi, &fm);
    const LONG C = std::max<LONG>(fm.lAveCharWidth, 1);
    const LONG H = std::max<LONG>(fm.lMaxBaselineExt, 1);
    const LONG D = fm.lMaxDescender;

    std::size_t cchKeyFile = 0;
    for (LONG i = 0; i < lEntries; i++) {
        CHAR szKey[CCHDLLISTINGKEY];
        DLListingKeyText(plist->aEntry[i].szKeyFile, plist->aEntry[i].uchRepeat, szKey,
                         sizeof szKey);
        cchKeyFile = std::max(cchKeyFile, std::strlen(szKey));
    }
    const LONG lPitch =
        std::max<LONG>(lRuleLength, lKeyColumn + static_cast<LONG>(cchKeyFile)) + lColumnGap;
    const LONG lColumns = BestColumns(lEntries, lPitch, C, H, pdi->wi);
    const LONG lRows = std::max<LONG>((lEntries + lColumns - 1) / lColumns, 1);

    for (LONG lColumn = 0; lColumn < lColumns; lColumn++)
        DrawHeader(hps, lColumn * lPitch * C, C, H, D);
    GpiSetColor(hps, CLR_DARKRED);
    for (LONG i = 0; i < lEntries; i++) {
        CHAR szTime[32];
        DLTimeText(plist->aEntry[i].lTime, szTime, sizeof szTime);
        const LONG x = (i / lRows) * lPitch * C;
        const LONG y = D - H * (i % lRows + 1);
        DrawText(hps, x, y, szTime);
        CHAR szKey[CCHDLLISTINGKEY];
        DLListingKeyText(plist->aEntry[i].szKeyFile, plist->aEntry[i].uchRepeat, szKey,
                         sizeof szKey);
        DrawText(hps, x + lKeyColumn * C, y, szKey);
    }
    GpiSetColor(hps, CLR_DEFAULT);
    if (fFontSelected)
        ReleaseHalfChartFont(hps);
    return 1;
}
