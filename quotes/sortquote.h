// The merge: SortQuote turns a track file that imports have appended to back into a merged
// track file (count line, one record per date, oldest first), with exactly the results of
// placing every record with InsertNode, but in O(n log n) time (linear for records that come
// in date order). The merged file is written to a temporary file in the same folder and
// renamed over the track file only when complete, so a failure or a kill at any moment leaves
// the old file or the new one. Main thread.
#pragma once

#include "pmtypes.h"

// Merges the file symbol + extension (the caller passes ".QTS"). Returns 1 when the file was
// rewritten, 0 otherwise (the file unchanged, or deleted when it holds no valid record).
int SortQuote(HWND hwnd, const char* pszSymbol, const char* pszExt);
