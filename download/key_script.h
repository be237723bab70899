// Key files and the key script. A key file is lines of keystrokes; each line is read as fgets
// reads text lines of at most 255 characters (with its line feed when it has one; a carriage
// return and line feed pair reads as one line feed), and the script is the lines joined with a
// carriage return (Enter) after each one: at most 128 characters in all. Its bytes are keys as
// they stand (no character set is decoded). A file of more than 64 lines, one whose script is
// longer than 128 characters, or one with a zero byte in it is refused as a whole. Only a
// regular file is read: a folder, a FIFO or a device is not opened for reading.
//
// ParseKeyFile and BuildKeyScript are pure; ReadKeyStrokes reads the file and shows its
// messages. Main thread (the globals belong to it).
#pragma once

#include "pmtypes.h"

#include <cstddef>

constexpr USHORT MAXKEYLINES = 64;
constexpr ULONG CCHKEYLINE = 256;
constexpr ULONG MAXKEYSCRIPT = 128;

extern CHAR aachKeyStrokes[MAXKEYLINES][CCHKEYLINE]; // the lines of the key file last read
extern USHORT usNumOfLines;
// The script of those lines, built once when they are read; cchKeyScript is its length, or -1
// while no key file is read.
extern CHAR szKeyScript[MAXKEYSCRIPT + 1];
extern LONG cchKeyScript;

enum KEYFILERESULT {
    KEYFILE_OK,
    KEYFILE_REFUSED,    // more than 64 lines or more than 128 keys
    KEYFILE_ZEROBYTE,   // a zero byte: not a text of keys
    KEYFILE_MISSING,    // not there
    KEYFILE_UNREADABLE, // not a regular file, or it may not or cannot be read
};

// Splits cb bytes of a key file into lines (each terminated) and counts them.
KEYFILERESULT ParseKeyFile(const char* pchData, std::size_t cb,
                           CHAR aachLines[MAXKEYLINES][CCHKEYLINE], USHORT* pusLines);

// Joins the lines into pszScript (cb bytes, at least MAXKEYSCRIPT + 1). Returns the script's
// length, or -1 (and an empty script) when it would be longer than MAXKEYSCRIPT.
LONG BuildKeyScript(const CHAR aachLines[MAXKEYLINES][CCHKEYLINE], USHORT usLines, CHAR* pszScript,
                    std::size_t cb);

// Reads the key file into aachKeyStrokes and usNumOfLines and builds its script into
// szKeyScript: KEYFILE_OK when read. A file that is missing, is no regular file or cannot be
// read shows "Could not open file: %s"; a file with a zero byte shows a message of its own; a
// file too long shows the 128-keys message (all owned by the desktop, title "Quotara", error
// icon); each leaves no line.
KEYFILERESULT ReadKeyStrokes(PCSZ pszKeyFile);

// The 128-keys message, owned by hwndOwner.
void ShowTooManyKeys(HWND hwndOwner);

// Overwrites the lines read and their script (they may hold a password) and forgets them.
void WipeKeyStrokes(void);

// Overwrites cb bytes in a way the compiler keeps.
void WipeMemory(void* pv, std::size_t cb);
