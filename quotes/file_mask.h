// The initial path and mask of the file dialogs, made from the last path the user chose. Pure;
// any thread.
#pragma once

#include "pmtypes.h"

#include <cstddef>

// The initial path and mask of a dialog: pszPath with its file name (what follows the last "/"
// or "\\") replaced by pszPattern, into pszMask (cb bytes, always terminated).
void MakeFileMask(PSZ pszMask, std::size_t cb, PCSZ pszPath, PCSZ pszPattern);
