#include "track_file.h"

#include "paths.h"
#include "pmwin.h"
#include "quote_text.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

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
    if (pszSymbol[0] == '.')
        return "it starts with \".\"";
    return nullptr;
}

std::string ShowableSymbol(const char* pszSymbol) {
    char szText[4 * CB_FILENAME * 2];
    ShowableText(pszSymbol, szText, sizeof szText);
    return szText;
}

} // namespace

void ShowableText(const char* pszText, char* pszOut, std::size_t cbOut) {
    static const char hex[] = "0123456789ABCDEF";
    std::size_t cch = 0;
    for (const char* p = pszText; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const bool is_control = c < 0x20 || c == 0x7f;
        if (cch + (is_control ? 4 : 1) >= cbOut)
            break;
        if (is_control) {
            pszOut[cch++] = '\\';
            pszOut[cch++] = 'x';
            pszOut[cch++] = hex[c >> 4];
            pszOut[cch++] = hex[c & 0xf];
        } else {
            pszOut[cch++] = *p;
        }
    }
    if (cbOut)
        pszOut[cch] = '\0';
}

void TrimSymbol(char* pszSymbol) {
    auto is_blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t cch = std::strlen(pszSymbol);
    while (cch > 0 && is_blank(pszSymbol[cch - 1]))
        --cch;
    std::size_t cchLead = 0;
    while (cchLead < cch && is_blank(pszSymbol[cchLead]))
        ++cchLead;
    std::memmove(pszSymbol, pszSymbol + cchLead, cch - cchLead);
    pszSymbol[cch - cchLead] = '\0';
}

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

int ResolveProgramPath(const char* pszName, char* pszHost, unsigned long cbHost) {
    return DosResolvePath(pszName, pszHost, cbHost);
}

std::FILE* OpenProgramFile(const char* pszName, const char* pszMode, char* pszHostName,
                           unsigned long cbHost) {
    char szHost[4096];
    if (!ResolveProgramPath(pszName, szHost, sizeof szHost))
        return nullptr;
    std::error_code ec;
    const auto type = std::filesystem::status(szHost, ec).type();
    // A folder opens for reading on this system and reads as an empty file; a device or a
    // pipe may never end. Only a regular file, or one about to be created, is a track or
    // capture file.
    if (type != std::filesystem::file_type::regular &&
        type != std::filesystem::file_type::not_found)
        return nullptr;
    if (pszHostName && cbHost) {
        if (std::strlen(szHost) >= cbHost)
            return nullptr;
        std::strcpy(pszHostName, szHost);
    }
    return std::fopen(szHost, pszMode);
}

namespace {

// The buffer is full and holds no line end: the line is longer than any record. It is read to
// its end, so that it counts as one line.
int PassOverLongLine(std::FILE* pf) {
    for (int ch = std::getc(pf); ch != '\n' && ch != EOF;)
        ch = std::getc(pf);
    return std::ferror(pf) ? QLINE_ERROR : QLINE_TOOLONG;
}

} // namespace

int ReadQuoteLine(std::FILE* pf, char* pszLine) {
    // The buffer is filled with a byte that is not zero first, so that a zero byte read from
    // the file can be told from the terminator fgets writes after the text.
    std::memset(pszLine, 1, CB_LINE);
    if (!std::fgets(pszLine, CB_LINE, pf))
        return std::ferror(pf) ? QLINE_ERROR : QLINE_END;
    const std::size_t cch = std::strlen(pszLine);
    // fgets stops only after a line end, a full buffer or the end of the file; a text that
    // ends otherwise went on past a zero byte.
    if (cch > 0 && pszLine[cch - 1] == '\n')
        return static_cast<int>(cch);
    if (cch == CB_LINE - 1)
        return PassOverLongLine(pf);
    if (!std::feof(pf) ||
        std::memchr(pszLine + cch + 1, '\0', static_cast<std::size_t>(CB_LINE - 1) - cch))
        return QLINE_DAMAGED;
    return static_cast<int>(cch);
}

void OpenQuoteText(QUOTETEXT* pText, const char* pchText, unsigned long long cchText) {
    *pText = QUOTETEXT{pchText, cchText, 0, 0, cchText};
}

int NextQuoteLine(QUOTETEXT* pText, const char** ppchLine) {
    constexpr unsigned long long CB_SCAN = 1u << 20;
    const unsigned long long cbAt = pText->cbAt;
    const unsigned long long cchText = pText->cchText;
    if (cbAt >= cchText)
        return QLINE_END;
    const char* pch = pText->pchText + cbAt;
    const unsigned long long cbLeft = cchText - cbAt;
    const std::size_t cbMost =
        static_cast<std::size_t>(cbLeft < CB_LINE - 1 ? cbLeft : CB_LINE - 1);
    const void* pvEnd = std::memchr(pch, '\n', cbMost);
    const std::size_t cch =
        pvEnd ? static_cast<std::size_t>(static_cast<const char*>(pvEnd) - pch) + 1 : cbMost;
    const unsigned long long cbEnd = cbAt + cch;
    *ppchLine = pch;
    pText->cbAt = cbEnd;
    while (pText->cbNextZero == cchText && pText->cbScanned < cbEnd) {
        const unsigned long long cbFrom = pText->cbScanned;
        const unsigned long long cbTo = std::min(cchText, std::max(cbEnd, cbFrom + CB_SCAN));
        const void* pvZero =
            std::memchr(pText->pchText + cbFrom, '\0', static_cast<std::size_t>(cbTo - cbFrom));
        if (pvZero)
            pText->cbNextZero =
                static_cast<unsigned long long>(static_cast<const char*>(pvZero) - pText->pchText);
        pText->cbScanned = pvZero ? pText->cbNextZero + 1 : cbTo;
    }
    if (pText->cbNextZero < cbEnd) {
        // The zero byte is passed: the look-out goes on from the end of this piece.
        pText->cbNextZero = cchText;
        pText->cbScanned = std::max(pText->cbScanned, cbEnd);
        return QLINE_DAMAGED;
    }
    if (pvEnd || cch < CB_LINE - 1)
        return static_cast<int>(cch);
    // As long as the buffer without its end: the line is passed over to its end, zero bytes
    // and all.
    const void* pvLineEnd =
        std::memchr(pText->pchText + cbEnd, '\n', static_cast<std::size_t>(cchText - cbEnd));
    pText->cbAt = pvLineEnd ? static_cast<unsigned long long>(static_cast<const char*>(pvLineEnd) -
                                                              pText->pchText) +
                                  1
                            : cchText;
    if (pText->cbNextZero < pText->cbAt)
        pText->cbNextZero = cchText;
    pText->cbScanned = std::max(pText->cbScanned, pText->cbAt);
    return QLINE_TOOLONG;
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
    std::snprintf(szVolume, sizeof szVolume, ",%d\n", static_cast<int>(lVolume));
    append(szVolume);
    if (cch >= CB_LINE)
        return 0;
    std::memcpy(pszRecord, szRecord, cch);
    pszRecord[cch] = '\0';
    return 1;
}
