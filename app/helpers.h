// Program-wide helpers: strings from the string table, the reporting hook for failed
// window-system calls, the frame title, help panels and the client's character width.
// GetString and DispErrorMsg may be called from any thread (GetString keeps one buffer per
// thread); the others belong to the main thread.
#pragma once

#include "parm.h"
#include "pmtypes.h"

constexpr ULONG CCHSTRINGMAX = 1024;

// The string with the id, in this thread's buffer (overwritten by the thread's next call), or
// with fCopy a heap copy the caller releases with std::free. Null when the string is missing
// or empty.
PSZ GetString(HAB hab, ULONG ulId, BOOL fCopy);

// Fetches and releases the window system's error information for a failed call made at the
// given module and line. Shows nothing and changes nothing.
void DispErrorMsg(HAB hab, HWND hwndOwner, PCSZ pszModule, LONG lLine);

// The frame's title: the program title and the program's slogan. pszName does not enter it.
void SetTitleBarText(PPARM pparm, PCSZ pszName);

// Shows a help panel by its resource number; a failure leaves string 3014 in szErrorText.
void DisplayHelpPanel(USHORT usPanel);

// cxChar = the average character width of the window's default font; invalidates the strip
// at the top of the window one text line high.
void SetCharWidth(HWND hwnd);

// The module name every DispErrorMsg call of the window code passes.
inline constexpr PCSZ pszModuleName = "GRAPHIC";
