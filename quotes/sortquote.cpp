#include "sortquote.h"

#include "doscalls.h"
#include "mergetable.h"
#include "paths.h"
#include "pmwin.h"
#include "qtext.h"
#include "trackfile.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace {

void ShowCantOpen(HWND hwnd, const char* pszName) {
    char szText[CB_FILENAME + 64];
    std::snprintf(szText, sizeof szText, "SortQuote: Can't find %s to open!", pszName);
    ShowQuoteBox(hwnd, szText, "Open file error", MB_ERROR);
}

// A line that cannot be a record at all (no time field, or fields too long for a node).
void ShowWrongRecord(const char* pszLine) {
    char szLine[CB_LINE];
    CopyText(szLine, sizeof szLine, pszLine, std::strcspn(pszLine, "\r\n"));
    char szText[CB_LINE + 64];
    std::snprintf(szText, sizeof szText, "Error: Wrong record format - %s.", szLine);
    ShowQuoteBox(HWND_DESKTOP, szText, "InsertNode", MB_ERROR);
}

// Reads every record of the open track file into the table, in file order, reporting and
// dropping the ones that cannot be placed, exactly as GetANode and InsertNode would.
void ReadMergeRecords(std::FILE* pf, MERGETABLE* pTable) {
    char szLine[CB_LINE];
    int cchLine = ReadQuoteLine(pf, szLine);
    if (cchLine >= 0 && !std::strchr(szLine, '/'))
        cchLine = ReadQuoteLine(pf, szLine);
    for (; cchLine >= 0; cchLine = ReadQuoteLine(pf, szLine)) {
        if (IsBlankText(szLine))
            continue;
        char szDate[CB_NODE_DATE], szTime[CB_NODE_TIME], szKey[CB_SORTKEY];
        if (!SplitRecordKey(szLine, szDate, szTime)) {
            ShowWrongRecord(szLine);
            continue;
        }
        if (!FixDate(szDate, szKey)) {
            ShowWrongDate(szDate);
            continue;
        }
        AddMergeRecord(pTable, szKey, szTime, szLine, static_cast<ULONG>(cchLine));
    }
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
// A file it could not complete is removed; a name it could not create is left alone.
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

} // namespace

int SortQuote(HWND hwnd, const char* pszSymbol, const char* pszExt) {
    char szName[CB_FILENAME];
    if (!MakeTrackFileName(hwnd, pszSymbol, pszExt, szName))
        return 0;
    const std::string host = platform::resolve_path(szName);
    std::FILE* pf = host.empty() ? nullptr : std::fopen(host.c_str(), "r");
    if (!pf) {
        ShowCantOpen(hwnd, szName);
        return 0;
    }
    MERGETABLE table;
    ReadMergeRecords(pf, &table);
    std::fclose(pf);

    if (table.ulCount == 0) {
        FreeMergeTable(&table);
        ShowQuoteBox(hwnd, "No Record has been found! Verify your symbol, and try again.",
                     "QuotaraChart", MB_WARNING);
        if (DosDelete(szName) != NO_ERROR)
            std::printf("SortQuote: Could not delete file(%s).\n", szName);
        return 0;
    }

    OrderMergeTable(&table);
    const LONG lCount = CountDates(table);
    const std::string temp = host + ".tmp";
    const int is_written = WriteMerged(temp.c_str(), table, lCount);
    FreeMergeTable(&table);
    const bool is_replaced = is_written && DosReplaceFile(temp.c_str(), host.c_str()) == NO_ERROR;
    if (is_written && !is_replaced)
        std::remove(temp.c_str());
    if (!is_replaced) {
        ShowCantOpen(hwnd, szName);
        return 0;
    }

    char szText[CB_FILENAME + 64];
    std::snprintf(szText, sizeof szText, "Total %ld records for %s.", static_cast<long>(lCount),
                  pszSymbol);
    ShowQuoteBox(hwnd, szText, "QuotaraChart", MB_INFORMATION);
    return 1;
}
