// The merge: SortQuote turns a track file that imports have appended to back into a merged
// track file (count line, one record per date, oldest first), with exactly the results of
// placing every record with InsertNode, but in O(n log n) time (linear for records that come
// in date order). The merged file is written to a new file beside the track file, named
// ".SYMBOL.QTS.merge-XXXXXX" (hidden; a leftover of a killed merge can be deleted), and renamed
// over the track file only when complete, so a failure or a kill at any moment leaves the old
// file or the new one; the new file keeps the old one's permission bits, and a track file that
// is a symbolic link is rewritten at its target. The track file is locked for the whole merge
// (track_lock.h). Lines the loader could not take (fewer than eight fields, a zero byte) are
// dropped with the wrong-record box. Main thread.
#pragma once

#include "pmtypes.h"

// Merges the file symbol + extension (the caller passes ".QTS"). Returns 1 when the file was
// rewritten, 0 otherwise (the file unchanged, or deleted when it holds no valid record).
int SortQuote(HWND hwnd, const char* pszSymbol, const char* pszExt);
