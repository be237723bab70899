// Import of Prodigy text captures: GetQuotes appends the symbol's quote of every capture
// section of one capture file to the symbol's track file (unmerged; SortQuote merges it).
// GetDayData and ReadNumber parse a quote line and its prices. Message boxes are owned by the
// given window; parse diagnostics go to standard output. Main thread.
#pragma once

#include "pmtypes.h"

// Sizes of the text fields a header line and a price are copied into.
constexpr int CB_MONTH = 3;
constexpr int CB_DAY = 3;
constexpr int CB_YEAR = 5;
constexpr int CB_HOUR = 3;
constexpr int CB_MINUTE = 3;
constexpr int CB_WHOLE = 8;
constexpr int CB_FRACTION = 3;

// Returns 1 when the whole capture file was read, 0 on any failure (records appended from
// earlier sections stay in the track file).
int GetQuotes(HWND hwnd, const char* pszFileName, const char* pszSymbol);

// Copies month, day, year, hour and minute out of a header line (buffers of CB_MONTH, CB_DAY,
// CB_YEAR, CB_HOUR and CB_MINUTE bytes); a part the line does not hold is left empty.
int GetDateTime(const char* pszLine, char* pszMonth, char* pszDay, char* pszYear, char* pszHour,
                char* pszMinute);

// Parses the quote line of pszSymbol; returns 1 with the six values, or 0 after writing the
// diagnostic of the column that failed.
int GetDayData(HWND hwnd, const char* pszLine, const char* pszSymbol, float* pfLast,
               float* pfChangeBid, float* pfOpenAsked, float* pfHigh, float* pfLow, LONG* plVolume);

// Reads one price at *ppszCursor into whole part, numerator and denominator (CB_WHOLE,
// CB_FRACTION and CB_FRACTION bytes, cleared by the caller) and leaves the cursor on the space
// after it. Returns 0 when there is no price at the cursor, a part does not fit, a fraction
// has no "/" or its denominator is 0.
int ReadNumber(const char** ppszCursor, char* pszWhole, char* pszNumerator, char* pszDenominator);
