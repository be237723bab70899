// One writer per track file: the import of a symbol with its merge, or a merge, holds an
// exclusive lock on the symbol's track file from its first read of it to its last write; a
// load holds a shared one. A second writer, in this or another process, waits up to
// TRACK_LOCK_WAIT_MS and then fails with a box that says the file is busy. Within one
// process the locks nest: GetQuotes, GetPQDelimited, SortQuote and ReadPData each take the
// lock of their track file, and a caller that runs several of them as one piece of work (an
// import of several files and the merge after it) holds it around them all with
// HoldTrackLock and ReleaseTrackLock. Main thread (or the one thread that does quote work).
#pragma once

#include "dosfilelock.h"
#include "pmtypes.h"

constexpr ULONG TRACK_LOCK_WAIT_MS = 10000;

// Takes (or nests in) the lock of the track file pszName with FLK_ flags. Returns NO_ERROR,
// or the code of DosLockFile (ERROR_TIMEOUT when another writer kept it).
APIRET LockTrack(const char* pszName, ULONG flFlags);

// Ends one LockTrack (or HoldTrackLock) of pszName; the lock ends with the last of them.
void UnlockTrack(const char* pszName);

// The lock handle of pszName while it is held by this process, or 0.
HFILELOCK TrackLockHandle(const char* pszName);

// Keeps the lock of the symbol's track file from the first operation that takes it until
// ReleaseTrackLock, so that nothing can come between the operations run in between.
// Returns 0 when the symbol names no track file (nothing is held then).
int HoldTrackLock(const char* pszSymbol);
void ReleaseTrackLock(const char* pszSymbol);

// Shows "pszCaller: pszName is being written by another import or merge. Try again later."
void ShowTrackBusy(HWND hwnd, const char* pszCaller, const char* pszName);
