// The sizing pass: the picture is drawn once with no device while its bounds are collected,
// then fitted to the client window.
#include "display_message.h"
#include "do_draw.h"
#include "doscalls.h"
#include "draw_thread.h"
#include "fit_transform.h"
#include "helpers.h"
#include "pmgpi.h"
#include "res_ids.h"

#include <cstring>

namespace {

void SetPointerIfInside(PPARM pparm, HPOINTER hptr) {
    POINTL ptl;
    RECTL rcl;
    WinQueryPointerPos(HWND_DESKTOP, &ptl);
    WinMapWindowPoints(HWND_DESKTOP, pparm->hwndClient, &ptl, 1);
    WinQueryWindowRect(pparm->hwndClient, &rcl);
    if (WinPtInRect(pparm->hab, &rcl, &ptl))
        WinSetPointer(HWND_DESKTOP, hptr);
}

void SetEraseBackground(PPARM pparm, BOOL fErase) {
    DosRequestMutexSem(pparm->hmtxDraw, SEM_INDEFINITE_WAIT);
    pparm->fEraseBackground = fErase;
    DosReleaseMutexSem(pparm->hmtxDraw);
}

} // namespace

void SetTransform(PPARM pparm) {
    HPS hps = pparm->hpsClient;
    GpiErase(hps);
    WinInvalidateRect(pparm->hwndInfo, nullptr, FALSE);
    PSZ pszSizing = GetString(pparm->hab, IDS_SIZING, FALSE);
    DisplayMessage(pparm->hwndClient, pszSizing ? pszSizing : "");
    SetPointerIfInside(pparm, pparm->hptrWait);

    // The sizing pass always runs to its end: a newer command must not cut the bounds short.
    DosRequestMutexSem(pparm->hmtxDraw, SEM_INDEFINITE_WAIT);
    pparm->fStopDrawValue = 0;
    GpiSetStopDraw(hps, SDW_OFF);
    DosReleaseMutexSem(pparm->hmtxDraw);

    RECTL rclBounds = {BOUNDS_UNMEASURED, BOUNDS_UNMEASURED, BOUNDS_UNMEASURED, BOUNDS_UNMEASURED};
    pparm->DrawState.rclBounds = rclBounds;
    GpiResetBoundaryData(hps);
    GpiAssociate(hps, 0);
    GpiSetDrawControl(hps, DCTL_BOUNDARY, DCTL_ON);

    pparm->DrawState.fGoAhead = 1;
    ULONG ulDrawn = DoDraw(hps, &pparm->DrawState, pparm->hwndInfo);

    GpiQueryBoundaryData(hps, &rclBounds);
    DosRequestMutexSem(pparm->hmtxDraw, SEM_INDEFINITE_WAIT);
    pparm->DrawState.rclBounds = rclBounds;
    DosReleaseMutexSem(pparm->hmtxDraw);
    GpiAssociate(hps, pparm->hdcClient);
    GpiSetDrawControl(hps, DCTL_BOUNDARY, DCTL_OFF);
    GpiResetPS(hps, GRES_ALL);

    if (ulDrawn == DRAW_DONE) {
        RECTL rcl;
        WinQueryWindowRect(pparm->hwndClient, &rcl);
        Transform(&pparm->DrawState, hps, &rcl);
        SetEraseBackground(pparm, 0);
        WinInvalidateRect(pparm->hwndClient, nullptr, FALSE);
    } else {
        // The window shows the error line on every paint until the next command 206.
        CHAR szText[sizeof pparm->szMessage];
        PSZ pszError = GetString(pparm->hab, IDS_DRAWERROR, FALSE);
        std::strncpy(szText, pszError ? pszError : "", sizeof szText - 1);
        szText[sizeof szText - 1] = '\0';
        DosRequestMutexSem(pparm->hmtxDraw, SEM_INDEFINITE_WAIT);
        std::memcpy(pparm->szMessage, szText, sizeof szText);
        DosReleaseMutexSem(pparm->hmtxDraw);
        DisplayMessage(pparm->hwndClient, szText);
        SetEraseBackground(pparm, 0);
    }

    SetPointerIfInside(pparm, pparm->hptrArrow);
    DosRequestMutexSem(pparm->hmtxDraw, SEM_INDEFINITE_WAIT);
    pparm->fStopDrawValue = 1;
    DosReleaseMutexSem(pparm->hmtxDraw);
}
