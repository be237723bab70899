// Import of Prodigy comma-delimited captures: GetPQDelimited appends every quote line of the
// symbol (one quote per line, with its own date) to the symbol's track file, unmerged.
// GetPDelimitedData splits one such line. Message boxes are owned by the given window; the
// split diagnostic goes to standard output. Main thread.
#pragma once

#include "pmtypes.h"

// Returns 1 when the whole capture file was read, 0 on any failure (records appended before
// the failure stay in the track file).
int GetPQDelimited(HWND hwnd, const char* pszFileName, const char* pszSymbol);

// Splits a quote line into the six values and the record's date MM/DD/YYYY (a CB_DATE
// buffer). A two-digit year 00 to 49 is 20YY, 50 to 99 is 19YY. Returns 0 when the line has
// fewer than eight fields, a price is not finite or reaches 1e10, or the volume does not fit
// 32 bits.
int GetPDelimitedData(HWND hwnd, const char* pszLine, const char* pszSymbol, float* pfLast,
                      float* pfChangeBid, float* pfOpenAsked, float* pfHigh, float* pfLow,
                      LONG* plVolume, char* pszDate);
