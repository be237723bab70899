/*
 * Replaces a window's content by one line of text, holding its presentation space only for the
 * call.
 */
#include "display_message.h"

#include "pmgpi.h"
#include "pmwin.h"

#include <cstring>

void DisplayMessage(HWND hwnd, PCSZ pszText) {
    RECTL rcl;
    FONTMETRICS fm = {};
    HPS hps = WinGetPS(hwnd);
    WinQueryWindowRect(hwnd, &rcl);
    WinFillRect(hps, &rcl, CLR_BACKGROUND);
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    // Text is placed by its baseline, hence the drop by the ascender.
    POINTL ptl = {4, rcl.yTop - fm.lMaxAscender};
    GpiCharStringAt(hps, &ptl, static_cast<LONG>(std::strlen(pszText)), pszText);
    WinReleasePS(hps);
}
