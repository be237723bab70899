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
    POINTL ptl = {4, rcl.yTop - fm.lMaxAscender};
    GpiCharStringAt(hps, &ptl, static_cast<LONG>(std::strlen(pszText)), pszText);
    WinReleasePS(hps);
}

void TextWithGpi(HPS hps) {
    static const CHAR szBanner[] = "Quotara - Brightwell, Inc.";
    POINTL ptl = {0, 0};
    GpiSetColor(hps, CLR_DARKPINK);
    GpiCharStringAt(hps, &ptl, static_cast<LONG>(sizeof szBanner - 1), szBanner);
}
