// Text capture import: capture sections opened by "PRODIGY (R)" header lines, one quote line
// of the symbol taken from each, later lines of the symbol reported as duplicates.
#include "text_import.h"

#include "box_limit.h"
#include "pmwin.h"
#include "quote_text.h"
#include "track_append.h"
#include "track_file.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* HEADER_MARK = "PRODIGY (R)";
// Leaves out the terminator, so the comparison matches a line that goes on after the mark.
constexpr std::size_t CCH_HEADER_MARK = 11;

// A usable header moves to seeking_quote, the first quote written moves to after_quote, and a
// header without a date or time goes back to none, where lines are ignored.
enum class Section { none, seeking_quote, after_quote };

// Copies cch characters that start at offset iStart of a line of cchLine characters, keeping
// to the line: characters before its start or after its end are not there to copy.
void CopyLinePart(const char* pszLine, long cchLine, long iStart, long cch, char* pszOut,
                  std::size_t cbOut) {
    // A part that begins before the line is shortened, not shifted: start -1 with length 2 gives
    // the range 0 to 1, so "3/15/1993" yields month "3".
    long iFrom = iStart < 0 ? 0 : iStart;
    long iTo = iStart + cch > cchLine ? cchLine : iStart + cch;
    // Keeps the length from going negative before it is cast to an unsigned size, as when the
    // start lies past the line's end.
    if (iTo < iFrom)
        iTo = iFrom;
    pszOut[0] = '\0';
    if (iFrom < cchLine)
        CopyText(pszOut, cbOut, pszLine + iFrom, static_cast<std::size_t>(iTo - iFrom));
}

// Formats without a number may omit l; printf functions ignore surplus arguments. Text beyond the
// buffer is cut.
std::string Format(const char* pszFormat, const char* pszText, long l = 0) {
    char szText[4 * CB_LINE + 128];
    std::snprintf(szText, sizeof szText, pszFormat, pszText, l);
    return szText;
}

} // namespace

int GetDateTime(const char* pszLine, char* pszMonth, char* pszDay, char* pszYear, char* pszHour,
                char* pszMinute) {
    const long cchLine = static_cast<long>(std::strlen(pszLine));
    // Emptied first so that a header lacking a part does not keep the previous header's value.
    pszMonth[0] = pszDay[0] = pszYear[0] = pszHour[0] = pszMinute[0] = '\0';
    // Offsets are counted from the first slash and the first colon. In "05/17/1993 14:30" the
    // slash is at 2, giving month 0-1, day 3-4 and year 6-9; the colon at 13 gives hour 11-12 and
    // minute 14-15.
    if (const char* pchSlash = std::strchr(pszLine, '/')) {
        const long i = static_cast<long>(pchSlash - pszLine);
        CopyLinePart(pszLine, cchLine, i - 2, 2, pszMonth, CB_MONTH);
        CopyLinePart(pszLine, cchLine, i + 1, 2, pszDay, CB_DAY);
        CopyLinePart(pszLine, cchLine, i + 4, 4, pszYear, CB_YEAR);
    }
    if (const char* pchColon = std::strchr(pszLine, ':')) {
        const long i = static_cast<long>(pchColon - pszLine);
        CopyLinePart(pszLine, cchLine, i - 2, 2, pszHour, CB_HOUR);
        CopyLinePart(pszLine, cchLine, i + 1, 2, pszMinute, CB_MINUTE);
    }
    return 1;
}

int GetQuotes(HWND hwnd, const char* pszFileName, const char* pszSymbol) {
    char szTrackName[CB_FILENAME];
    if (!MakeTrackFileName(hwnd, pszSymbol, TRACK_EXT, szTrackName))
        return 0;
    std::FILE* pfCapture = OpenProgramFile(pszFileName, "r");
    if (!pfCapture) {
        ShowQuoteBox(hwnd, Format("GetQuotes: Can't find %s to open!", pszFileName).c_str(),
                     "Open file error", MB_ERROR);
        return 0;
    }
    TRACKAPPEND track;
    // Opened after the capture, because this call creates a missing track file; a wrong capture
    // name thus leaves no empty one behind.
    if (!OpenTrackAppend(hwnd, "GetQuotes", szTrackName, &track)) {
        std::fclose(pfCapture);
        return 0;
    }
    std::FILE* pfTrack = track.pf;
    char szShownPath[4 * CB_LINE];
    ShowableText(pszFileName, szShownPath, sizeof szShownPath);
    BOXLIMIT duplicates{hwnd, nullptr, MB_WARNING, "Duplicate Quote", 0};

    const std::size_t cchSymbol = std::strlen(pszSymbol);
    char szLine[CB_LINE];
    char szMonth[CB_MONTH], szDay[CB_DAY], szYear[CB_YEAR], szHour[CB_HOUR], szMinute[CB_MINUTE];
    Section section = Section::none;
    long lLine = 0;
    int rc = 1;
    int cchLine;
    while (rc && (cchLine = ReadQuoteLine(pfCapture, szLine)) != QLINE_END) {
        // Counts passed-over lines too, so reported numbers match the capture. A read that fails
        // as the fifth prints 4, the last line that was read.
        ++lLine;
        if (cchLine == QLINE_ERROR) {
            std::printf("GetQuotes: Can't read %s on after line %ld.\n", szShownPath, lLine - 1);
            rc = 0;
            break;
        }
        // A damaged line ends the import only when it starts with the symbol while a quote is
        // still sought, since that quote would be lost; elsewhere it is skipped.
        if (cchLine == QLINE_DAMAGED) {
            // A zero byte cuts the line for every text routine; the rest of it is unknown.
            if (section == Section::seeking_quote &&
                std::strncmp(szLine, pszSymbol, cchSymbol) == 0) {
                std::printf("GetQuotes: Line %ld holds a zero byte.\n", lLine);
                std::printf("Error: GetDayData...\n");
                rc = 0;
                break;
            }
            std::printf("GetQuotes: Line %ld holds a zero byte; it is passed over.\n", lLine);
            continue;
        }
        if (cchLine == QLINE_TOOLONG) {
            std::printf("GetQuotes: Line %ld is longer than any quote line; it is passed over.\n",
                        lLine);
            continue;
        }
        // Tested ahead of the symbol, so a new header starts a new section even if the last one
        // gave no quote.
        if (std::strncmp(szLine, HEADER_MARK, CCH_HEADER_MARK) == 0) {
            GetDateTime(szLine, szMonth, szDay, szYear, szHour, szMinute);
            section = Section::seeking_quote;
            if (!std::strchr(szLine, '/') || !std::strchr(szLine, ':')) {
                // Without a date and a time the section's quote has no day to belong to.
                std::printf("GetQuotes: No date or time in the header at line %ld.\n", lLine);
                section = Section::none;
            }
            continue;
        }
        if (section == Section::none)
            continue;
        // Matters only until the section's quote is taken; after that the words are ignored.
        if (section == Section::seeking_quote && std::strstr(szLine, "Close Price")) {
            ShowQuoteBox(hwnd, "Use 'Current Price' please.", "Collect data", MB_ERROR);
            rc = 0;
            break;
        }
        if (std::strncmp(szLine, pszSymbol, cchSymbol) != 0)
            continue;
        // A duplicate is reported but neither written nor counted as a failure, so the first quote
        // of a section wins.
        if (section == Section::after_quote) {
            ShowLimitedBox(
                &duplicates,
                Format("Duplicate Quote at File: %s, Line: %ld", szShownPath, lLine).c_str());
            continue;
        }
        float fLast = 0, fChangeBid = 0, fOpenAsked = 0, fHigh = 0, fLow = 0;
        LONG lVolume = 0;
        char szDate[CB_LINE], szTime[CB_LINE], szRecord[CB_LINE];
        std::snprintf(szDate, sizeof szDate, "%s/%s/%s", szMonth, szDay, szYear);
        std::snprintf(szTime, sizeof szTime, "%s:%s", szHour, szMinute);
        // The order matters: the record is formatted only after GetDayData has filled all six
        // values. Either failure ends the import.
        if (!GetDayData(hwnd, szLine, pszSymbol, &fLast, &fChangeBid, &fOpenAsked, &fHigh, &fLow,
                        &lVolume) ||
            !FormatQuoteRecord(szRecord, szDate, szTime, fLast, fChangeBid, fOpenAsked, fHigh, fLow,
                               lVolume)) {
            std::printf("Error: GetDayData...\n");
            rc = 0;
            break;
        }
        // The result is not tested here because a write error stays set on the stream, where
        // CloseTrackAppend looks for it.
        std::fputs(szRecord, pfTrack);
        section = Section::after_quote;
    }
    std::fclose(pfCapture);
    EndLimitedBoxes(&duplicates);
    // Also reached when parsing failed, so records of earlier sections are kept and the lock is
    // released. A failed close overrides rc with 0.
    if (!CloseTrackAppend(hwnd, &track))
        return 0;
    return rc;
}
