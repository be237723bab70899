#include "stock_chart.h"

#include "chart_font.h"
#include "chart_geometry.h"
#include "chart_parts.h"
#include "doscalls.h"
#include "pmgpi.h"
#include "track_data.h"
#include "volume_labels.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

enum CHARTKIND { CHART_CLOSING, CHART_FULL };

// Points handed to one GpiPolyLine call; the line goes on across calls.
constexpr std::size_t CPTL_BATCH = 4096;

// A finite price must have a height in the world; a price that is not finite is skipped.
BOOL PricesFit(const float* paf, LONG lCount) {
    LONG y = 0;
    for (LONG i = 0; i < lCount; i++)
        if (std::isfinite(paf[i]) && !PriceY(paf[i], &y))
            return 0;
    return 1;
}

// A polyline through the points, left out where a point is missing.
class PolyLine {
  public:
    explicit PolyLine(HPS hps) : m_hps(hps) { m_aptl.reserve(CPTL_BATCH); }
    ~PolyLine() { Flush(); }
    void Add(POINTL ptl) {
        if (!m_fStarted) {
            GpiMove(m_hps, &ptl);
            m_fStarted = true;
            return;
        }
        m_aptl.push_back(ptl);
        if (m_aptl.size() == CPTL_BATCH)
            Flush();
    }

  private:
    void Flush() {
        if (!m_aptl.empty())
            GpiPolyLine(m_hps, static_cast<LONG>(m_aptl.size()), m_aptl.data());
        m_aptl.clear();
    }
    HPS m_hps;
    bool m_fStarted = false;
    std::vector<POINTL> m_aptl;
};

// Lines that share nothing but their colour, handed to the layer a batch at a time: a chart
// draws one for every day.
class Segments {
  public:
    explicit Segments(HPS hps) : m_hps(hps) { m_aptl.reserve(CPTL_BATCH); }
    ~Segments() { Flush(); }
    void Add(POINTL ptlFrom, POINTL ptlTo) {
        m_aptl.push_back(ptlFrom);
        m_aptl.push_back(ptlTo);
        if (m_aptl.size() == CPTL_BATCH)
            Flush();
    }
    void Flush() {
        if (!m_aptl.empty())
            GpiPolyLineDisjoint(m_hps, static_cast<LONG>(m_aptl.size()), m_aptl.data());
        m_aptl.clear();
    }

  private:
    HPS m_hps;
    std::vector<POINTL> m_aptl;
};

void DrawClosingLine(HPS hps, const CHARTGEOMETRY* pcg) {
    PolyLine line(hps);
    for (LONG i = 0; i < pcg->lDays; i++) {
        LONG y = 0;
        if (PriceY(pafLast[i], &y))
            line.Add({DayX(pcg, i), y});
    }
}

// Closing ticks dx long across each day's position, then the bars from low to high.
void DrawHighLowClose(HPS hps, const CHARTGEOMETRY* pcg) {
    const LONG dx = pcg->dx;
    Segments segments(hps);
    for (LONG i = 0; i < pcg->lDays; i++) {
        LONG y = 0;
        if (PriceY(pafLast[i], &y))
            segments.Add({dx * i + dx / 2, y}, {dx * i + dx / 2 + dx, y});
    }
    for (LONG i = 0; i < pcg->lDays; i++) {
        LONG yLow = 0;
        LONG yHigh = 0;
        if (PriceY(pafLow[i], &yLow) && PriceY(pafHigh[i], &yHigh))
            segments.Add({DayX(pcg, i), yLow}, {DayX(pcg, i), yHigh});
    }
}

// Element i of the average is drawn at day i + its period, so the line ends at the last day.
void DrawMovingAverage(HPS hps, const CHARTGEOMETRY* pcg) {
    const LONG lCount = pcg->lDays - lXDayAvgPeriod;
    if (!pafXDayAvg || lXDayAvgPeriod < 1 || lCount < 1)
        return;
    PolyLine line(hps);
    for (LONG i = 0; i < lCount; i++) {
        LONG y = 0;
        if (PriceY(pafXDayAvg[i], &y))
            line.Add({DayX(pcg, i + lXDayAvgPeriod), y});
    }
}

void DrawVolumeBars(HPS hps, const CHARTGEOMETRY* pcg) {
    if (pcg->lMaxVolumn == 0)
        return;
    Segments segments(hps);
    for (LONG i = 0; i < pcg->lDays; i++)
        segments.Add({DayX(pcg, i), pcg->lVolumeBase}, {DayX(pcg, i), VolumeY(pcg, palVolumn[i])});
}

void DrawPriceMarks(HPS hps, const CHARTGEOMETRY* pcg, float fMax, float fMin) {
    const float afPrice[3] = {fMax, fMin, (fMax - fMin) / 2 + fMin};
    for (float fPrice : afPrice) {
        LONG y = 0;
        if (!PriceY(fPrice, &y))
            continue;
        DrawPrice(hps, pcg->dx, pcg->lDays, y);
        char szLabel[CCH_CHARTLABEL + 1];
        std::snprintf(szLabel, sizeof szLabel, "$%.2f ", static_cast<double>(fPrice));
        POINTL ptl = {pcg->xLabel, y};
        MyTextWithGpi(hps, &ptl, szLabel);
        DrawShade(hps, pcg->dx, pcg->lDays, y, LINETYPE_DOT);
    }
}

void DrawVolumeMarks(HPS hps, const CHARTGEOMETRY* pcg) {
    if (pcg->lMaxVolumn == 0)
        return;
    for (LONG k = 1; k <= 4; k++) {
        const LONG y = VolumeMarkY(pcg, k);
        DrawSegment(hps, {pcg->xRight - pcg->dx / 2, y}, {pcg->xRight + pcg->dx / 2, y});
    }
    DrawVolumeLabels(hps, pcg);
}

// A date under the volume base line at x, with a line and an arrowhead pointing up to the day.
void DrawDate(HPS hps, const CHARTGEOMETRY* pcg, LONG x, LONG xText, const char* pszDate, LONG H) {
    const LONG vbase = pcg->lVolumeBase;
    POINTL ptl = {xText, vbase - H};
    MyTextWithGpi(hps, &ptl, pszDate);
    DrawSegment(hps, {x, vbase}, {x, vbase - H});
    POINTL aptlHead[3] = {
        {x - H / 4, vbase - H + (3 * H) / 4}, {x, vbase}, {x + H / 4, vbase - H / 4}};
    GpiMove(hps, &aptlHead[0]);
    GpiLine(hps, &aptlHead[1]);
    GpiLine(hps, &aptlHead[2]);
}

// The title and where its baseline starts, for a chart font H high.
void FormatTitle(const CHARTGEOMETRY* pcg, LONG H, char* pszTitle, std::size_t cbTitle,
                 POINTL* pptl) {
    if (pafXDayAvg && lXDayAvgPeriod > 0)
        std::snprintf(pszTitle, cbTitle, "%.*s (%d day moving avg)", CB_SYMBOL - 1, szSymbolShow,
                      static_cast<int>(lXDayAvgPeriod));
    else // no average is drawn: the title names none
        std::snprintf(pszTitle, cbTitle, "%.*s", CB_SYMBOL - 1, szSymbolShow);
    *pptl = {pcg->dx, pcg->lTop - H};
}

void DrawTitle(HPS hps, const CHARTGEOMETRY* pcg, LONG H) {
    char szTitle[CB_SYMBOL + 64];
    POINTL ptl;
    FormatTitle(pcg, H, szTitle, sizeof szTitle, &ptl);
    MyTextWithGpi(hps, &ptl, szTitle);
}

// Everything read from the series arrays happens here, under the track lock.
BOOL DrawTrackParts(HPS hps, const DRAWINPUTS* pdi, CHARTKIND kind, CHARTGEOMETRY* pcg) {
    const LONG lDays = lNumOfLines;
    const float fMax = kind == CHART_FULL ? fMaxHigh : fMaxLast;
    const float fMin = kind == CHART_FULL ? fMinLow : fMinLast;
    if (!LoadedChartGeometry(kind == CHART_FULL, pcg))
        return 0;
    if (!PricesFit(pafLast, lDays) ||
        (kind == CHART_FULL && (!PricesFit(pafHigh, lDays) || !PricesFit(pafLow, lDays))))
        return 0;
    if (pafXDayAvg && lXDayAvgPeriod > 0 && lDays - lXDayAvgPeriod > 0 &&
        !PricesFit(pafXDayAvg, lDays - lXDayAvgPeriod))
        return 0;

    DrawAxles(hps, pcg->dx * lDays, pcg->lHi * 100, pcg->lLo * 100, pcg->dx);
    if (kind == CHART_FULL)
        DrawHighLowClose(hps, pcg);
    else
        DrawClosingLine(hps, pcg);
    GpiSetColor(hps, CLR_RED);
    DrawMovingAverage(hps, pcg);
    GpiSetColor(hps, CLR_DEFAULT);
    DrawVolumeBars(hps, pcg);

    LONG H = 0;
    const BOOL fFont = SelectChartFont(hps, &pdi->fAttrs, &pdi->sizef, pcg->lBand, &H);
    DrawPriceMarks(hps, pcg, fMax, fMin);
    DrawVolumeMarks(hps, pcg);
    DrawDate(hps, pcg, pcg->dx, (3 * pcg->dx) / 2, szFirstDate, H);
    DrawDate(hps, pcg, lDays * pcg->dx, lDays * pcg->dx + pcg->dx / 2, szLastDate, H);
    DrawTitle(hps, pcg, H);
    if (fFont)
        ReleaseChartFont(hps);
    return 1;
}

BOOL DrawChart(HPS hps, const DRAWINPUTS* pdi, CHARTKIND kind) {
    if (GpiQueryStopDraw(hps) == SDW_ON)
        return 0;
    if (DosRequestMutexSem(hmtxsemTrackData, 1) != NO_ERROR) {
        std::printf("WinRequestMutexSem call time out.\n");
        std::fflush(stdout);
        return 0;
    }
    CHARTGEOMETRY cg;
    const BOOL fDrawn = DrawTrackParts(hps, pdi, kind, &cg);
    DosReleaseMutexSem(hmtxsemTrackData);
    if (!fDrawn)
        return 0;
    DrawSegment(hps, {-cg.dx, cg.lVolumeBase}, {cg.xEnd, cg.lVolumeBase});
    DrawSegment(hps, {cg.xRight, cg.lVolumeBase}, {cg.xRight, cg.lTop});
    return 1;
}

} // namespace

BOOL LoadedChartGeometry(BOOL fFull, CHARTGEOMETRY* pcg) {
    if (!pafLast || !palVolumn || (fFull && (!pafHigh || !pafLow)))
        return 0;
    return CalcChartGeometry(lNumOfLines, fFull ? fMaxHigh : fMaxLast, fFull ? fMinLow : fMinLast,
                             lMaxVolumn, pcg);
}

BOOL Stocks(HPS hps, const DRAWINPUTS* pdi) {
    return DrawChart(hps, pdi, CHART_CLOSING);
}

BOOL ShowFullChart(HPS hps, const DRAWINPUTS* pdi) {
    return DrawChart(hps, pdi, CHART_FULL);
}

BOOL LoadedTitleBox(HPS hps, const DRAWINPUTS* pdi, const CHARTGEOMETRY* pcg, RECTL* prcl) {
    LONG H = 0;
    const BOOL fFont = SelectChartFont(hps, &pdi->fAttrs, &pdi->sizef, pcg->lBand, &H);
    char szTitle[CB_SYMBOL + 64];
    POINTL ptl;
    FormatTitle(pcg, H, szTitle, sizeof szTitle, &ptl);
    POINTL aptl[TXTBOX_COUNT];
    const BOOL fMeasured = GpiQueryTextBox(hps, static_cast<LONG>(strnlen(szTitle, CCH_CHARTLABEL)),
                                           szTitle, TXTBOX_COUNT, aptl);
    if (fFont)
        ReleaseChartFont(hps);
    if (!fMeasured)
        return 0;
    *prcl = {ptl.x + aptl[TXTBOX_BOTTOMLEFT].x, ptl.y + aptl[TXTBOX_BOTTOMLEFT].y,
             ptl.x + aptl[TXTBOX_TOPRIGHT].x, ptl.y + aptl[TXTBOX_TOPRIGHT].y};
    return 1;
}
