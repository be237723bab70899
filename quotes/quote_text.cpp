/*
 * Splits quote lines into fields and converts between text and numbers with defined results for
 * odd input. Spans point into the caller's text and own nothing, so that text must outlive them.
 * The double and long readers share SkipSpaceAndSign and stop at the first character that does not
 * belong to the number. Lenient readers give zero or a limit for bad text, while SpanToLongChecked
 * reports overflow to its caller.
 */
#include "quote_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// A run of delimiters counts as one, so empty fields vanish: ",,A,B" yields "A", then "B". The
// cursor stops on the delimiter after the token, ready for the next call.
int NextToken(const char** ppszCursor, char chDelim, TEXTSPAN* pSpan) {
    const char* p = *ppszCursor;
    while (*p == chDelim)
        ++p;
    if (!*p) {
        *ppszCursor = p;
        return 0;
    }
    const char* start = p;
    while (*p && *p != chDelim)
        ++p;
    pSpan->pch = start;
    pSpan->cch = static_cast<std::size_t>(p - start);
    *ppszCursor = p;
    return 1;
}

// Counts as NextToken would split, and stops as soon as enough tokens are seen.
int HasTokens(const char* psz, char chDelim, int cTokens) {
    // The merge asks this of every record: jump from delimiter to delimiter.
    const char* p = psz;
    const char* const end = psz + std::strlen(psz);
    int count = 0;
    while (p < end) {
        if (*p != chDelim) {
            if (++count >= cTokens)
                return 1;
            // Without a further delimiter the current token is the last one.
            p = static_cast<const char*>(std::memchr(p, chDelim, end - p));
            if (!p)
                break;
        }
        ++p;
    }
    return count >= cTokens;
}

namespace {

bool IsSpaceChar(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Leading white space and one sign; returns the sign and moves the cursor past them.
int SkipSpaceAndSign(const char*& p, const char* end) {
    while (p < end && IsSpaceChar(*p))
        ++p;
    int sign = 1;
    if (p < end && (*p == '+' || *p == '-')) {
        sign = *p == '-' ? -1 : 1;
        ++p;
    }
    return sign;
}

// The plain decimal "digits[.digits]" at p, when it has at most 15 digits and no exponent
// follows: its digits as an integer are then exact in a double, and so is the power of ten
// it is divided by, so the one division rounds as the full conversion does.
bool ReadPlainDecimal(const char* p, const char* end, double* pValue) {
    static constexpr double adPowerOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // A long digit string may wrap this unsigned value; the digit limit below then rejects it
    // before it is used.
    std::uint64_t ullDigits = 0;
    int cDigits = 0, cFraction = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p, ++cDigits)
        ullDigits = ullDigits * 10 + static_cast<unsigned>(*p - '0');
    if (cDigits == 0)
        return false;
    if (p < end && *p == '.') {
        for (++p; p < end && *p >= '0' && *p <= '9'; ++p, ++cDigits, ++cFraction)
            ullDigits = ullDigits * 10 + static_cast<unsigned>(*p - '0');
    }
    // This test also keeps cFraction within the table of powers. "12.50" becomes 1250 divided by
    // 100.
    if (cDigits > 15 || (p < end && (*p == 'e' || *p == 'E')))
        return false;
    *pValue = static_cast<double>(ullDigits) / adPowerOfTen[cFraction];
    return true;
}

// Text without a number gives 0.0, and anything after the number is ignored. Forms the short path
// refuses, such as ".5" or "1e3", go to from_chars.
double ParseDouble(const char* p, const char* end) {
    const int sign = SkipSpaceAndSign(p, end);
    // A second sign is not a number; from_chars would take a '-' here.
    if (p < end && (*p == '+' || *p == '-'))
        return 0.0;
    double value = 0.0;
    if (ReadPlainDecimal(p, end, &value))
        return sign * value;
    const auto result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: keep the direction, as the C conversions do.
        const char* q = p;
        // "1e999" has a nonzero leading digit and no negative exponent and gives infinity;
        // "1e-999" gives 0.0.
        while (q < end && *q == '0')
            ++q;
        const bool has_big_mantissa = q < end && *q >= '1' && *q <= '9';
        const char* e = p;
        while (e < end && *e != 'e' && *e != 'E')
            ++e;
        const bool is_negative_exponent = e + 1 < end && e[1] == '-';
        value = has_big_mantissa && !is_negative_exponent ? HUGE_VAL : 0.0;
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    return sign * value;
}

LONG ParseLong(const char* p, const char* end) {
    const int sign = SkipSpaceAndSign(p, end);
    long long value = 0;
    // The limit applies to the magnitude, and the negative side reaches one further.
    const long long limit = sign < 0 ? -static_cast<long long>(std::numeric_limits<LONG>::min())
                                     : std::numeric_limits<LONG>::max();
    while (p < end && *p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        // Held at the limit after each digit, so the product cannot overflow however many digits
        // follow: "99999999999" gives 2147483647.
        if (value > limit)
            value = limit;
        ++p;
    }
    return static_cast<LONG>(sign * value);
}

} // namespace

double TextToDouble(const char* psz) {
    return ParseDouble(psz, psz + std::strlen(psz));
}
double SpanToDouble(TEXTSPAN span) {
    return ParseDouble(span.pch, span.pch + span.cch);
}
LONG TextToLong(const char* psz) {
    return ParseLong(psz, psz + std::strlen(psz));
}

// Converting a double beyond float's range is undefined in C++, so such values become infinities
// before the cast.
float DoubleToFloat(double d) {
    if (std::isnan(d))
        return std::numeric_limits<float>::quiet_NaN();
    if (d > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

// Clamps for the same reason as DoubleToFloat, and NaN becomes 0. Within range the fraction is
// dropped: -12.9 gives -12.
LONG DoubleToLong(double d) {
    if (std::isnan(d))
        return 0;
    if (d >= 2147483647.0)
        return std::numeric_limits<LONG>::max();
    if (d <= -2147483648.0)
        return std::numeric_limits<LONG>::min();
    return static_cast<LONG>(d);
}

int IsStorablePrice(float f) {
    return std::isfinite(f) && std::fabs(static_cast<double>(f)) < PRICE_LIMIT;
}

// Refuses what ParseLong would clamp, and leaves *pl alone then. Text without digits stores 0 and
// returns 1.
int SpanToLongChecked(TEXTSPAN span, LONG* pl) {
    const char* p = span.pch;
    const char* end = span.pch + span.cch;
    const int sign = SkipSpaceAndSign(p, end);
    long long value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // The bound admits the magnitude of the smallest LONG; the test after the sign is applied
        // refuses +2147483648 and accepts -2147483648.
        if (value > 2147483648LL)
            return 0;
    }
    value *= sign;
    if (value > std::numeric_limits<LONG>::max() || value < std::numeric_limits<LONG>::min())
        return 0;
    *pl = static_cast<LONG>(value);
    return 1;
}

// Writes six decimals, so 12.5 becomes "12.500000", and returns the length without the terminator.
std::size_t FormatPrice(char* pch, std::size_t cb, float f) {
    if (cb == 0)
        return 0;
    const double d = f;
    const char* text = nullptr;
    if (std::isnan(d))
        text = std::signbit(d) ? "-nan" : "nan";
    else if (std::isinf(d))
        text = d < 0 ? "-inf" : "inf";
    if (text) {
        CopyText(pch, cb, text);
        return std::strlen(pch);
    }
    // One byte is held back because to_chars writes no terminator. A price that does not fit
    // leaves an empty text and returns 0.
    const auto result = std::to_chars(pch, pch + cb - 1, d, std::chars_format::fixed, 6);
    if (result.ec != std::errc()) {
        pch[0] = '\0';
        return 0;
    }
    *result.ptr = '\0';
    return static_cast<std::size_t>(result.ptr - pch);
}

// An empty text counts as blank.
int IsBlankText(const char* psz) {
    for (; *psz; ++psz) {
        if (!IsSpaceChar(*psz))
            return 0;
    }
    return 1;
}
