// Texts of the main window's frame and client: the frame title, and the client's character
// width that text placement uses. Main thread.
#pragma once

#include "parm.h"
#include "pmtypes.h"

// The frame's title: the program title and the program's slogan. pszName does not enter it.
void SetTitleBarText(PPARM pparm, PCSZ pszName);

// cxChar = the average character width of the window's default font; invalidates the strip
// at the top of the window one text line high.
void SetCharWidth(HWND hwnd);
