#include "track_merge.h"

#include "box_limit.h"
#include "doscalls.h"
#include "merge_table.h"
#include "pmwin.h"
#include "quote_text.h"
#include "track_file.h"
#include "track_lock.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace {

constexpr int CFIELDS = 8;

void ShowCantOpen(HWND hwnd, const char* pszName) {
    char szText[CB_FILENAME + 64];
    std::snprintf(szText, sizeof szText, "SortQuote: Can't find %s to open!", pszName);
    ShowQuoteBox(hwnd, szText, "Open file error", MB_ERROR);
}

// The boxes of one merge's dropped lines, at most a few of each kind.
struct DROPBOXES {
    BOXLIMIT wrongRecord{HWND_DESKTOP, "InsertNode", MB_ERROR, "Error: Wrong record format", 0};
    BOXLIMIT wrongDate{HWND_DESKTOP, "InsertNode", MB_ERROR, "Error: Wrong date format", 0};
};

// A line that cannot be a record (too few fields, fields too long for a node, a zero byte, a
// line longer than any record, of which the start is shown).
void ShowWrongRecord(DROPBOXES* pBoxes, const char* pszLine) {
    char szLine[CB_LINE];
    CopyText(szLine, sizeof szLine, pszLine, std::strcspn(pszLine, "\r\n"));
    char szShown[4 * CB_LINE];
    ShowableText(szLine, szShown, sizeof szShown);
    char szText[4 * CB_LINE + 64];
    std::snprintf(szText, sizeof szText, "Error: Wrong record format - %s.", szShown);
    ShowLimitedBox(&pBoxes->wrongRecord, szText);
}

void ShowWrongDateLimited(DROPBOXES* pBoxes, const char* pszDate) {
    char szShown[4 * CB_NODE_DATE];
    ShowableText(pszDate, szShown, sizeof szShown);
    char szText[4 * CB_NODE_DATE + 64];
    std::snprintf(szText, sizeof szText, "Error: Wrong date format - %s.", szShown);
    ShowLimitedBox(&pBoxes->wrongDate, szText);
}

// Reads every record of the open track file into the table, in file order, reporting and
// dropping the ones that cannot be placed, exactly as GetANode and InsertNode would, and the
// ones the loader could not take (fewer than eight fields, a zero byte). Returns 0 when the
// file could not be read to its end.
int ReadMergeRecords(std::FILE* pf, MERGETABLE* pTable) {
    DROPBOXES boxes;
    char szLine[CB_LINE];
    int cchLine = ReadQuoteLine(pf, szLine);
    if (cchLine >= 0 && !std::strchr(szLine, '/'))
        cchLine = ReadQuoteLine(pf, szLine);
    for (; cchLine != QLINE_END && cchLine != QLINE_ERROR; cchLine = ReadQuoteLine(pf, szLine)) {
        if (cchLine == QLINE_DAMAGED || cchLine == QLINE_TOOLONG) {
            ShowWrongRecord(&boxes, szLine);
            continue;
        }
        if (IsBlankText(szLine))
            continue;
        char szDate[CB_NODE_DATE], szTime[CB_NODE_TIME], szKey[CB_SORTKEY];
        if (!SplitRecordKey(szLine, szDate, szTime) || !HasTokens(szLine, ',', CFIELDS)) {
            ShowWrongRecord(&boxes, szLine);
            continue;
        }
        if (!FixDate(szDate, szKey)) {
            ShowWrongDateLimited(&boxes, szDate);
            continue;
        }
        AddMergeRecord(pTable, szKey, szTime, szLine, static_cast<ULONG>(cchLine));
    }
    EndLimitedBoxes(&boxes.wrongRecord);
    EndLimitedBoxes(&boxes.wrongDate);
    return cchLine != QLINE_ERROR;
}

// The index of the record that survives for the date of entries [i, end): the greatest time
// text, the first of equal times. Moves i past the date.
ULONG PickSurvivor(const MERGETABLE& table, ULONG* pi) {
    const MERGEENTRY* pa = table.paEntry;
    ULONG iBest = *pi;
    ULONG i = *pi + 1;
    for (; i < table.ulCount && IsSameKey(pa[i], pa[iBest]); ++i) {
        if (std::memcmp(pa[iBest].achTime, pa[i].achTime, CB_NODE_TIME) < 0)
            iBest = i;
    }
    *pi = i;
    return iBest;
}

LONG CountDates(const MERGETABLE& table) {
    LONG lCount = 0;
    for (ULONG i = 0; i < table.ulCount;) {
        PickSurvivor(table, &i);
        ++lCount;
    }
    return lCount;
}

// Writes the merged file to pszTemp; 1 when every byte reached the file and it was closed.
// A file it could not complete is removed.
int WriteMerged(const char* pszTemp, const MERGETABLE& table, LONG lCount) {
    std::FILE* pf = std::fopen(pszTemp, "w");
    if (!pf)
        return 0;
    std::fprintf(pf, "%ld\n", static_cast<long>(lCount));
    for (ULONG i = 0; i < table.ulCount;) {
        const MERGEENTRY& entry = table.paEntry[PickSurvivor(table, &i)];
        std::fwrite(entry.pchRecord, 1, entry.cchRecord, pf);
        if (entry.cchRecord == 0 || entry.pchRecord[entry.cchRecord - 1] != '\n')
            std::fputc('\n', pf);
    }
    const bool is_ok = std::fflush(pf) == 0 && !std::ferror(pf);
    if (std::fclose(pf) == 0 && is_ok)
        return 1;
    std::remove(pszTemp);
    return 0;
}

// The merge proper, with the track file locked and open for reading.
int MergeLocked(HWND hwnd, const char* pszSymbol, const char* pszName, std::FILE* pf) {
    MERGETABLE table;
    const int is_read = ReadMergeRecords(pf, &table);
    std::fclose(pf);
    if (!is_read) {
        // A file that cannot be read to its end is not rewritten from the part that could.
        FreeMergeTable(&table);
        ShowCantOpen(hwnd, pszName);
        return 0;
    }

    if (table.ulCount == 0) {
        FreeMergeTable(&table);
        ShowQuoteBox(hwnd, "No Record has been found! Verify your symbol, and try again.",
                     "QuotaraChart", MB_WARNING);
        if (DosDelete(pszName) != NO_ERROR)
            std::printf("SortQuote: Could not delete file(%s).\n", pszName);
        return 0;
    }

    OrderMergeTable(&table);
    const LONG lCount = CountDates(table);
    const HFILELOCK hLock = TrackLockHandle(pszName);
    char szTemp[4096];
    const bool is_created = DosCreateReplacement(hLock, szTemp, sizeof szTemp) == NO_ERROR;
    const int is_written = is_created && WriteMerged(szTemp, table, lCount);
    FreeMergeTable(&table);
    const bool is_replaced = is_written && DosReplaceLockedFile(hLock, szTemp) == NO_ERROR;
    if (is_created && !is_replaced)
        std::remove(szTemp);
    if (!is_replaced) {
        ShowCantOpen(hwnd, pszName);
        return 0;
    }

    char szText[CB_FILENAME + 64];
    std::snprintf(szText, sizeof szText, "Total %ld records for %s.", static_cast<long>(lCount),
                  pszSymbol);
    ShowQuoteBox(hwnd, szText, "QuotaraChart", MB_INFORMATION);
    return 1;
}

} // namespace

int SortQuote(HWND hwnd, const char* pszSymbol, const char* pszExt) {
    char szName[CB_FILENAME];
    if (!MakeTrackFileName(hwnd, pszSymbol, pszExt, szName))
        return 0;
    // The lock is held from the first read to the rename, so no import can append between
    // them and no other merge can rewrite the file at the same time.
    const APIRET rcLock = LockTrack(szName, FLK_EXCLUSIVE);
    if (rcLock == ERROR_TIMEOUT) {
        ShowTrackBusy(hwnd, "SortQuote", szName);
        return 0;
    }
    std::FILE* pf = rcLock == NO_ERROR ? OpenProgramFile(szName, "r") : nullptr;
    if (!pf) {
        if (rcLock == NO_ERROR)
            UnlockTrack(szName);
        ShowCantOpen(hwnd, szName);
        return 0;
    }
    const int rc = MergeLocked(hwnd, pszSymbol, szName, pf);
    UnlockTrack(szName);
    return rc;
}
