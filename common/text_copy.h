// Bounded copies of text into the fixed-size buffers of the program's records. Any thread may
// call it.
#pragma once

#include "pmtypes.h"

#include <cstddef>

// Copies pszSrc (null counts as "") into pszDest of cbDest bytes, cut to fit and always
// terminated. Returns 1 when the whole text fit, 0 when it was cut. cbDest 0 copies nothing.
BOOL CopyText(PSZ pszDest, std::size_t cbDest, PCSZ pszSrc);
// The same for the cchSrc characters at pchSrc, which need no terminator.
BOOL CopyText(PSZ pszDest, std::size_t cbDest, const CHAR* pchSrc, std::size_t cchSrc);
