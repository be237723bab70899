// The sizing pass: the picture is drawn once with no device while its bounds are collected,
// then fitted to the client window.
#include "display_message.h"
#include "do_draw.h"
#include "doscalls.h"
#include "draw_flags.h"
#include "draw_thread.h"
#include "fit_transform.h"
#include "measure_picture.h"
#include "pmgpi.h"
#include "res_ids.h"
#include "string_table.h"
#include "text_copy.h"

namespace {

// Whether the pointer was inside the client and now has the shape.
BOOL SetPointerIfInside(PPARM pparm, HPOINTER hptr) {
    POINTL ptl;
    RECTL rcl;
    WinQueryPointerPos(HWND_DESKTOP, &ptl);
    WinMapWindowPoints(HWND_DESKTOP, pparm->hwndClient, &ptl, 1);
    WinQueryWindowRect(pparm->hwndClient, &rcl);
    if (!WinPtInRect(pparm->hab, &rcl, &ptl))
        return 0;
    WinSetPointer(HWND_DESKTOP, hptr);
    return 1;
}

} // namespace

void SetTransform(PPARM pparm, const DRAWINPUTS* pdi) {
    HPS hps = pparm->hpsClient;
    GpiErase(hps);
    WinInvalidateRect(pparm->hwndInfo, nullptr, FALSE);
    PSZ pszSizing = GetString(pparm->hab, IDS_SIZING, FALSE);
    DisplayMessage(pparm->hwndClient, pszSizing ? pszSizing : "");
    BOOL fWaitShown = SetPointerIfInside(pparm, pparm->hptrWait);

    // The sizing pass always runs to its end: a newer command must not cut the bounds short.
    SetStopDrawValue(pparm, 0);

    RECTL rclBounds = {BOUNDS_UNMEASURED, BOUNDS_UNMEASURED, BOUNDS_UNMEASURED, BOUNDS_UNMEASURED};
    SetDrawBounds(pparm, &rclBounds);
    SetGoAhead(pparm, 1);
    const ULONG ulDrawn = MeasurePicture(hps, pparm->hdcClient, pdi, pparm->hwndInfo, &rclBounds);
    SetDrawBounds(pparm, &rclBounds);

    if (ulDrawn == DRAW_DONE) {
        RECTL rcl;
        WinQueryWindowRect(pparm->hwndClient, &rcl);
        Transform(&pparm->DrawState, hps, &rcl);
        SetEraseBackground(pparm, 0);
        WinInvalidateRect(pparm->hwndClient, nullptr, FALSE);
    } else {
        // The window shows the error line on every paint until the next command 206.
        CHAR szText[sizeof pparm->szMessage];
        CopyText(szText, sizeof szText, GetString(pparm->hab, IDS_DRAWERROR, FALSE));
        SetDrawMessage(pparm, szText);
        DisplayMessage(pparm->hwndClient, szText);
        SetEraseBackground(pparm, 0);
    }

    // The wait pointer is always taken back, even when the mouse left the client meanwhile.
    if (fWaitShown)
        WinSetPointer(HWND_DESKTOP, pparm->hptrArrow);
    else
        SetPointerIfInside(pparm, pparm->hptrArrow);
    SetStopDrawValue(pparm, 1);
}
