#include "stock_chart.h"

#include "chart_font.h"
#include "chart_geometry.h"
#include "chart_parts.h"
#include "doscalls.h"
#include "pmgpi.h"
#include "track_data.h"
#include "volume_labels.h"

#include <algorithm>
#include <atomic>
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

// How the daily series reach the space: every day as it is; or, on a device, the days that
// fall in one page column as one (no device can show more); or, while only the picture's box
// is collected and nothing is shown, the box of everything the days would draw.
enum SERIESMODE { SERIES_EVERY_DAY, SERIES_BY_COLUMN, SERIES_BOX_ONLY };

std::atomic<bool> fColumnDrawing{true};

SERIESMODE SeriesMode(HPS hps) {
    if (GpiQueryDevice(hps) != 0)
        return fColumnDrawing ? SERIES_BY_COLUMN : SERIES_EVERY_DAY;
    return GpiQueryDrawControl(hps, DCTL_BOUNDARY) == DCTL_ON ? SERIES_BOX_ONLY : SERIES_EVERY_DAY;
}

// The corners of the points a series draws; in box-only mode the series draws this box as one
// line instead of its points, which collects the same bounds.
class PointBox {
  public:
    void Add(POINTL ptl) {
        if (m_cPoints++ == 0) {
            m_ptlLow = m_ptlHigh = ptl;
            return;
        }
        m_ptlLow = {std::min(m_ptlLow.x, ptl.x), std::min(m_ptlLow.y, ptl.y)};
        m_ptlHigh = {std::max(m_ptlHigh.x, ptl.x), std::max(m_ptlHigh.y, ptl.y)};
    }
    // A polyline collects nothing for the point it only moves to.
    void Draw(HPS hps, long cLeast) const {
        if (m_cPoints < cLeast)
            return;
        const POINTL aptl[2] = {m_ptlLow, m_ptlHigh};
        GpiPolyLineDisjoint(hps, 2, aptl);
    }

  private:
    long m_cPoints = 0;
    POINTL m_ptlLow{}, m_ptlHigh{};
};

// A polyline through the points, left out where a point is missing.
class PolyLine {
  public:
    PolyLine(HPS hps, SERIESMODE mode) : m_hps(hps), m_fBoxOnly(mode == SERIES_BOX_ONLY) {
        if (!m_fBoxOnly)
            m_aptl.reserve(CPTL_BATCH);
    }
    ~PolyLine() {
        if (m_fBoxOnly)
            m_box.Draw(m_hps, 2);
        else
            Flush();
    }
    void Add(POINTL ptl) {
        if (m_fBoxOnly) {
            m_box.Add(ptl);
            return;
        }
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
    bool m_fBoxOnly;
    bool m_fStarted = false;
    std::vector<POINTL> m_aptl;
    PointBox m_box;
};

// Lines that share nothing but their colour, handed to the layer a batch at a time: a chart
// draws one for every day.
class Segments {
  public:
    Segments(HPS hps, SERIESMODE mode) : m_hps(hps), m_fBoxOnly(mode == SERIES_BOX_ONLY) {
        if (!m_fBoxOnly)
            m_aptl.reserve(CPTL_BATCH);
    }
    ~Segments() {
        if (m_fBoxOnly)
            m_box.Draw(m_hps, 1);
        else
            Flush();
    }
    void Add(POINTL ptlFrom, POINTL ptlTo) {
        if (m_fBoxOnly) {
            m_box.Add(ptlFrom);
            m_box.Add(ptlTo);
            return;
        }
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
    bool m_fBoxOnly;
    std::vector<POINTL> m_aptl;
    PointBox m_box;
};

// Days [lFirst, lLast] whose positions fall in one page column.
struct DAYRUN {
    LONG lFirst;
    LONG lLast;
};

// The runs of days 0 to lDays - 1: one run a day, except on a device, where the days that fall
// in one page column (as the view maps their x) make one run.
std::vector<DAYRUN> DayRuns(HPS hps, const CHARTGEOMETRY* pcg, SERIESMODE mode) {
    std::vector<DAYRUN> aRun;
    const LONG lDays = pcg->lDays;
    if (mode != SERIES_BY_COLUMN) {
        aRun.reserve(static_cast<std::size_t>(lDays));
        for (LONG i = 0; i < lDays; i++)
            aRun.push_back({i, i});
        return aRun;
    }
    std::vector<POINTL> aptl;
    aptl.reserve(CPTL_BATCH);
    LONG xColumn = 0;
    for (LONG lStart = 0; lStart < lDays; lStart += static_cast<LONG>(CPTL_BATCH)) {
        aptl.clear();
        for (LONG i = lStart; i < lDays && i - lStart < static_cast<LONG>(CPTL_BATCH); i++)
            aptl.push_back({DayX(pcg, i), 0});
        if (!GpiConvert(hps, CVTC_WORLD, CVTC_PAGE, static_cast<LONG>(aptl.size()), aptl.data()))
            return DayRuns(hps, pcg, SERIES_EVERY_DAY);
        for (std::size_t k = 0; k < aptl.size(); k++) {
            const LONG i = lStart + static_cast<LONG>(k);
            if (i > 0 && aptl[k].x == xColumn)
                aRun.back().lLast = i;
            else
                aRun.push_back({i, i});
            xColumn = aptl[k].x;
        }
    }
    return aRun;
}

// The points of a run of a line's values (paf[i] drawn at day i + lShift): the value itself
// for a run of one; for a longer run the first, the lowest and the highest in their order,
// and the last, which cover the same pels of the column as the line through them all.
void AddRunPoints(PolyLine* pLine, const CHARTGEOMETRY* pcg, const float* paf, DAYRUN run,
                  LONG lShift) {
    LONG iFirst = -1, iLast = -1, iLow = -1, iHigh = -1;
    LONG yFirst = 0, yLast = 0, yLow = 0, yHigh = 0;
    for (LONG i = run.lFirst; i <= run.lLast; i++) {
        LONG y = 0;
        if (!PriceY(paf[i], &y))
            continue;
        if (iFirst < 0) {
            iFirst = iLow = iHigh = i;
            yFirst = yLow = yHigh = y;
        }
        if (y < yLow) {
            iLow = i;
            yLow = y;
        }
        if (y > yHigh) {
            iHigh = i;
            yHigh = y;
        }
        iLast = i;
        yLast = y;
    }
    if (iFirst < 0)
        return;
    pLine->Add({DayX(pcg, iFirst + lShift), yFirst});
    if (iLast == iFirst)
        return;
    const LONG iLower = std::min(iLow, iHigh), iUpper = std::max(iLow, iHigh);
    for (LONG i : {iLower, iUpper}) {
        if (i != iFirst && i != iLast)
            pLine->Add({DayX(pcg, i + lShift), i == iLow ? yLow : yHigh});
    }
    pLine->Add({DayX(pcg, iLast + lShift), yLast});
}

void DrawClosingLine(HPS hps, const CHARTGEOMETRY* pcg, SERIESMODE mode,
                     const std::vector<DAYRUN>& aRun) {
    PolyLine line(hps, mode);
    for (const DAYRUN& run : aRun)
        AddRunPoints(&line, pcg, pafLast, run, 0);
}

// Closing ticks dx long across each day's position, then the bars from low to high. A run of
// days has the ticks of its first and last close and one bar from its lowest low to its
// highest high.
void DrawHighLowClose(HPS hps, const CHARTGEOMETRY* pcg, SERIESMODE mode,
                      const std::vector<DAYRUN>& aRun) {
    const LONG dx = pcg->dx;
    Segments segments(hps, mode);
    auto addTick = [&](LONG i) {
        LONG y = 0;
        if (PriceY(pafLast[i], &y))
            segments.Add({dx * i + dx / 2, y}, {dx * i + dx / 2 + dx, y});
    };
    for (const DAYRUN& run : aRun) {
        addTick(run.lFirst);
        if (run.lLast != run.lFirst)
            addTick(run.lLast);
    }
    for (const DAYRUN& run : aRun) {
        bool fAny = false;
        LONG yLowest = 0, yHighest = 0;
        for (LONG i = run.lFirst; i <= run.lLast; i++) {
            LONG yLow = 0;
            LONG yHigh = 0;
            if (!PriceY(pafLow[i], &yLow) || !PriceY(pafHigh[i], &yHigh))
                continue;
            yLowest = fAny ? std::min(yLowest, yLow) : yLow;
            yHighest = fAny ? std::max(yHighest, yHigh) : yHigh;
            fAny = true;
        }
        if (fAny)
            segments.Add({DayX(pcg, run.lFirst), yLowest}, {DayX(pcg, run.lFirst), yHighest});
    }
}

// Element i of the average is drawn at day i + its period, so the line ends at the last day.
void DrawMovingAverage(HPS hps, const CHARTGEOMETRY* pcg, SERIESMODE mode,
                       const std::vector<DAYRUN>& aRun) {
    const LONG lPeriod = lXDayAvgPeriod;
    const LONG lCount = pcg->lDays - lPeriod;
    if (!pafXDayAvg || lPeriod < 1 || lCount < 1)
        return;
    PolyLine line(hps, mode);
    for (const DAYRUN& run : aRun) {
        if (run.lLast < lPeriod)
            continue;
        const DAYRUN elements = {std::max(run.lFirst, lPeriod) - lPeriod, run.lLast - lPeriod};
        AddRunPoints(&line, pcg, pafXDayAvg, elements, lPeriod);
    }
}

// A run of days has one bar, of its largest volume.
void DrawVolumeBars(HPS hps, const CHARTGEOMETRY* pcg, SERIESMODE mode,
                    const std::vector<DAYRUN>& aRun) {
    if (pcg->lMaxVolumn == 0)
        return;
    Segments segments(hps, mode);
    for (const DAYRUN& run : aRun) {
        LONG lVolume = palVolumn[run.lFirst];
        for (LONG i = run.lFirst + 1; i <= run.lLast; i++)
            lVolume = std::max(lVolume, palVolumn[i]);
        segments.Add({DayX(pcg, run.lFirst), pcg->lVolumeBase},
                     {DayX(pcg, run.lFirst), VolumeY(pcg, lVolume)});
    }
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
    const SERIESMODE mode = SeriesMode(hps);
    const std::vector<DAYRUN> aRun = DayRuns(hps, pcg, mode);
    if (kind == CHART_FULL)
        DrawHighLowClose(hps, pcg, mode, aRun);
    else
        DrawClosingLine(hps, pcg, mode, aRun);
    GpiSetColor(hps, CLR_RED);
    DrawMovingAverage(hps, pcg, mode, aRun);
    GpiSetColor(hps, CLR_DEFAULT);
    DrawVolumeBars(hps, pcg, mode, aRun);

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

void SetColumnDrawing(BOOL fOn) {
    fColumnDrawing = fOn != 0;
}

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
