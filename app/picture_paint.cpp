// The main window's paint handler while a picture is active: every paint has the draw thread
// draw the whole picture again, or the message that replaces it.
#include "doscalls.h"
#include "draw_thread.h"
#include "main_window.h"
#include "pmgpi.h"
#include "pmwin.h"

MRESULT WndProcPaint(PPARM pparm) {
    HRGN hrgn = GpiCreateRegion(pparm->hpsRegion, 0, nullptr);
    while (WinRequestMutexSem(pparm->hmtxDraw, SEM_INDEFINITE_WAIT) == ERROR_INTERRUPT) {
    }
    WinQueryUpdateRegion(pparm->hwndClient, hrgn);
    if (pparm->fEraseBackground) {
        DosReleaseMutexSem(pparm->hmtxDraw);
    } else {
        ULONG ulCommand = pparm->szMessage[0] ? UM_SHOWMESSAGE : UM_DRAW;
        DosReleaseMutexSem(pparm->hmtxDraw);
        SendCommand(pparm, ulCommand, 0);
    }
    WinValidateRegion(pparm->hwndClient, hrgn, FALSE);
    if (hrgn)
        GpiDestroyRegion(pparm->hpsRegion, hrgn);
    return 0;
}
