#include "delimited_import.h"

#include "pmwin.h"
#include "quote_text.h"
#include "track_append.h"
#include "track_data.h"
#include "track_file.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int CFIELDS = 8;

std::string Format(const char* pszFormat, const char* pszText) {
    char szText[2 * CB_LINE + 64];
    std::snprintf(szText, sizeof szText, pszFormat, pszText);
    return szText;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The record's date from the capture's date field: characters 2 to 7 (month, "/", day, "/")
// and the century of the two-digit year in characters 8 and 9.
void MakeRecordDate(TEXTSPAN span, char* pszDate) {
    char szField[CB_LINE];
    CopyText(szField, sizeof szField, span.pch, span.cch);
    const std::size_t cch = std::strlen(szField);
    char szMonthDay[7] = "";
    if (cch > 1)
        CopyText(szMonthDay, sizeof szMonthDay, szField + 1, cch - 1);
    char szYear[3] = "";
    if (cch > 7)
        CopyText(szYear, sizeof szYear, szField + 7, cch - 7);
    // Captures name the year by two digits; the years before 50 belong to this century.
    const bool is_2000s = IsDigit(szYear[0]) && IsDigit(szYear[1]) && szYear[0] < '5';
    std::snprintf(pszDate, CB_DATE, "%s%s%s", szMonthDay, is_2000s ? "20" : "19", szYear);
}

} // namespace

int GetPDelimitedData(HWND /*hwnd*/, const char* pszLine, const char* /*pszSymbol*/, float* pfLast,
                      float* pfChangeBid, float* pfOpenAsked, float* pfHigh, float* pfLow,
                      LONG* plVolume, char* pszDate) {
    // Split a copy, so the capture's own line stays as it was read.
    char szCopy[CB_LINE];
    CopyText(szCopy, sizeof szCopy, pszLine);
    TEXTSPAN aField[CFIELDS];
    const char* p = szCopy;
    for (TEXTSPAN& field : aField) {
        if (!NextToken(&p, ',', &field))
            return 0;
    }
    // The same bounds as a text capture's prices: no "nan", "inf" or exponent-sized price,
    // and no volume that a 32-bit count cannot hold, reaches the track file.
    float afPrice[5];
    for (int i = 0; i < 5; ++i) {
        afPrice[i] = DoubleToFloat(SpanToDouble(aField[2 + i]));
        if (!IsStorablePrice(afPrice[i]))
            return 0;
    }
    LONG lVolume = 0;
    if (!SpanToLongChecked(aField[7], &lVolume))
        return 0;
    MakeRecordDate(aField[1], pszDate);
    *pfLast = afPrice[0];
    *pfChangeBid = afPrice[1];
    *pfOpenAsked = afPrice[2];
    *pfHigh = afPrice[3];
    *pfLow = afPrice[4];
    *plVolume = lVolume;
    return 1;
}

int GetPQDelimited(HWND hwnd, const char* pszFileName, const char* pszSymbol) {
    char szTrackName[CB_FILENAME];
    if (!MakeTrackFileName(hwnd, pszSymbol, TRACK_EXT, szTrackName))
        return 0;
    std::FILE* pfCapture = OpenProgramFile(pszFileName, "r");
    if (!pfCapture) {
        ShowQuoteBox(hwnd, Format("GetPQDelimited: Can't find %s to open!", pszFileName).c_str(),
                     "Open file error", MB_ERROR);
        return 0;
    }
    TRACKAPPEND track;
    if (!OpenTrackAppend(hwnd, "GetPQDelimited", szTrackName, &track)) {
        std::fclose(pfCapture);
        return 0;
    }
    std::FILE* pfTrack = track.pf;

    const std::size_t cchSymbol = std::strlen(pszSymbol);
    char szLine[CB_LINE];
    int rc = 1;
    long lLine = 0;
    for (int cchLine; (cchLine = ReadQuoteLine(pfCapture, szLine)) != QLINE_END;) {
        ++lLine;
        if (cchLine == QLINE_ERROR) {
            std::printf("GetPQDelimited: Can't read the file on after line %ld.\n", lLine - 1);
            rc = 0;
            break;
        }
        if (!szLine[0] || std::strncmp(szLine + 1, pszSymbol, cchSymbol) != 0)
            continue;
        if (cchLine == QLINE_DAMAGED || cchLine == QLINE_TOOLONG) {
            // A zero byte cuts the quote line, and a line longer than any quote is no quote;
            // what it held is unknown.
            std::printf(cchLine == QLINE_DAMAGED
                            ? "GetPQDelimited: Line %ld holds a zero byte.\n"
                            : "GetPQDelimited: Line %ld is longer than any quote line.\n",
                        lLine);
            std::printf("Error: GetPDelimitedData...\n");
            rc = 0;
            break;
        }
        float fLast = 0, fChangeBid = 0, fOpenAsked = 0, fHigh = 0, fLow = 0;
        LONG lVolume = 0;
        char szDate[CB_DATE], szRecord[CB_LINE];
        if (!GetPDelimitedData(hwnd, szLine, pszSymbol, &fLast, &fChangeBid, &fOpenAsked, &fHigh,
                               &fLow, &lVolume, szDate) ||
            !FormatQuoteRecord(szRecord, szDate, "00:00", fLast, fChangeBid, fOpenAsked, fHigh,
                               fLow, lVolume)) {
            std::printf("Error: GetPDelimitedData...\n");
            rc = 0;
            break;
        }
        std::fputs(szRecord, pfTrack);
        // The line after a quote line is passed over unread, as captures have always been.
        const int cchNext = ReadQuoteLine(pfCapture, szLine);
        ++lLine;
        if (cchNext == QLINE_END)
            break;
        if (cchNext == QLINE_ERROR) {
            std::printf("GetPQDelimited: Can't read the file on after line %ld.\n", lLine - 1);
            rc = 0;
            break;
        }
    }
    std::fclose(pfCapture);
    if (!CloseTrackAppend(hwnd, &track))
        return 0;
    return rc;
}
