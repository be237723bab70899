#include "track_load_symbol.h"

#include "block_release.h"
#include "doscalls.h"
#include "quote_text.h"
#include "track_data.h"
#include "track_load.h"

#include <utility>

namespace {

// Everything ReadPData replaces, so that a track whose average cannot be had gives way to the
// one before, whole: what is on show, the readout, the printer and a resize all keep drawing
// from one track.
struct LOADEDTRACK {
    LONG lNumOfLines;
    float *pafLast, *pafChangeBid, *pafOpenAsked, *pafHigh, *pafLow;
    LONG* palVolumn;
    char* pachDayDate;
    float fMaxLast, fMinLast, fMaxChangeBid, fMaxOpenAsked, fMaxHigh, fMinLow;
    LONG lMaxVolumn;
    char szFirstDate[CB_DATE], szFirstTime[CB_TIME], szLastDate[CB_DATE], szLastTime[CB_TIME];
};

// Puts the series globals and *plt in each other's place: once to keep the track on show
// aside, once more to bring it back.
void ExchangeLoadedTrack(LOADEDTRACK* plt) {
    std::swap(lNumOfLines, plt->lNumOfLines);
    std::swap(pafLast, plt->pafLast);
    std::swap(pafChangeBid, plt->pafChangeBid);
    std::swap(pafOpenAsked, plt->pafOpenAsked);
    std::swap(pafHigh, plt->pafHigh);
    std::swap(pafLow, plt->pafLow);
    std::swap(palVolumn, plt->palVolumn);
    std::swap(pachDayDate, plt->pachDayDate);
    std::swap(fMaxLast, plt->fMaxLast);
    std::swap(fMinLast, plt->fMinLast);
    std::swap(fMaxChangeBid, plt->fMaxChangeBid);
    std::swap(fMaxOpenAsked, plt->fMaxOpenAsked);
    std::swap(fMaxHigh, plt->fMaxHigh);
    std::swap(fMinLow, plt->fMinLow);
    std::swap(lMaxVolumn, plt->lMaxVolumn);
    std::swap(szFirstDate, plt->szFirstDate);
    std::swap(szFirstTime, plt->szFirstTime);
    std::swap(szLastDate, plt->szLastDate);
    std::swap(szLastTime, plt->szLastTime);
}

} // namespace

int LoadTrack(HWND hwnd, const char* pszSymbol) {
    LOADEDTRACK ltPrevious = {};
    ExchangeLoadedTrack(&ltPrevious);
    if (!ReadPData(hwnd, &lNumOfLines, &pafLast, &pafChangeBid, &pafOpenAsked, &pafLow, &pafHigh,
                   &palVolumn, &fMaxLast, &fMinLast, &fMaxChangeBid, &fMaxOpenAsked, &fMinLow,
                   &fMaxHigh, &lMaxVolumn, pszSymbol, szFirstDate, szFirstTime, szLastDate,
                   szLastTime, &pachDayDate)) {
        ExchangeLoadedTrack(&ltPrevious);
        return 0;
    }
    float* pafAverage = nullptr;
    if (!XDayAvg(hwnd, lNumOfLines, pafLast, &pafAverage)) {
        FreeBlock(pafLast, "pafLast");
        FreeBlock(palVolumn, "palVolumn");
        FreeBlock(pachDayDate, "pachDayDate");
        ExchangeLoadedTrack(&ltPrevious);
        return 0;
    }
    FreeBlock(ltPrevious.pafLast, "pafLast");
    FreeBlock(ltPrevious.palVolumn, "palVolumn");
    FreeBlock(ltPrevious.pachDayDate, "pachDayDate");
    FreeBlock(pafXDayAvg, "pafXDayAvg");
    pafXDayAvg = pafAverage;
    CopyText(szSymbolShow, CB_SYMBOL, pszSymbol);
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
