// Files with one writer at a time: an advisory lock on a named file that lasts while its
// handle is held, and the rewrite of such a file in place. The lock is held on the file
// itself (no lock file is made) and ends with the handle or the process, so a crashed holder
// never blocks the next one. A file that is a symbolic link is locked and rewritten at its
// target; the link stays a link. Names go through the layer's path translation (paths.h).
// Every operation may be called from any thread; a handle is used by one thread at a time.
#pragma once

#include "doscalls.h"
#include "pmtypes.h"

using HFILELOCK = ULONG;

constexpr ULONG FLK_SHARED = 0x00;    // readers: many at once, none beside a writer
constexpr ULONG FLK_EXCLUSIVE = 0x01; // one writer, no reader beside it
constexpr ULONG FLK_CREATE = 0x02;    // create an empty file (mode 0666 less umask) if missing

// Opens and locks fileName, waiting at most timeoutMs for another holder to let go (the wait
// wakes when the lock is free; it does not poll). Once held, the lock is on the file that the
// name names at that moment, even when another holder has just replaced it. Returns NO_ERROR,
// ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND (missing, without FLK_CREATE),
// ERROR_ACCESS_DENIED (not a regular file, or no permission) or ERROR_TIMEOUT.
APIRET DosLockFile(PCSZ fileName, ULONG flags, ULONG timeoutMs, HFILELOCK* phLock);

// Ends the lock and closes the handle.
APIRET DosUnlockFile(HFILELOCK hLock);

// Cuts the locked file back to cb bytes (a failed append leaves it as it was).
APIRET DosSetLockedFileSize(HFILELOCK hLock, unsigned long long cb);

// Maps the whole locked file read-only into memory: *ppv its first byte and *pcb its size
// (null and 0 for an empty file). The lock keeps the program's other writers away while the
// map is used; DosUnmapFile gives it back. Returns NO_ERROR, ERROR_INVALID_HANDLE, or the
// error of a file that could not be mapped (ERROR_NOT_ENOUGH_MEMORY for one too large).
APIRET DosMapLockedFile(HFILELOCK hLock, const char** ppv, unsigned long long* pcb);

// Gives back a map made by DosMapLockedFile (null and 0 for an empty file).
APIRET DosUnmapFile(const char* pv, unsigned long long cb);

// Lets go of the memory behind the first cb bytes of a map that a reader has passed, so that
// a long pass over a large file keeps only a window of it in memory. Reading them again reads
// the file again.
APIRET DosReleaseMappedPages(const char* pv, unsigned long long cb);

// Creates an empty, owner-only file for the locked file's new contents, beside its target,
// named "." + file name + ".merge-" + six random characters (hidden, and recognisable as a
// leftover when a rewrite was killed), and copies its host path into pszTemp (cbTemp bytes).
APIRET DosCreateReplacement(HFILELOCK hLock, char* pszTemp, ULONG cbTemp);

// Puts the completely written replacement (a host path from DosCreateReplacement) in place of
// the locked file: flushes it to disk, gives it the old file's permission bits, renames it
// over the target and makes the rename durable. The lock moves to the new file without a
// moment unheld. On failure the old file is unchanged and the replacement is left to the
// caller to remove.
APIRET DosReplaceLockedFile(HFILELOCK hLock, PCSZ replacement);
