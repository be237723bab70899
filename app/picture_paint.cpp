// The main window's paint handler while a picture is active: every paint has the draw thread
// draw the whole picture again, or the message that replaces it.
#include "doscalls.h"
#include "draw_flags.h"
#include "draw_thread.h"
#include "main_window.h"
#include "pmgpi.h"
#include "pmwin.h"

MRESULT WndProcPaint(PPARM pparm) {
    HRGN hrgn = GpiCreateRegion(pparm->hpsRegion, 0, nullptr);
    WinQueryUpdateRegion(pparm->hwndClient, hrgn);
    DRAWFLAGS df;
    CopyDrawFlags(pparm, &df);
    if (!df.fEraseBackground)
        SendCommand(pparm, df.fMessage ? UM_SHOWMESSAGE : UM_DRAW, 0);
    WinValidateRegion(pparm->hwndClient, hrgn, FALSE);
    if (hrgn)
        GpiDestroyRegion(pparm->hpsRegion, hrgn);
    return 0;
}
