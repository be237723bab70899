/*
 * Writes the frame's title and measures the client's default font, reporting failed window-system
 * calls through DispErrorMsg and then carrying on.
 */
#include "frame_text.h"

#include "error_report.h"
#include "main_window.h"
#include "pmgpi.h"
#include "pmwin.h"
#include "text_copy.h"

#include <cstring>

void SetTitleBarText(PPARM pparm, PCSZ pszName) {
    (void)pszName;
    CHAR szTitle[256];
    CopyText(szTitle, sizeof szTitle, pparm->pszTitle);
    std::strncat(szTitle, " - download automatically, and chart your stocks...",
                 sizeof szTitle - std::strlen(szTitle) - 1);
    if (!WinSetWindowText(pparm->hwndFrame, szTitle))
        DispErrorMsg(pparm->hab, pparm->hwndFrame, pszModuleName, __LINE__);
}

void SetCharWidth(HWND hwnd) {
    // Zeroed so that a failed query gives width 0 and an empty strip instead of random values.
    FONTMETRICS fm = {};
    HPS hps = WinGetPS(hwnd);
    if (!GpiQueryFontMetrics(hps, sizeof fm, &fm))
        DispErrorMsg(Parm.hab, hwnd, pszModuleName, __LINE__);
    cxChar = static_cast<SHORT>(fm.lAveCharWidth);
    WinReleasePS(hps);

    RECTL rcl;
    WinQueryWindowRect(hwnd, &rcl);
    // Window coordinates grow upwards, so the strip lies below yTop.
    rcl.yBottom = rcl.yTop - fm.lMaxBaselineExt;
    WinInvalidateRect(hwnd, &rcl, FALSE);
}
