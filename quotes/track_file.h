// The track file of a symbol: its name (symbol + ".QTS" in the current folder), the check that
// a symbol can name such a file at all, and the helpers every quote reader shares: opening a
// program path through the layer's path translation, reading a line the way the record layout
// expects (a 256-byte buffer, so a longer line arrives in pieces), and the message boxes.
// Main thread (or any single thread that owns the track file).
#pragma once

#include "pmtypes.h"

#include <cstddef>
#include <cstdio>

constexpr int CB_LINE = 256;       // every line buffer of the record layout
constexpr int CB_FILENAME = 80;    // symbol + extension + terminator
constexpr int CCH_SYMBOL_MAX = 75; // leaves room for ".QTS"
constexpr const char* TRACK_EXT = ".QTS";

// Shows a movable message box with an OK button owned by hwndOwner.
void ShowQuoteBox(HWND hwndOwner, const char* pszText, const char* pszCaption, ULONG flIcon);

// Takes the blanks (spaces and tabs) off both ends of a typed symbol, in place, so that
// "csco " and "CSCO" name one track; called before the symbol is checked or stored.
void TrimSymbol(char* pszSymbol);

// 1 when the symbol can name a track file. Otherwise shows a box that names the symbol and
// says why (caption "Open file error") and returns 0; no file is touched.
int CheckSymbol(HWND hwndOwner, const char* pszSymbol);

// Checks the symbol (as CheckSymbol) and builds symbol + extension into pszName (CB_FILENAME).
int MakeTrackFileName(HWND hwndOwner, const char* pszSymbol, const char* pszExt, char* pszName);

// The host path of a program path (original-style names allowed) into pszHost (cbHost
// bytes); 0 when it cannot be resolved or does not fit.
int ResolveProgramPath(const char* pszName, char* pszHost, unsigned long cbHost);

// Opens a program path with the standard library; null when it cannot be resolved or opened,
// or names something other than a regular file (a folder, a device). pszHostName, when given,
// receives the host path (cbHost).
std::FILE* OpenProgramFile(const char* pszName, const char* pszMode, char* pszHostName = nullptr,
                           unsigned long cbHost = 0);

// A text as it can be shown in one message line: control characters written as \xNN.
void ShowableText(const char* pszText, char* pszOut, std::size_t cbOut);

// Builds a quote record line "date,time,last,change,open,high,low,volume\n" into a CB_LINE
// buffer (prices with six places). Returns 0 when the record would not fit a line buffer, so
// that no reader would see it cut in two.
int FormatQuoteRecord(char* pszRecord, const char* pszDate, const char* pszTime, float fLast,
                      float fChangeBid, float fOpenAsked, float fHigh, float fLow, LONG lVolume);

// What ReadQuoteLine returns besides the length of a line.
constexpr int QLINE_END = -1;     // end of the file
constexpr int QLINE_ERROR = -2;   // the file could not be read on
constexpr int QLINE_DAMAGED = -3; // the line holds a zero byte, so it is no line of text
constexpr int QLINE_TOOLONG = -4; // the line is longer than any record: CB_LINE - 1 or more

// Reads the next line into a CB_LINE buffer. Returns the length of the text read, or one of
// the QLINE_ values above. A line too long for the buffer is passed over to its end, so that
// it counts as one line; the buffer then holds its first CB_LINE - 1 characters.
int ReadQuoteLine(std::FILE* pf, char* pszLine);

// A text in memory read line by line exactly as ReadQuoteLine reads the same file: each line up
// to and with its line end; a line too long for the line buffer is passed over to its end.
// Zero bytes are looked for a large piece ahead at a time, not once a line, and never far
// beyond the line being read.
struct QUOTETEXT {
    const char* pchText;
    unsigned long long cchText;
    unsigned long long cbAt;       // bytes already taken
    unsigned long long cbScanned;  // bytes looked through for a zero byte
    unsigned long long cbNextZero; // the first zero byte from cbAt on, if before cbScanned
};

void OpenQuoteText(QUOTETEXT* pText, const char* pchText, unsigned long long cchText);

// The next line: *ppchLine gets its first character. Returns its length, QLINE_END,
// QLINE_DAMAGED for a piece with a zero byte (a piece as ReadQuoteLine reads it), or
// QLINE_TOOLONG for a line of CB_LINE - 1 characters or more without one among them.
int NextQuoteLine(QUOTETEXT* pText, const char** ppchLine);
