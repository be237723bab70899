#include "track_load_symbol.h"

#include "block_release.h"
#include "doscalls.h"
#include "quote_text.h"
#include "track_data.h"
#include "track_load.h"

#include <cstdio>

int LoadTrack(HWND hwnd, const char* pszSymbol) {
    float* pafPreviousLast = pafLast;
    LONG* palPreviousVolumn = palVolumn;
    char* pachPreviousDayDate = pachDayDate;
    if (!ReadPData(hwnd, &lNumOfLines, &pafLast, &pafChangeBid, &pafOpenAsked, &pafLow, &pafHigh,
                   &palVolumn, &fMaxLast, &fMinLast, &fMaxChangeBid, &fMaxOpenAsked, &fMinLow,
                   &fMaxHigh, &lMaxVolumn, pszSymbol, szFirstDate, szFirstTime, szLastDate,
                   szLastTime, &pachDayDate))
        return 0;
    FreeBlock(pafPreviousLast, "pafLast");
    FreeBlock(palPreviousVolumn, "palVolumn");
    FreeBlock(pachPreviousDayDate, "pachDayDate");
    CopyText(szSymbolShow, CB_SYMBOL, pszSymbol);
    if (!XDayAvg(hwnd, lNumOfLines, pafLast, &pafXDayAvg)) {
        // The average left in place belongs to the track before, with its own length.
        FreeBlock(pafXDayAvg, "pafXDayAvg");
        pafXDayAvg = nullptr;
        lXDayAvgPeriod = 0;
        return 0;
    }
    return 1;
}

void ReleaseTrack(void) {
    FreeBlock(pafLast, "pafLast");
    FreeBlock(palVolumn, "palVolumn");
    FreeBlock(pafXDayAvg, "pafXDayAvg");
    FreeBlock(pachDayDate, "pachDayDate");
    pachDayDate = nullptr;
    pafLast = pafChangeBid = pafOpenAsked = pafHigh = pafLow = pafXDayAvg = nullptr;
    lXDayAvgPeriod = 0;
    palVolumn = nullptr;
    lNumOfLines = 0;
    fMaxLast = fMinLast = fMaxChangeBid = fMaxOpenAsked = fMaxHigh = fMinLow = 0.0f;
    lMaxVolumn = 0;
    szFirstDate[0] = szFirstTime[0] = szLastDate[0] = szLastTime[0] = '\0';
    szSymbolShow[0] = '\0';
}
