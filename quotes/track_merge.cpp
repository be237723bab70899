#include "track_merge.h"

#include "box_limit.h"
#include "doscalls.h"
#include "dosfilelock.h"
#include "merge_table.h"
#include "pmwin.h"
#include "quote_text.h"
#include "track_file.h"
#include "track_lock.h"

#include <cstdint>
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

// The number of the usual date of a usual record line of cch bytes: the date "MM/DD/YYYY"
// first, then a time of at most 11 characters, eight fields in all as HasTokens counts them.
// Returns 0 for any other line, which the line buffer's way reads.
int ReadUsualRecord(const char* pch, unsigned cch, ULONG* pulDay) {
    if (cch < 12 || pch[10] != ',' || !UsualDateDay(pch, 10, pulDay))
        return 0;
    const char* const pchEnd = pch + cch;
    const char* p = pch + 11;
    while (p < pchEnd && *p == ',')
        ++p;
    const char* const pchTime = p;
    while (p < pchEnd && *p != ',')
        ++p;
    if (p == pchTime || p - pchTime >= CB_NODE_TIME)
        return 0;
    int cFields = 2;
    bool isInField = false;
    for (; p < pchEnd; ++p) {
        const bool isComma = *p == ',';
        cFields += !isComma && !isInField;
        isInField = !isComma;
    }
    return cFields >= CFIELDS;
}

// Reads every record of the mapped track file into the table, in file order, reporting and
// dropping the ones that cannot be placed, exactly as GetANode and InsertNode would, and the
// ones the loader could not take (fewer than eight fields, a zero byte). The usual record (a
// usual date, a time of at most 11 characters, eight fields) is taken on a short way; any
// other goes the whole way of the line buffer. Returns 0 when memory ran out.
int ReadMergeRecords(const char* pchText, unsigned long long cchText, MERGETABLE* pTable) {
    DROPBOXES boxes;
    pTable->pchText = pchText;
    // Room for records of the usual length at once, so that the lists are not copied as they
    // grow (pages of room never used are never touched).
    if (!ReserveMergeRecords(pTable, cchText / 48 + 16))
        return 0;
    QUOTETEXT text;
    OpenQuoteText(&text, pchText, cchText);
    const char* pch = nullptr;
    int cchLine = NextQuoteLine(&text, &pch);
    if (cchLine >= 0 && !std::memchr(pch, '/', static_cast<std::size_t>(cchLine)))
        cchLine = NextQuoteLine(&text, &pch);
    int isOk = 1;
    for (; cchLine != QLINE_END && isOk; cchLine = NextQuoteLine(&text, &pch)) {
        char szLine[CB_LINE];
        if (cchLine == QLINE_DAMAGED || cchLine == QLINE_TOOLONG) {
            // A damaged piece is shown up to its zero byte, a long line by its first
            // characters.
            CopyText(szLine, sizeof szLine, pch,
                     cchLine == QLINE_DAMAGED ? std::strlen(pch) : CB_LINE - 1);
            ShowWrongRecord(&boxes, szLine);
            continue;
        }
        const auto cch = static_cast<unsigned>(cchLine);
        const std::uint64_t ullOffset = static_cast<std::uint64_t>(pch - pchText);
        ULONG ulDay = 0;
        if (ReadUsualRecord(pch, cch, &ulDay)) {
            isOk = AddUsualRecord(pTable, ullOffset, cch, ulDay);
            continue;
        }
        CopyText(szLine, sizeof szLine, pch, cch);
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
        isOk = AddKeyedRecord(pTable, ullOffset, cch, szKey);
    }
    EndLimitedBoxes(&boxes.wrongRecord);
    EndLimitedBoxes(&boxes.wrongDate);
    return isOk;
}

// Writes the merged file to pszTemp in large blocks; 1 when every byte reached the file and it
// was closed. A file it could not complete is removed.
int WriteMerged(const char* pszTemp, const MERGETABLE& table, std::uint64_t ullCount) {
    std::FILE* pf = std::fopen(pszTemp, "w");
    if (!pf)
        return 0;
    constexpr std::size_t CB_BLOCK = 1u << 20;
    std::string block;
    block.reserve(CB_BLOCK + CB_LINE + 32);
    block += std::to_string(static_cast<long>(ullCount));
    block += '\n';
    bool isOk = true;
    for (std::uint64_t i = 0; i < ullCount && isOk; ++i) {
        unsigned cch = 0;
        const char* pch = SurvivorText(table, i, &cch);
        block.append(pch, cch);
        if (cch == 0 || pch[cch - 1] != '\n')
            block += '\n';
        if (block.size() >= CB_BLOCK) {
            isOk = std::fwrite(block.data(), 1, block.size(), pf) == block.size();
            block.clear();
        }
    }
    isOk = isOk && std::fwrite(block.data(), 1, block.size(), pf) == block.size();
    isOk = std::fflush(pf) == 0 && !std::ferror(pf) && isOk;
    if (std::fclose(pf) == 0 && isOk)
        return 1;
    std::remove(pszTemp);
    return 0;
}

// The merge proper, with the track file locked.
int MergeLocked(HWND hwnd, const char* pszSymbol, const char* pszName) {
    const HFILELOCK hLock = TrackLockHandle(pszName);
    const char* pchText = nullptr;
    unsigned long long cchText = 0;
    if (DosMapLockedFile(hLock, &pchText, &cchText) != NO_ERROR) {
        // A file that cannot be read to its end is not rewritten from the part that could.
        ShowCantOpen(hwnd, pszName);
        return 0;
    }
    MERGETABLE table;
    const int isRead = ReadMergeRecords(pchText, cchText, &table);
    const std::uint64_t ullCount = isRead && OrderMergeTable(&table) ? KeepSurvivors(&table) : 0;
    if (!isRead || (ullCount == 0 && MergeRecordCount(table) != 0)) {
        DosUnmapFile(pchText, cchText);
        ShowCantOpen(hwnd, pszName);
        return 0;
    }

    if (ullCount == 0) {
        DosUnmapFile(pchText, cchText);
        ShowQuoteBox(hwnd, "No Record has been found! Verify your symbol, and try again.",
                     "QuotaraChart", MB_WARNING);
        if (DosDelete(pszName) != NO_ERROR)
            std::printf("SortQuote: Could not delete file(%s).\n", pszName);
        return 0;
    }

    char szTemp[4096];
    const bool is_created = DosCreateReplacement(hLock, szTemp, sizeof szTemp) == NO_ERROR;
    const int is_written = is_created && WriteMerged(szTemp, table, ullCount);
    DosUnmapFile(pchText, cchText);
    const bool is_replaced = is_written && DosReplaceLockedFile(hLock, szTemp) == NO_ERROR;
    if (is_created && !is_replaced)
        std::remove(szTemp);
    if (!is_replaced) {
        ShowCantOpen(hwnd, pszName);
        return 0;
    }

    char szText[CB_FILENAME + 64];
    std::snprintf(szText, sizeof szText, "Total %ld records for %s.", static_cast<long>(ullCount),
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
    if (rcLock != NO_ERROR) {
        ShowCantOpen(hwnd, szName);
        return 0;
    }
    const int rc = MergeLocked(hwnd, pszSymbol, szName);
    UnlockTrack(szName);
    return rc;
}
