// Appending records to a track file, for the two importers: the track file is locked for
// the append (track_lock.h) and an append that cannot be completed (a full disk) is cut back,
// so the file is left exactly as it was before it. Messages name the caller ("GetQuotes",
// "GetPQDelimited"). Main thread.
#pragma once

#include "pmtypes.h"
#include "track_file.h"

#include <cstdio>

struct TRACKAPPEND {
    char szName[CB_FILENAME];
    const char* pszCaller;
    std::FILE* pf;
    long lStart; // the file's length before the append
};

// Locks and opens the track file for appending, creating it if missing. Returns 1, or 0 after
// the box (the file busy, or "%s: Can't open temp symbol file(%s)!").
int OpenTrackAppend(HWND hwnd, const char* pszCaller, const char* pszName, TRACKAPPEND* pAppend);

// Closes the track file and ends its lock. Returns 1 when everything written reached the
// file; otherwise cuts the file back to its old length, shows the open box and returns 0.
int CloseTrackAppend(HWND hwnd, TRACKAPPEND* pAppend);
