/*
 * Turns symbols into track file names, opens program files by name, and reads and formats the text
 * lines of quote files. A symbol has to pass SymbolProblem before its extension is added; a
 * refusal is shown in a box, with the symbol's control characters made visible. OpenProgramFile
 * shows no box: it returns null for a name that does not resolve, a buffer too small for the path
 * or a failed open.
 */
#include "trackfile.h"

#include "paths.h"
#include "pmwin.h"
#include "qtext.h"

#include <cstring>
#include <string>

void ShowQuoteBox(HWND hwndOwner, const char* pszText, const char* pszCaption, ULONG flIcon) {
    WinMessageBox(HWND_DESKTOP, hwndOwner, pszText, pszCaption, 0, MB_OK | MB_MOVEABLE | flIcon);
}

namespace {

// Why a symbol cannot name a file in the current folder, or null when it can.
const char* SymbolProblem(const char* pszSymbol) {
    const std::size_t cch = std::strlen(pszSymbol);
    if (cch == 0)
        return "it is empty";
    if (cch > CCH_SYMBOL_MAX)
        return "it is longer than 75 characters";
    for (const char* p = pszSymbol; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '/')
            return "it holds \"/\"";
        if (c == '\\')
            return "it holds \"\\\"";
        if (c == ':')
            return "it holds \":\"";
        if (c < 0x20 || c == 0x7f)
            return "it holds a control character";
    }
    if (std::strcmp(pszSymbol, ".") == 0 || std::strcmp(pszSymbol, "..") == 0)
        return "it names a folder";
    // Tested after "." and "..", which would otherwise get this reason too.
    if (pszSymbol[0] == '.')
        return "it starts with \".\"";
    return nullptr;
}

// The symbol as it can be shown on one line: control characters written as \xNN.
std::string ShowableSymbol(const char* pszSymbol) {
    static const char hex[] = "0123456789ABCDEF";
    std::string text;
    for (const char* p = pszSymbol; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7f) {
            text += "\\x";
            // High digit first: a tab, 0x09, is written as \x09 from hex[0] and hex[9].
            text += hex[c >> 4];
            text += hex[c & 0xf];
        } else {
            text += *p;
        }
    }
    return text;
}

} // namespace

int CheckSymbol(HWND hwndOwner, const char* pszSymbol) {
    const char* pszProblem = SymbolProblem(pszSymbol);
    if (!pszProblem)
        return 1;
    const std::string text = "Can't use the symbol \"" + ShowableSymbol(pszSymbol) +
                             "\" as a track file name: " + pszProblem + ".";
    ShowQuoteBox(hwndOwner, text.c_str(), "Open file error", MB_ERROR);
    return 0;
}

int MakeTrackFileName(HWND hwndOwner, const char* pszSymbol, const char* pszExt, char* pszName) {
    if (!CheckSymbol(hwndOwner, pszSymbol))
        return 0;
    // The sum must stay below CB_FILENAME to leave a byte for the ending zero; the unbounded
    // copies below rely on this test and on pszName holding CB_FILENAME bytes.
    if (std::strlen(pszSymbol) + std::strlen(pszExt) >= CB_FILENAME) {
        const std::string text = "Can't use the symbol \"" + ShowableSymbol(pszSymbol) +
                                 "\" as a track file name: the name is too long.";
        ShowQuoteBox(hwndOwner, text.c_str(), "Open file error", MB_ERROR);
        return 0;
    }
    std::strcpy(pszName, pszSymbol);
    std::strcat(pszName, pszExt);
    return 1;
}

std::FILE* OpenProgramFile(const char* pszName, const char* pszMode, char* pszHostName,
                           unsigned long cbHost) {
    const std::string host = platform::resolve_path(pszName);
    if (host.empty())
        return nullptr;
    if (pszHostName && cbHost) {
        // A path of 20 characters needs cbHost to be at least 21, for its ending zero.
        if (host.size() >= cbHost)
            return nullptr;
        std::memcpy(pszHostName, host.c_str(), host.size() + 1);
    }
    return std::fopen(host.c_str(), pszMode);
}

// Returns the length with the newline counted, or -1 at the end of the file or on a read error. A
// line longer than CB_LINE - 1 characters comes back in pieces over several calls.
int ReadQuoteLine(std::FILE* pf, char* pszLine) {
    if (!std::fgets(pszLine, CB_LINE, pf))
        return -1;
    return static_cast<int>(std::strlen(pszLine));
}

int FormatQuoteRecord(char* pszRecord, const char* pszDate, const char* pszTime, float fLast,
                      float fChangeBid, float fOpenAsked, float fHigh, float fLow, LONG lVolume) {
    char szRecord[4 * CB_LINE];
    std::size_t cch = 0;
    auto append = [&](const char* psz) {
        const std::size_t n = std::strlen(psz);
        if (cch + n < sizeof szRecord) {
            std::memcpy(szRecord + cch, psz, n);
            cch += n;
        } else {
            // A full cch makes the later appends fail too, so no shorter piece can follow one that
            // did not fit, and the length test at the end refuses the record.
            cch = sizeof szRecord;
        }
    };
    auto append_price = [&](float f) {
        char szPrice[CB_LINE];
        FormatPrice(szPrice, sizeof szPrice, f);
        append(",");
        append(szPrice);
    };
    append(pszDate);
    append(",");
    append(pszTime);
    append_price(fLast);
    append_price(fChangeBid);
    append_price(fOpenAsked);
    append_price(fHigh);
    append_price(fLow);
    char szVolume[16];
    // The longest volume, -2147483648, takes 11 characters; with the comma, newline and ending
    // zero that is 14 of the 16 bytes.
    std::snprintf(szVolume, sizeof szVolume, ",%d\n", static_cast<int>(lVolume));
    append(szVolume);
    // A refused record leaves pszRecord untouched. One that passes has at most CB_LINE - 1
    // characters, which ReadQuoteLine can take back in one call.
    if (cch >= CB_LINE)
        return 0;
    std::memcpy(pszRecord, szRecord, cch);
    pszRecord[cch] = '\0';
    return 1;
}
