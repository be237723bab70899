// The reporting hook for failed window-system and drawing calls. It never shows anything to
// the user and changes nothing in the program's state; it writes one diagnostic line to
// standard error so that a developer sees the failure. Any thread may call it.
#pragma once

#include "pmtypes.h"

// The module name every DispErrorMsg call of the window code passes.
inline constexpr PCSZ pszModuleName = "GRAPHIC";

// Fetches and releases the window system's error information for a failed call made at the
// given module and line, and writes the diagnostic line (string 27, or 28 without an error).
void DispErrorMsg(HAB hab, HWND hwndOwner, PCSZ pszModule, LONG lLine);
