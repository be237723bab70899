/*
 * Turns a track file's text into the series arrays and works out the moving average from the last
 * prices. ReadPData takes the shared lock, maps the file, sizes its blocks from the count line,
 * then splits and stores one record a line while it gathers the extremes. It works in local
 * variables and hands its results over only after the last record, so a failed load frees its own
 * blocks and leaves the caller's data as it was. XDayAvg runs on prices already loaded and follows
 * the same rule. Each also sets a global that describes its result: fDayDateCut and
 * lXDayAvgPeriod.
 */
#include "track_load.h"

#include "block_release.h"
#include "doscalls.h"
#include "dosfilelock.h"
#include "pmwin.h"
#include "quote_text.h"
#include "track_data.h"
#include "track_file.h"
#include "track_lock.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// SplitDay needs this many non-empty fields and ignores whatever follows the eighth.
constexpr int CFIELDS = 8;
// The shortest record line: eight one-character fields and seven commas.
constexpr unsigned long long CCH_RECORD_MIN = 15;
// How much of the mapped file is read before the pages passed are let go.
constexpr unsigned long long CB_READ_WINDOW = 4u << 20;

struct DAYVALUES {
    char szDate[CB_DATE];
    char szTime[CB_TIME];
    float fLast, fChangeBid, fOpenAsked, fHigh, fLow;
    LONG lVolume;
};

// pszFormat must take the name as %s first and the line number as %ld second.
void ShowTrackError(HWND hwnd, const char* pszFormat, const char* pszName, long lLine) {
    char szText[CB_FILENAME + 128];
    std::snprintf(szText, sizeof szText, pszFormat, pszName, lLine);
    ShowQuoteBox(hwnd, szText, "Track file error", MB_ERROR);
}

void ShowNoMemory(HWND hwnd) {
    ShowQuoteBox(hwnd, "No enough memory!", "Error allocate memory", MB_ERROR);
}

// The count line's leading decimal digits; 0 when there are none. Saturates past the limit.
unsigned long long ReadCount(const char* pszLine, unsigned long long ullLimit) {
    unsigned long long ull = 0;
    // Reading stops at the first character that is no digit, so "12 days" gives 12 and a leading
    // blank gives 0.
    for (const char* p = pszLine; *p >= '0' && *p <= '9'; ++p) {
        ull = ull * 10 + static_cast<unsigned>(*p - '0');
        // Testing after every digit keeps ull from wrapping however long the number is. With a
        // limit of 201, "500" goes 5, 50, 500 and returns 202, which the caller can tell from a
        // count within the limit.
        if (ull > ullLimit)
            return ullLimit + 1;
    }
    return ull;
}

// The line's fields as NextToken finds them in its text (cch bytes, no zero byte).
int SplitDay(const char* pchLine, std::size_t cch, DAYVALUES* pDay, bool* pisDateCut) {
    TEXTSPAN aField[CFIELDS];
    const char* p = pchLine;
    const char* const pchEnd = pchLine + cch;
    for (TEXTSPAN& field : aField) {
        // A run of commas counts as one separator, so an empty field does not hold its place:
        // "D,T,1,,3,4,5,900" yields seven fields and is refused.
        while (p < pchEnd && *p == ',')
            ++p;
        // A blank line ends here too: its line end is taken as the first field and nothing is left
        // for the second.
        if (p == pchEnd)
            return 0;
        const char* pStart = p;
        while (p < pchEnd && *p != ',')
            ++p;
        field = TEXTSPAN{pStart, static_cast<std::size_t>(p - pStart)};
    }
    *pisDateCut = aField[0].cch >= CB_DAYDATE;
    CopyText(pDay->szDate, CB_DATE, aField[0].pch, aField[0].cch);
    CopyText(pDay->szTime, CB_TIME, aField[1].pch, aField[1].cch);
    pDay->fLast = DoubleToFloat(SpanToDouble(aField[2]));
    pDay->fChangeBid = DoubleToFloat(SpanToDouble(aField[3]));
    pDay->fOpenAsked = DoubleToFloat(SpanToDouble(aField[4]));
    pDay->fHigh = DoubleToFloat(SpanToDouble(aField[5]));
    pDay->fLow = DoubleToFloat(SpanToDouble(aField[6]));
    pDay->lVolume = DoubleToLong(SpanToDouble(aField[7]));
    return 1;
}

// A zeroed block for the dates of ullDays days; 0 when it cannot be had (the diagnostic is
// written).
char* AllocDayDates(unsigned long long ullDays) {
    // The product is formed in 64 bits because DosAllocMem takes a 32-bit size; 390,451,572 days
    // is the most that fits.
    const unsigned long long cb = ullDays * CB_DAYDATE;
    PVOID pv = nullptr;
    const APIRET rc = cb <= 0xFFFFFFFFull ? DosAllocMem(&pv, static_cast<ULONG>(cb),
                                                        PAG_COMMIT | PAG_READ | PAG_WRITE)
                                          : ERROR_NOT_ENOUGH_MEMORY;
    if (rc != NO_ERROR) {
        std::printf("DosAllocMem error: return code = %ld\n", static_cast<long>(rc));
        return nullptr;
    }
    std::memset(pv, 0, static_cast<std::size_t>(cb));
    return static_cast<char*>(pv);
}

// Gives back the blocks of a load that failed (a null one is skipped).
void FreeLoadBlocks(float* pafLast, LONG* palVolumn, char* pachDates) {
    // This one release covers all five float arrays, as the other four point into the same block.
    FreeBlock(pafLast, nullptr);
    FreeBlock(palVolumn, nullptr);
    FreeBlock(pachDates, nullptr);
}

// The text is unmapped before the lock goes, so it is never read while a writer may change the
// file. No pointer from NextQuoteLine may be used after this. Failing loads call it before they
// show their box, so the track is not locked while the user reads the message.
void CloseLoaded(const char* pchText, unsigned long long cchText, const char* pszName) {
    DosUnmapFile(pchText, cchText);
    UnlockTrack(pszName);
}

} // namespace

int MemAllocQuote(float** ppafLast, float** ppafChangeBid, float** ppafOpenAsked, float** ppafHigh,
                  float** ppafLow, LONG** ppalVolumn, LONG lDays) {
    const unsigned long long n = lDays > 0 ? static_cast<unsigned long long>(lDays) : 0;
    // For n = 3 this is 20 floats: the arrays start at 0, 3, 6, 9 and 12 and fill 15 of them, with
    // the spare ones at the end of the block.
    const unsigned long long cbFloats = 5ull * (n + 1) * sizeof(float);
    const unsigned long long cbVolumes = (n + 1) * sizeof(LONG);
    // The volume block is smaller than the float block, so this one size test covers both.
    if (n == 0 || cbFloats > 0xFFFFFFFFull) {
        std::printf("DosAllocMem error: return code = %ld\n",
                    static_cast<long>(ERROR_NOT_ENOUGH_MEMORY));
        return 0;
    }
    PVOID pvFloats = nullptr, pvVolumes = nullptr;
    APIRET rc =
        DosAllocMem(&pvFloats, static_cast<ULONG>(cbFloats), PAG_COMMIT | PAG_READ | PAG_WRITE);
    if (rc == NO_ERROR) {
        rc = DosAllocMem(&pvVolumes, static_cast<ULONG>(cbVolumes),
                         PAG_COMMIT | PAG_READ | PAG_WRITE);
        // Without this the float block would be lost, since the caller gets no pointer when 0 is
        // returned.
        if (rc != NO_ERROR)
            FreeBlock(pvFloats, nullptr);
    }
    if (rc != NO_ERROR) {
        std::printf("DosAllocMem error: return code = %ld\n", static_cast<long>(rc));
        return 0;
    }
    float* paf = static_cast<float*>(pvFloats);
    std::memset(paf, 0, static_cast<std::size_t>(cbFloats));
    std::memset(pvVolumes, 0, static_cast<std::size_t>(cbVolumes));
    *ppafLast = paf;
    *ppafChangeBid = paf + n;
    *ppafOpenAsked = paf + 2 * n;
    *ppafHigh = paf + 3 * n;
    *ppafLow = paf + 4 * n;
    *ppalVolumn = static_cast<LONG*>(pvVolumes);
    return 1;
}

// The low pointers come before the high ones here, while MemAllocQuote takes high first. The types
// are the same, so the compiler does not notice a swap. The date and time buffers need CB_DATE and
// CB_TIME bytes.
int ReadPData(HWND hwnd, LONG* plNumOfLines, float** ppafLast, float** ppafChangeBid,
              float** ppafOpenAsked, float** ppafLow, float** ppafHigh, LONG** ppalVolumn,
              float* pfMaxLast, float* pfMinLast, float* pfMaxChangeBid, float* pfMaxOpenAsked,
              float* pfMinLow, float* pfMaxHigh, LONG* plMaxVolumn, const char* pszSymbol,
              char* pszFirstDate, char* pszFirstTime, char* pszLastDate, char* pszLastTime,
              char** ppachDayDate) {
    char szName[CB_FILENAME];
    if (!MakeTrackFileName(hwnd, pszSymbol, TRACK_EXT, szName))
        return 0;
    // Shared: a merge or an import never changes the file while it is read.
    const APIRET rcLock = LockTrack(szName, FLK_SHARED);
    // Only a lock that timed out gets the busy box; any other lock failure is reported below as a
    // file that can't be opened.
    if (rcLock == ERROR_TIMEOUT) {
        ShowTrackBusy(hwnd, "ReadPData", szName);
        return 0;
    }
    const char* pchText = nullptr;
    unsigned long long cchText = 0;
    const bool isMapped = rcLock == NO_ERROR &&
                          DosMapLockedFile(TrackLockHandle(szName), &pchText, &cchText) == NO_ERROR;
    // The lock was taken but there is no mapping, so CloseLoaded does not apply and the lock is
    // given back alone.
    if (rcLock == NO_ERROR && !isMapped)
        UnlockTrack(szName);
    if (!isMapped) {
        char szText[CB_FILENAME + 64];
        std::snprintf(szText, sizeof szText, "ReadPData: Can't find %s to open!", szName);
        ShowQuoteBox(hwnd, szText, "Open file error", MB_ERROR);
        return 0;
    }

    QUOTETEXT text;
    OpenQuoteText(&text, pchText, cchText);
    const char* pchLine = nullptr;
    char szLine[CB_LINE];
    const int cchCount = NextQuoteLine(&text, &pchLine);
    // ReadCount needs a terminated string and the mapped text has none at the line's end. On a
    // negative result szLine stays unset and is not read.
    if (cchCount >= 0)
        CopyText(szLine, sizeof szLine, pchLine, static_cast<std::size_t>(cchCount));
    // No file can hold more records than it has room for; a count beyond that is refused
    // before anything is allocated for it.
    const unsigned long long ullLimit = cchText / CCH_RECORD_MIN + 1;
    // A file of 3000 bytes gives a limit of 3000 / 15 + 1 = 201 records. An empty file or an
    // unreadable first line counts as 0.
    const unsigned long long ullCount = cchCount >= 0 ? ReadCount(szLine, ullLimit) : 0;
    if (ullCount == 0) {
        CloseLoaded(pchText, cchText, szName);
        ShowTrackError(hwnd, "ReadPData: No record count in %s, line %ld.", szName, 1);
        return 0;
    }
    float *pafL = nullptr, *pafC = nullptr, *pafO = nullptr, *pafH = nullptr, *pafW = nullptr;
    LONG* palV = nullptr;
    if (ullCount > ullLimit || ullCount > 0x7FFFFFFFull ||
        !MemAllocQuote(&pafL, &pafC, &pafO, &pafH, &pafW, &palV, static_cast<LONG>(ullCount))) {
        // MemAllocQuote writes its own diagnostic, so one is written here only when the count was
        // refused before that call.
        if (ullCount > ullLimit || ullCount > 0x7FFFFFFFull)
            std::printf("DosAllocMem error: return code = %ld\n",
                        static_cast<long>(ERROR_NOT_ENOUGH_MEMORY));
        CloseLoaded(pchText, cchText, szName);
        ShowNoMemory(hwnd);
        return 0;
    }

    const LONG lCount = static_cast<LONG>(ullCount);
    char* pachDates = AllocDayDates(ullCount);
    if (!pachDates) {
        CloseLoaded(pchText, cchText, szName);
        FreeLoadBlocks(pafL, palV, nullptr);
        ShowNoMemory(hwnd);
        return 0;
    }
    // Each record overwrites day, so after the loop it holds the newest one; first keeps a copy of
    // the oldest.
    DAYVALUES day{}, first{};
    float fMaxL = 0, fMinL = 0, fMaxC = 0, fMaxO = 0, fMaxH = 0, fMinW = 0;
    LONG lMaxV = 0;
    LONG lDays = 0;
    bool isAnyDateCut = false;
    unsigned long long cbReleased = 0;
    // The smaller of count and contents wins: a count of 5 over three records loads three, and a
    // count of 3 over five records loads the first three.
    for (; lDays < lCount; ++lDays) {
        const int cchLine = NextQuoteLine(&text, &pchLine);
        if (cchLine == QLINE_END)
            break;
        // Only a window of a large file stays in memory beside the arrays filled from it.
        if (text.cbAt - cbReleased > CB_READ_WINDOW) {
            // The last CB_LINE bytes are held back because the line just returned, at most 255
            // bytes long, has still to be split. The subtraction can't wrap, as cbAt is beyond 4
            // MB here.
            DosReleaseMappedPages(pchText, text.cbAt - CB_LINE);
            cbReleased = text.cbAt;
        }
        if (cchLine == QLINE_DAMAGED || cchLine == QLINE_TOOLONG) {
            CloseLoaded(pchText, cchText, szName);
            FreeLoadBlocks(pafL, palV, pachDates);
            ShowTrackError(hwnd,
                           cchLine == QLINE_DAMAGED
                               ? "ReadPData: A record of %s holds a zero byte, line %ld."
                               : "ReadPData: A line of %s is longer than any record, line %ld.",
                           szName, static_cast<long>(lDays) + 2);
            return 0;
        }
        // From here cchLine is a real length of at least 1, so the cast below can't turn a QLINE_
        // value into a huge size.
        bool isDateCut = false;
        if (!SplitDay(pchLine, static_cast<std::size_t>(cchLine), &day, &isDateCut)) {
            CloseLoaded(pchText, cchText, szName);
            FreeLoadBlocks(pafL, palV, pachDates);
            ShowTrackError(hwnd, "ReadPData: A record of %s has fewer than 8 fields, line %ld.",
                           szName, static_cast<long>(lDays) + 2);
            return 0;
        }
        pafL[lDays] = day.fLast;
        pafC[lDays] = day.fChangeBid;
        pafO[lDays] = day.fOpenAsked;
        pafH[lDays] = day.fHigh;
        pafW[lDays] = day.fLow;
        palV[lDays] = day.lVolume;
        // Day 3 starts at byte 33. A ten-character date fits whole with its zero, while one of
        // eleven or more is shortened here and noted in isAnyDateCut.
        CopyText(pachDates + static_cast<std::size_t>(lDays) * CB_DAYDATE, CB_DAYDATE, day.szDate);
        isAnyDateCut = isAnyDateCut || isDateCut;
        // The first record seeds the extremes. Starting from 0 instead, last prices of 12, 9 and
        // 15 would give a minimum of 0, not 9.
        if (lDays == 0) {
            first = day;
            fMaxL = fMinL = day.fLast;
            fMaxC = day.fChangeBid;
            fMaxO = day.fOpenAsked;
            fMaxH = day.fHigh;
            fMinW = day.fLow;
            lMaxV = day.lVolume;
            continue;
        }
        if (day.fLast > fMaxL)
            fMaxL = day.fLast;
        if (day.fLast < fMinL)
            fMinL = day.fLast;
        if (day.fChangeBid > fMaxC)
            fMaxC = day.fChangeBid;
        if (day.fOpenAsked > fMaxO)
            fMaxO = day.fOpenAsked;
        if (day.fHigh > fMaxH)
            fMaxH = day.fHigh;
        if (day.fLow < fMinW)
            fMinW = day.fLow;
        if (day.lVolume > lMaxV)
            lMaxV = day.lVolume;
    }
    // Every value has been copied out by now, so the mapping and the lock can go before the
    // results are handed over.
    CloseLoaded(pchText, cchText, szName);
    if (lDays == 0) {
        FreeLoadBlocks(pafL, palV, pachDates);
        ShowTrackError(hwnd, "ReadPData: No record in %s, line %ld.", szName, 2);
        return 0;
    }

    *plNumOfLines = lDays;
    *ppafLast = pafL;
    *ppafChangeBid = pafC;
    *ppafOpenAsked = pafO;
    *ppafHigh = pafH;
    *ppafLow = pafW;
    *ppalVolumn = palV;
    *pfMaxLast = fMaxL;
    *pfMinLast = fMinL;
    *pfMaxChangeBid = fMaxC;
    *pfMaxOpenAsked = fMaxO;
    *pfMaxHigh = fMaxH;
    *pfMinLow = fMinW;
    *plMaxVolumn = lMaxV;
    *ppachDayDate = pachDates;
    fDayDateCut = isAnyDateCut;
    std::strcpy(pszFirstDate, first.szDate);
    std::strcpy(pszFirstTime, first.szTime);
    // The newest record's fields; a one-day track keeps its last date as it was.
    if (lDays > 1) {
        std::strcpy(pszLastDate, day.szDate);
        std::strcpy(pszLastTime, day.szTime);
    }
    return 1;
}

int XDayAvg(HWND hwnd, LONG lDays, const float* pafLastPrices, float** ppafXDayAvg) {
    PVOID pv = nullptr;
    // The upper bound keeps the byte count in 32 bits: 0x3FFFFFFF floats take 0xFFFFFFFC bytes.
    const APIRET rc = lDays > 0 && lDays <= 0x3FFFFFFF
                          ? DosAllocMem(&pv, static_cast<ULONG>(lDays) * sizeof(float),
                                        PAG_COMMIT | PAG_READ | PAG_WRITE)
                          : ERROR_INVALID_PARAMETER;
    if (rc != NO_ERROR) {
        std::printf("DosAllocMem error: return code = %ld\n", static_cast<long>(rc));
        return 0;
    }
    // One copy of period serves the check, the sums and lXDayAvgPeriod, so all three agree even if
    // the menu changes it meanwhile.
    const LONG lPeriod = period;
    // A period of 21 passes with 26 days and fails with 25. At least five means are therefore
    // computed below.
    if (lPeriod < 1 || lDays - lPeriod < 5) {
        FreeBlock(pv, nullptr);
        ShowQuoteBox(hwnd,
                     "You need moving_avg + 5 more days data to see the chart, or select a "
                     "shorter moving average.",
                     "X Day Average", MB_ERROR);
        return 0;
    }
    float* pafAvg = static_cast<float*>(pv);
    // Each mean adds its days in date order, as one day after the other would; a block of
    // means at a time adds the same day offset to all of them, which the processor does in
    // wide steps while the block stays in its cache.
    constexpr LONG CBLOCK = 2048;
    // With 30 days and a period of 21 there are 9 means, the last over days 8 to 28. The block has
    // room for lDays floats, but those from lMeans on are not written.
    const LONG lMeans = lDays - lPeriod;
    // 5000 means are done as 0 to 2047, 2048 to 4095 and 4096 to 4999.
    for (LONG lFirst = 0; lFirst < lMeans; lFirst += CBLOCK) {
        const LONG lEnd = lMeans - lFirst < CBLOCK ? lMeans : lFirst + CBLOCK;
        float* const pafSum = pafAvg + lFirst;
        const LONG cInBlock = lEnd - lFirst;
        for (LONG i = 0; i < cInBlock; ++i)
            pafSum[i] = 0.0f;
        // For prices 10, 11, 12, 13, 14 and a period of 3, the first two sums go 10 and 11, then
        // 21 and 23, then 33 and 36, which gives means of 11 and 12. The highest day read is lDays
        // - 2, so the prices are not overrun.
        for (LONG j = 0; j < lPeriod; ++j) {
            const float* const pafDay = pafLastPrices + lFirst + j;
            for (LONG i = 0; i < cInBlock; ++i)
                pafSum[i] += pafDay[i];
        }
        for (LONG i = 0; i < cInBlock; ++i)
            pafSum[i] /= static_cast<float>(lPeriod);
    }
    // The old average is released only once the new one is complete, so each failure above leaves
    // the caller a usable block.
    if (*ppafXDayAvg)
        FreeBlock(*ppafXDayAvg, "pafXDayAvg");
    *ppafXDayAvg = pafAvg;
    // Readers size the average by this, not by `period`, which the user may change meanwhile.
    lXDayAvgPeriod = lPeriod;
    return 1;
}
