// The draw thread's start, its loop over the drawing commands, and SendCommand.
#include "draw_thread.h"

#include "display_message.h"
#include "do_draw.h"
#include "doscalls.h"
#include "draw_flags.h"
#include "fit_transform.h"
#include "pmgpi.h"
#include "res_ids.h"
#include "worker_start.h"

#include <atomic>

namespace {

BOOL MessageMode(PPARM pparm) {
    DRAWFLAGS df;
    CopyDrawFlags(pparm, &df);
    return df.fMessage;
}

// The peek leaves the message queued, so asking never consumes a command.
BOOL Waits(HAB hab, ULONG msgFirst, ULONG msgLast) {
    QMSG qmsg;
    return WinPeekMsg(hab, &qmsg, 0, msgFirst, msgLast, PM_NOREMOVE);
}

// Acts on one command; returns 0 for the quit command.
BOOL DoCommand(PPARM pparm, const QMSG* pqmsg) {
    switch (pqmsg->msg) {
    case UM_QUIT:
        return 0;
    case UM_NEWPICTURE:
        if (!MessageMode(pparm)) {
            DRAWINPUTS di;
            CopyDrawInputs(pparm, &di);
            SetTransform(pparm, &di);
        }
        break;
    case UM_DRAW:
        if (!MessageMode(pparm)) {
            DRAWINPUTS di;
            CopyDrawInputs(pparm, &di);
            DoDraw(pparm->hpsClient, &pparm->DrawState, &di, pparm->hwndInfo);
        }
        break;
    case UM_REFIT:
        if (!MessageMode(pparm)) {
            // A refit reuses the bounds kept in DrawState and changes only the view; nothing is
            // measured or drawn.
            RECTL rcl;
            WinQueryWindowRect(pparm->hwndClient, &rcl);
            Transform(&pparm->DrawState, pparm->hpsClient, &rcl);
        }
        break;
    case UM_SHOWMESSAGE: {
        CHAR szText[sizeof pparm->szMessage];
        CopyDrawMessage(pparm, szText, sizeof szText);
        DisplayMessage(pparm->hwndClient, szText);
        break;
    }
    default: // 4104 and anything else: nothing beyond the collapse
        break;
    }
    return 1;
}

} // namespace

void CollapseCommands(HAB hab, QMSG* pqmsg) {
    // Without this check the loop below would throw away ordinary commands and then block in
    // WinGetMsg for a message that may never come.
    if (!Waits(hab, UM_NEWPICTURE, UM_NEWPICTURE) && !Waits(hab, UM_STOP, UM_STOP))
        return;
    // With UM_DRAW in hand and UM_REFIT, UM_NEWPICTURE, UM_DRAW queued, UM_REFIT is dropped,
    // UM_NEWPICTURE is taken and the last UM_DRAW stays for the next round.
    do {
        WinGetMsg(hab, pqmsg, 0, 0, 0);
    } while (pqmsg->msg != UM_NEWPICTURE && pqmsg->msg != UM_STOP);
}

BOOL DrawCommandWaits(HAB hab) {
    return Waits(hab, UM_QUIT, UM_LASTDRAWCMD);
}

BOOL SendCommand(PPARM pparm, ULONG ulMsg, MPARAM mp) {
    // The handle is loaded once, atomically, so the value tested is the value posted to.
    HMQ hmqDraw = std::atomic_ref<HMQ>(pparm->hmqDraw).load();
    if (!hmqDraw)
        return 0;
    // The stop request goes out before the post, so a drawing in progress can give way before the
    // command is reached.
    if (ulMsg <= UM_LASTDRAWCMD)
        StopDrawingForCommand(pparm);
    return WinPostQueueMsg(hmqDraw, ulMsg, mp, 0);
}

WORKERSTART DrawWorkerStart(PPARM pparm) {
    return {"Draw Thread Error:", &pparm->hmqDraw, pparm->hevDrawReady, pparm->hevDrawEnded};
}

void DrawThread(PPARM pparm) {
    const WORKERSTART ws = DrawWorkerStart(pparm);
    HMQ hmq = 0;
    HAB hab = StartWorker(pparm, &ws, &hmq);
    if (!hab)
        return;

    // Posted only after StartWorker has succeeded, so a thread that could not start asks for no
    // picture.
    WinPostMsg(pparm->hwndFrame, WM_COMMAND, MPFROMSHORT(IDM_SETUPPICTURE),
               MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    DosSetPriority(PRTYS_THREAD, PRTYC_NOCHANGE, 1, 0);

    QMSG qmsg;
    for (;;) {
        SetDrawIdle(pparm, 1);
        WinGetMsg(hab, &qmsg, 0, 0, 0);
        SetDrawIdle(pparm, 0);

        CollapseCommands(hab, &qmsg);
        // Judged after the collapse, on what is still queued: a message from UM_QUIT to
        // UM_LASTDRAWCMD makes DoDraw skip this command, while UM_STOP lies outside that range and
        // does not. The sizing pass sets its own go-ahead.
        SetGoAhead(pparm, !DrawCommandWaits(hab));
        if (!DoCommand(pparm, &qmsg))
            break;
    }

    DosSetPriority(PRTYS_THREAD, PRTYC_IDLETIME, 0, 0);
    EndWorker(&ws, hab, hmq);
}
