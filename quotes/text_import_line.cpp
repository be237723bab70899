// Quote line parsing: the price notation "52 3/8", "3/8" or "52", the signed change/bid column
// that must begin by column 29, and the volume.
#include "text_import.h"

#include "quote_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int COL_CHANGEBID_LAST = 28;
constexpr int CCH_VOLUME = 11;
// A price beyond this is no price of the notation (it came from an exponent) and would make
// a record too long for the line buffers that read it back.

bool EndsToken(char c) {
    return c == ' ' || c == '\0' || c == '\n' || c == '\r';
}

// Splits "num/den" (cch characters at pch, holding a '/') into the two fraction buffers.
int SplitFraction(const char* pch, std::size_t cch, char* pszNumerator, char* pszDenominator) {
    const char* slash = static_cast<const char*>(std::memchr(pch, '/', cch));
    if (!slash)
        return 0;
    const std::size_t cchNum = static_cast<std::size_t>(slash - pch);
    const std::size_t cchDen = cch - cchNum - 1;
    if (!CopyText(pszNumerator, CB_FRACTION, pch, cchNum) ||
        !CopyText(pszDenominator, CB_FRACTION, slash + 1, cchDen))
        return 0;
    return 1;
}

// Reads one price and computes it; 0 when ReadNumber refuses it or it is no finite price.
int ReadPrice(const char** ppszCursor, float* pfValue) {
    char szWhole[CB_WHOLE] = "";
    char szNumerator[CB_FRACTION] = "";
    char szDenominator[CB_FRACTION] = "";
    if (!ReadNumber(ppszCursor, szWhole, szNumerator, szDenominator))
        return 0;
    const float fValue =
        DoubleToFloat(TextToDouble(szWhole)) +
        DoubleToFloat(TextToDouble(szNumerator)) / DoubleToFloat(TextToDouble(szDenominator));
    if (!IsStorablePrice(fValue))
        return 0;
    *pfValue = fValue;
    return 1;
}

} // namespace

int ReadNumber(const char** ppszCursor, char* pszWhole, char* pszNumerator, char* pszDenominator) {
    const char* p = *ppszCursor;
    while (*p == ' ')
        ++p;
    const char* pchToken = p;
    while (!EndsToken(*p))
        ++p;
    const std::size_t cchToken = static_cast<std::size_t>(p - pchToken);
    // No price where one must stand (the line ended) is no zero price.
    if (cchToken == 0 || !CopyText(pszWhole, CB_WHOLE, pchToken, cchToken))
        return 0;

    if (std::memchr(pchToken, '/', cchToken)) {
        if (!SplitFraction(pchToken, cchToken, pszNumerator, pszDenominator))
            return 0;
        std::strcpy(pszWhole, "0 ");
    } else if (*p == ' ' && !EndsToken(p[1]) && p[1] != '*') {
        const char* pchFraction = p + 1;
        const char* q = pchFraction;
        while (!EndsToken(*q))
            ++q;
        if (!SplitFraction(pchFraction, static_cast<std::size_t>(q - pchFraction), pszNumerator,
                           pszDenominator))
            return 0;
        p = q;
    } else {
        std::strcpy(pszNumerator, "0");
        std::strcpy(pszDenominator, "1");
    }
    // A zero denominator would store an infinite or undefined price in the track file.
    if (TextToDouble(pszDenominator) == 0.0)
        return 0;
    *ppszCursor = p;
    return 1;
}

int GetDayData(HWND /*hwnd*/, const char* pszLine, const char* pszSymbol, float* pfLast,
               float* pfChangeBid, float* pfOpenAsked, float* pfHigh, float* pfLow,
               LONG* plVolume) {
    const std::size_t cchLine = std::strlen(pszLine);
    const std::size_t cchSymbol = std::strlen(pszSymbol);
    const char* p = pszLine + (cchSymbol < cchLine ? cchSymbol : cchLine);

    if (!ReadPrice(&p, pfLast)) {
        std::printf("Error: ReadNumber...Last.\n");
        return 0;
    }
    while (*p == ' ' || *p == '*') {
        if (p - pszLine > COL_CHANGEBID_LAST) {
            std::printf("No ChangeBid.\n");
            return 0;
        }
        ++p;
    }
    float fSign = 1.0f;
    if (*p == '+' || *p == '-') {
        fSign = *p == '-' ? -1.0f : 1.0f;
        ++p;
    }
    float fChangeBid = 0.0f;
    if (!ReadPrice(&p, &fChangeBid)) {
        std::printf("Error: ReadNumber...Change/Bid.\n");
        return 0;
    }
    *pfChangeBid = fChangeBid * fSign;
    if (!ReadPrice(&p, pfOpenAsked)) {
        std::printf("Error: ReadNumber...Open/Asked.\n");
        return 0;
    }
    if (!ReadPrice(&p, pfHigh)) {
        std::printf("Error: ReadNumber...High.\n");
        return 0;
    }
    if (!ReadPrice(&p, pfLow)) {
        std::printf("Error: ReadNumber...Low.\n");
        return 0;
    }
    while (*p == ' ')
        ++p;
    const char* pchVolume = p;
    while (*p && *p != ' ' && *p != '\n')
        ++p;
    char szVolume[CCH_VOLUME + 1];
    CopyText(szVolume, sizeof szVolume, pchVolume, static_cast<std::size_t>(p - pchVolume));
    *plVolume = TextToLong(szVolume);
    return 1;
}
