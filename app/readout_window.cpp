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

HWND hwndReadout;
HPS hpsReadoutFit; // no device: holds the client's fit for finding the day
CHAR szReadout[CB_READOUT];
BOOL fReadoutShown;

// The next line of pszText: its length, and where the line after it begins.
std::size_t LineLength(PCSZ psz) {
    const char* pEnd = std::strchr(psz, '\n');
    return pEnd ? static_cast<std::size_t>(pEnd - psz) : std::strlen(psz);
}

// Sizes the window to its text and puts it at the client's top-left corner.
void PlaceReadout(PPARM pparm) {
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
    const LONG cy = cLines * fm.lMaxBaselineExt + 2;
    WinSetWindowPos(hwndReadout, HWND_TOP, 0, rclClient.yTop - cy, cxText + 2 * CX_MARGIN, cy,
                    SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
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
    const LONG lRead = ChartReadout(hpsReadoutFit, ulShowChart, x, szText, sizeof szText);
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
    PlaceReadout(pparm);
    WinInvalidateRect(hwndReadout, nullptr, FALSE);
}

void HideReadout(void) {
    if (!fReadoutShown)
        return;
    fReadoutShown = 0;
    szReadout[0] = '\0';
    WinShowWindow(hwndReadout, FALSE);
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
        fReadoutShown = 0;
        szReadout[0] = '\0';
        break;
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
