// Text helpers for the quote readers and writers (bounded copies come from text_copy.h): a
// tokenizer over a line that leaves the line
// intact, and number conversions that read the leading numeric text of a field the same way
// whatever locale the host process has set (a track file always uses "." and no grouping).
// Pure functions; any thread may call them.
#pragma once

#include "pmtypes.h"
#include "text_copy.h"

#include <cstddef>

// A piece of a line: its first character and its length. Not terminated.
struct TEXTSPAN {
    const char* pch;
    std::size_t cch;
};

// The next token of *ppszCursor: delimiters before it are passed over, the token runs up to
// the next delimiter or the end of the text, and the cursor is left on that delimiter. Returns
// 0 when only delimiters remain.
int NextToken(const char** ppszCursor, char chDelim, TEXTSPAN* pSpan);

// Whether the text has at least cTokens tokens (stops looking once it has found them).
int HasTokens(const char* psz, char chDelim, int cTokens);

// The leading decimal number of a text, as the standard decimal conversions read it: white
// space and one sign are passed over, reading stops at the first other character, no number
// gives 0. TextToLong saturates at the 32-bit limits.
double TextToDouble(const char* psz);
double SpanToDouble(TEXTSPAN span);
LONG TextToLong(const char* psz);

// A double as a 32-bit float or a 32-bit integer (fraction dropped toward zero); values
// beyond the target's range saturate instead of being undefined.
float DoubleToFloat(double d);
LONG DoubleToLong(double d);

// A price beyond this is no price a capture can hold (it came from an exponent) and would make
// a record too long for the line buffers that read it back.
constexpr double PRICE_LIMIT = 1e10;

// Whether a price read from a capture can be stored: finite and below PRICE_LIMIT.
int IsStorablePrice(float f);

// The leading decimal integer of a span as TextToLong reads it; returns 0 when it lies
// outside the 32-bit range instead of saturating.
int SpanToLongChecked(TEXTSPAN span, LONG* pl);

// Appends a price as "%f" writes it (six places) to the buffer; returns the characters added.
std::size_t FormatPrice(char* pch, std::size_t cb, float f);

// Whether the text holds only spaces, tabs and line ends.
int IsBlankText(const char* psz);
