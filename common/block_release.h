// Release of memory blocks with the program's diagnostic for a failed release: one line on
// standard output, which the windowed program does not show. Any thread may call it.
#pragma once

#include "pmtypes.h"

// Releases the block (nothing for null). A failed release writes
// "DosFreeMem err: return code = N", or "DosFreeMem err(NAME): ..." when pszName is given.
// Returns 1 when the block is released or was null.
BOOL FreeBlock(PVOID pv, PCSZ pszName);
