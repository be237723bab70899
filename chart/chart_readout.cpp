/*
 * Finds the day drawn nearest a page position and writes its date, prices, volume and average as
 * text. ChartReadout holds the track lock from computing the geometry until the last array is
 * read, so the day index and the arrays belong to the same track. DayAtPageX inverts the view
 * matrix for a first guess and corrects it by converting neighbouring days forward again. On
 * request FindPlace adds where the day and the title lie on the page.
 */
#include "chart_readout.h"

#include "doscalls.h"
#include "pmgpi.h"
#include "res_ids.h"
#include "stock_chart.h"
#include "track_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

using std::int64_t;

// Page x of day i through the view matrix; INT64_MAX when it cannot be had.
int64_t DayPageX(HPS hps, const CHARTGEOMETRY* pcg, LONG i) {
    POINTL ptl = {DayX(pcg, i), 0};
    if (!GpiConvert(hps, CVTC_WORLD, CVTC_PAGE, 1, &ptl))
        return INT64_MAX;
    return ptl.x;
}

int AppendPrice(char* psz, std::size_t cb, int cch, const char* pszName, float f) {
    // snprintf returns the length the text needed, not what fitted, so cch can pass cb. Later
    // pieces are then skipped, since cb - cch would wrap to a huge size; the cut text stays
    // terminated.
    if (cch < 0 || static_cast<std::size_t>(cch) >= cb)
        return cch;
    if (std::isfinite(f))
        return cch + std::snprintf(psz + cch, cb - cch, "\n%s $%.2f", pszName, f);
    return cch + std::snprintf(psz + cch, cb - cch, "\n%s -", pszName);
}

// The place of day lDay's readout on the page; the caller holds the track lock.
void FindPlace(HPS hpsFit, const DRAWINPUTS* pdi, const CHARTGEOMETRY* pcg, LONG lDay,
               READOUTPLACE* pplace) {
    // The last two points are filled with the title's corners below, so a single call converts all
    // four.
    POINTL aptl[4] = {{DayX(pcg, lDay), pcg->lVolumeBase}, {DayX(pcg, lDay), pcg->lTop}};
    RECTL rclTitle = {};
    const BOOL fTitle = LoadedTitleBox(hpsFit, pdi, pcg, &rclTitle);
    aptl[2] = {rclTitle.xLeft, rclTitle.yBottom};
    aptl[3] = {rclTitle.xRight, rclTitle.yTop};
    if (!GpiConvert(hpsFit, CVTC_WORLD, CVTC_PAGE, 4, aptl)) {
        *pplace = {};
        // The readout still counts as shown; only its place is all zero.
        return;
    }
    pplace->xDay = aptl[0].x;
    pplace->yPanelsBottom = aptl[0].y;
    pplace->yPanelsTop = aptl[1].y;
    // Without a title box the readout keeps clear of nothing up there.
    pplace->rclTitle = fTitle ? RECTL{aptl[2].x, aptl[2].y, aptl[3].x, aptl[3].y} : RECTL{};
}

} // namespace

LONG DayAtPageX(HPS hpsFit, const CHARTGEOMETRY* pcg, LONG xPage) {
    const LONG lLast = pcg->lDays - 1;
    if (lLast < 0 || pcg->dx < 1)
        return -1;
    POINTL ptl = {xPage, 0};
    if (!GpiConvert(hpsFit, CVTC_PAGE, CVTC_WORLD, 1, &ptl))
        return -1;
    const int64_t llWorld = ptl.x;
    // Rounds to the nearest step, then takes off 1 because day 0 lies at dx, not at 0. With dx 42,
    // world x 130 gives 151 / 42 - 1 = 2, and day 2 is drawn at 126. The sum is formed in 64 bits,
    // and the clamp brings positions beyond either end to the first or last day.
    const int64_t llGuess =
        (llWorld >= 0 ? llWorld + pcg->dx / 2 : llWorld - pcg->dx / 2) / pcg->dx - 1;
    LONG lDay = static_cast<LONG>(std::clamp<int64_t>(llGuess, 0, lLast));
    // The matrix rounds each point to its pel: walk to the day drawn nearest. Days lie in
    // order across the page, so the distance falls to its least and then rises.
    auto distance = [&](LONG i) {
        const int64_t x = DayPageX(hpsFit, pcg, i);
        // A day that cannot be converted counts as infinitely far, so the walk never moves onto
        // it.
        return x == INT64_MAX ? INT64_MAX : (x > xPage ? x - xPage : xPage - x);
    };
    int64_t llBest = distance(lDay);
    for (int step : {-1, 1}) {
        while (lDay + step >= 0 && lDay + step <= lLast) {
            const int64_t llNext = distance(lDay + step);
            // Equal distance also stops the walk, so days sharing a pel do not draw it onward.
            if (llNext >= llBest)
                break;
            lDay += step;
            llBest = llNext;
        }
    }
    return lDay;
}

LONG ChartReadout(HPS hpsFit, ULONG ulPicture, LONG xPage, char* pszText, std::size_t cbText,
                  const DRAWINPUTS* pdi, READOUTPLACE* pplace) {
    if (cbText == 0)
        return READOUT_NONE;
    pszText[0] = '\0';
    if (ulPicture != PICTURE_CLOSINGCHART && ulPicture != PICTURE_FULLCHART)
        return READOUT_NONE;
    const BOOL fFull = ulPicture == PICTURE_FULLCHART;
    // Waits at most 1 ms. Past this point each return must release the semaphore first.
    if (DosRequestMutexSem(hmtxsemTrackData, 1) != NO_ERROR)
        return READOUT_BUSY;
    CHARTGEOMETRY cg;
    LONG lDay = -1;
    if (LoadedChartGeometry(fFull, &cg) && pachDayDate)
        lDay = DayAtPageX(hpsFit, &cg, xPage);
    // Catches a missing layout, missing dates and a failed conversion alike, before lDay is used
    // as an index.
    if (lDay < 0) {
        DosReleaseMutexSem(hmtxsemTrackData);
        return READOUT_NONE;
    }
    // Dates lie in records of CB_DAYDATE bytes; the precision keeps the read inside one record.
    int cch = std::snprintf(pszText, cbText, "%.*s", CB_DAYDATE - 1,
                            pachDayDate + static_cast<std::size_t>(lDay) * CB_DAYDATE);
    if (fFull) {
        cch = AppendPrice(pszText, cbText, cch, "High", pafHigh[lDay]);
        cch = AppendPrice(pszText, cbText, cch, "Low", pafLow[lDay]);
    }
    cch = AppendPrice(pszText, cbText, cch, "Close", pafLast[lDay]);
    if (cch >= 0 && static_cast<std::size_t>(cch) < cbText)
        cch += std::snprintf(pszText + cch, cbText - cch, "\nVolume %ld",
                             static_cast<long>(std::max<LONG>(palVolumn[lDay], 0)));
    // Element i of the average belongs to day i + lXDayAvgPeriod.
    if (pafXDayAvg && lXDayAvgPeriod > 0 && lDay >= lXDayAvgPeriod && cch >= 0 &&
        static_cast<std::size_t>(cch) < cbText) {
        char szName[32];
        std::snprintf(szName, sizeof szName, "%d day avg", static_cast<int>(lXDayAvgPeriod));
        // With a period of 30, day 29 gets no average line and day 45 reads element 15.
        AppendPrice(pszText, cbText, cch, szName, pafXDayAvg[lDay - lXDayAvgPeriod]);
    }
    if (pdi && pplace)
        FindPlace(hpsFit, pdi, &cg, lDay, pplace);
    DosReleaseMutexSem(hmtxsemTrackData);
    return READOUT_SHOWN;
}
