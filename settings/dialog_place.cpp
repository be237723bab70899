/*
 * Centres a window by halving the screen space its size leaves over: 400 wide on a screen of 1000
 * gives x = (1000 - 400) / 2 = 300.
 */
#include "dialog_place.h"

#include "pmwin.h"

BOOL CentreDlgBox(HWND hwnd) {
    LONG cxScreen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    LONG cyScreen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    RECTL rcl;
    WinQueryWindowRect(hwnd, &rcl);
    WinSetWindowPos(hwnd, HWND_TOP, (rcl.xLeft + cxScreen - rcl.xRight) / 2,
                    (rcl.yBottom + cyScreen - rcl.yTop) / 2, rcl.xRight - rcl.xLeft,
                    rcl.yTop - rcl.yBottom, SWP_MOVE | SWP_SIZE);
    return 1;
}
