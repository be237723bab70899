/*
 * Replaces or clears the global track: its series, their extremes, the first and last times and
 * the shown symbol. LoadTrack reads the new series first, releases the old blocks only once that
 * has worked, and then has the average computed from the new values.
 */
#include "loadtrack.h"

#include "doscalls.h"
#include "qtext.h"
#include "readpdata.h"
#include "trackdata.h"

#include <cstdio>

namespace {

void FreeSeriesBlock(PVOID pv) {
    if (!pv)
        return;
    const APIRET rc = DosFreeMem(pv);
    if (rc != NO_ERROR)
        std::printf("DosFreeMem err: return code = %ld\n", static_cast<long>(rc));
}

} // namespace

int LoadTrack(HWND hwnd, const char* pszSymbol) {
    // ReadPData is handed the addresses of these globals, so the old blocks must be remembered
    // here to be released afterwards.
    float* pafPreviousLast = pafLast;
    LONG* palPreviousVolumn = palVolumn;
    if (!ReadPData(hwnd, &lNumOfLines, &pafLast, &pafChangeBid, &pafOpenAsked, &pafLow, &pafHigh,
                   &palVolumn, &fMaxLast, &fMinLast, &fMaxChangeBid, &fMaxOpenAsked, &fMinLow,
                   &fMaxHigh, &lMaxVolumn, pszSymbol, szFirstDate, szFirstTime, szLastDate,
                   szLastTime))
        return 0;
    FreeSeriesBlock(pafPreviousLast);
    FreeSeriesBlock(palPreviousVolumn);
    CopyText(szSymbolShow, CB_SYMBOL, pszSymbol);
    if (!XDayAvg(hwnd, lNumOfLines, pafLast, &pafXDayAvg)) {
        // The average left in place belongs to the track before, with its own length.
        FreeSeriesBlock(pafXDayAvg);
        // Cleared so that a later ReleaseTrack does not release the same block twice; the new
        // series themselves stay loaded although 0 is returned.
        pafXDayAvg = nullptr;
        return 0;
    }
    return 1;
}

void ReleaseTrack(void) {
    FreeSeriesBlock(pafLast);
    FreeSeriesBlock(palVolumn);
    FreeSeriesBlock(pafXDayAvg);
    // The change, open, high and low pointers are cleared without a release of their own.
    pafLast = pafChangeBid = pafOpenAsked = pafHigh = pafLow = pafXDayAvg = nullptr;
    palVolumn = nullptr;
    lNumOfLines = 0;
    fMaxLast = fMinLast = fMaxChangeBid = fMaxOpenAsked = fMaxHigh = fMinLow = 0.0f;
    lMaxVolumn = 0;
    szFirstDate[0] = szFirstTime[0] = szLastDate[0] = szLastTime[0] = '\0';
    szSymbolShow[0] = '\0';
}
