#include "readout_window.h"

#include "chart_readout.h"
#include "doscalls.h"
#include "draw_flags.h"
#include "draw_inputs.h"
#include "error_report.h"
#include "fit_transform.h"
#include "pmgpi.h"
#include "pmwin.h"
#include "res_ids.h"
#include "track_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr LONG CX_MARGIN = 4;
// Between the line that marks the day and the readout beside it.
constexpr LONG CX_GAP = 6;
constexpr PCSZ pszDayLineClass = "READOUTDAYLINE";
constexpr ULONG ID_DAYLINE = ID_READOUT + 1;

HWND hwndReadout;
HWND hwndDayLine;  // one pel wide, across both panels at the day the readout names
HPS hpsReadoutFit; // no device: holds the client's fit for finding the day
CHAR szReadout[CB_READOUT];
BOOL fReadoutShown;

// The next line of pszText: its length, and where the line after it begins.
std::size_t LineLength(PCSZ psz) {
    const char* pEnd = std::strchr(psz, '\n');
    return pEnd ? static_cast<std::size_t>(pEnd - psz) : std::strlen(psz);
}

BOOL Overlap(const RECTL* prclA, const RECTL* prclB) {
    return prclA->xLeft < prclB->xRight && prclB->xLeft < prclA->xRight &&
           prclA->yBottom < prclB->yTop && prclB->yBottom < prclA->yTop;
}

// Sizes the window to its text and puts it at the top of the client beside the day's line (to
// its right where it fits, else to its left), and below the title where it would cover it.
// The line marks the day across both panels.
void PlaceReadout(PPARM pparm, const READOUTPLACE* pplace) {
    HPS hps = WinGetPS(hwndReadout);
    FONTMETRICS fm = {};
    if (!GpiQueryFontMetrics(hps, sizeof fm, &fm))
        DispErrorMsg(pparm->hab, hwndReadout, pszModuleName, __LINE__);
    LONG cxText = 0, cLines = 0;
    for (PCSZ p = szReadout; *p;) {
        const std::size_t cch = LineLength(p);
        POINTL aptl[TXTBOX_COUNT];
        if (GpiQueryTextBox(hps, static_cast<LONG>(cch), p, TXTBOX_COUNT, aptl))
            cxText = std::max(cxText, aptl[TXTBOX_CONCAT].x);
        ++cLines;
        p += cch;
        if (*p == '\n')
            ++p;
    }
    WinReleasePS(hps);
    RECTL rclClient;
    WinQueryWindowRect(pparm->hwndClient, &rclClient);
    const LONG cx = cxText + 2 * CX_MARGIN;
    const LONG cy = cLines * fm.lMaxBaselineExt + 2;
    LONG x = pplace->xDay + 1 + CX_GAP;
    if (x + cx > rclClient.xRight)
        x = std::max<LONG>(pplace->xDay - CX_GAP - cx, 0);
    RECTL rcl = {x, rclClient.yTop - cy, x + cx, rclClient.yTop};
    if (Overlap(&rcl, &pplace->rclTitle)) {
        rcl.yTop = pplace->rclTitle.yBottom - 1;
        rcl.yBottom = rcl.yTop - cy;
    }
    WinSetWindowPos(hwndReadout, HWND_TOP, rcl.xLeft, rcl.yBottom, cx, cy,
                    SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
    const LONG yBottom = std::max(pplace->yPanelsBottom, rclClient.yBottom);
    const LONG yTop = std::min(pplace->yPanelsTop, rclClient.yTop);
    if (hwndDayLine && yTop > yBottom)
        WinSetWindowPos(hwndDayLine, HWND_TOP, pplace->xDay, yBottom, 1, yTop - yBottom,
                        SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
    else if (hwndDayLine)
        WinShowWindow(hwndDayLine, FALSE);
}

MRESULT WndProcDayLine(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        RECTL rcl;
        HPS hps = WinBeginPaint(hwnd, 0, nullptr);
        WinQueryWindowRect(hwnd, &rcl);
        WinFillRect(hps, &rcl, CLR_DARKGRAY);
        WinEndPaint(hps);
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void PaintReadout(HWND hwnd) {
    RECTL rcl;
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    WinQueryWindowRect(hwnd, &rcl);
    WinFillRect(hps, &rcl, CLR_PALEGRAY);
    GpiSetColor(hps, CLR_BLACK);
    FONTMETRICS fm = {};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    POINTL ptl = {CX_MARGIN, rcl.yTop - 1 - fm.lMaxAscender};
    for (PCSZ p = szReadout; *p;) {
        const std::size_t cch = LineLength(p);
        GpiCharStringAt(hps, &ptl, static_cast<LONG>(cch), p);
        ptl.y -= fm.lMaxBaselineExt;
        p += cch;
        if (*p == '\n')
            ++p;
    }
    WinEndPaint(hps);
}

// A copy of the measured bounds, or 0 while there is no measured picture on show.
BOOL MeasuredPicture(PPARM pparm, DRAWSTATE* pds) {
    return CopyDrawState(pparm, pds) && pds->rclBounds.xLeft != BOUNDS_UNMEASURED;
}

} // namespace

BOOL CreateReadoutWindow(PPARM pparm) {
    if (!WinRegisterClass(pparm->hab, pszReadoutClass, WndProcReadout, 0, 0))
        return 0;
    hwndReadout = WinCreateWindow(pparm->hwndClient, pszReadoutClass, "", WS_SAVEBITS, 0, 0, 1, 1,
                                  pparm->hwndClient, HWND_TOP, ID_READOUT, nullptr, nullptr);
    // Without the line the readout still names the day.
    if (hwndReadout && WinRegisterClass(pparm->hab, pszDayLineClass, WndProcDayLine, 0, 0))
        hwndDayLine = WinCreateWindow(pparm->hwndClient, pszDayLineClass, "", WS_SAVEBITS, 0, 0, 1,
                                      1, pparm->hwndClient, HWND_TOP, ID_DAYLINE, nullptr, nullptr);
    return hwndReadout != 0;
}

void ReadoutPointerMoved(PPARM pparm, LONG x, LONG /*y*/) {
    if (!hwndReadout || !hpsReadoutFit)
        return;
    DRAWSTATE ds;
    if (!pparm->fPictureActive ||
        (ulShowChart != PICTURE_CLOSINGCHART && ulShowChart != PICTURE_FULLCHART) ||
        !MeasuredPicture(pparm, &ds)) {
        HideReadout();
        return;
    }
    // While a load holds the track, or a drawing reads it, what is on show stays.
    if (TrackLoadInProgress())
        return;
    RECTL rcl;
    WinQueryWindowRect(pparm->hwndClient, &rcl);
    Transform(&ds, hpsReadoutFit, &rcl);
    CHAR szText[CB_READOUT];
    DRAWINPUTS di;
    CopyDrawInputs(pparm, &di);
    READOUTPLACE place = {};
    const LONG lRead =
        ChartReadout(hpsReadoutFit, ulShowChart, x, szText, sizeof szText, &di, &place);
    if (lRead == READOUT_BUSY)
        return;
    if (lRead != READOUT_SHOWN) {
        HideReadout();
        return;
    }
    if (fReadoutShown && std::strcmp(szText, szReadout) == 0)
        return;
    std::memcpy(szReadout, szText, sizeof szReadout);
    fReadoutShown = 1;
    PlaceReadout(pparm, &place);
    WinInvalidateRect(hwndReadout, nullptr, FALSE);
}

void HideReadout(void) {
    if (!fReadoutShown)
        return;
    fReadoutShown = 0;
    szReadout[0] = '\0';
    WinShowWindow(hwndReadout, FALSE);
    if (hwndDayLine)
        WinShowWindow(hwndDayLine, FALSE);
}

PCSZ ReadoutText(void) {
    return fReadoutShown ? szReadout : "";
}

MRESULT WndProcReadout(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CREATE: {
        const SIZEL sizl = {0, 0};
        hpsReadoutFit =
            GpiCreatePS(Parm.hab, 0, &sizl, PU_PELS | GPIF_DEFAULT | GPIT_MICRO | GPIA_NOASSOC);
        return MRFROMLONG(hpsReadoutFit ? 0 : 1);
    }
    case WM_PAINT:
        PaintReadout(hwnd);
        return 0;
    case WM_DESTROY:
        if (hpsReadoutFit)
            GpiDestroyPS(hpsReadoutFit);
        hpsReadoutFit = 0;
        hwndReadout = 0;
        hwndDayLine = 0; // a child of the client too, destroyed with it
        fReadoutShown = 0;
        szReadout[0] = '\0';
        break;
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
