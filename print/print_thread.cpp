/*
 * PrintGpiMeta packs a request and a draw-state copy into two blocks and posts them as mp1 and mp2
 * to the queue in hmqPrint. PrintThread's loop takes them off and gives them to PrintPicture, or
 * frees them once a stop was requested. The blocks change owner with a successful post; after a
 * failed one the sender still frees them.
 */
#include "print_thread.h"

#include "block_release.h"
#include "doscalls.h"
#include "draw_flags.h"
#include "pmwin.h"
#include "print_page.h"
#include "print_stop.h"
#include "text_copy.h"

#include <atomic>

namespace {

void FreeRequest(MPARAM mp1, MPARAM mp2) {
    FreeBlock(PVOIDFROMMP(mp1), nullptr);
    FreeBlock(PVOIDFROMMP(mp2), nullptr);
}

} // namespace

WORKERSTART PrintWorkerStart(PPARM pparm) {
    return {"Print Thread Error:", &pparm->hmqPrint, pparm->hevPrintReady, pparm->hevPrintEnded};
}

void PrintThread(PPARM pparm) {
    // Cleared before StartWorker, so a stop raised while the worker is starting is kept.
    ResetPrintStop();
    const WORKERSTART ws = PrintWorkerStart(pparm);
    HMQ hmq = 0;
    HAB hab = StartWorker(pparm, &ws, &hmq);
    if (!hab)
        return;
    DosSetPriority(PRTYS_THREAD, PRTYC_NOCHANGE, 1, 0);

    QMSG qmsg;
    for (;;) {
        WinGetMsg(hab, &qmsg, 0, 0, 0);
        // UM_QUIT ends the loop, not WinGetMsg's result, so requests posted ahead of it are still
        // printed or released.
        if (qmsg.msg == UM_QUIT)
            break;
        if (qmsg.msg != UM_PRINT)
            continue;
        // Once the program ends, requests still waiting go unprinted: a slow spooler must
        // not hold the end up one job after another.
        if (PrintStopRequested())
            FreeRequest(qmsg.mp1, qmsg.mp2);
        else
            PrintPicture(static_cast<PDRAWSTATE>(PVOIDFROMMP(qmsg.mp2)),
                         static_cast<PPRINTREQUEST>(PVOIDFROMMP(qmsg.mp1)), hab);
    }

    EndWorker(&ws, hab, hmq);
}

// ulMsg has to be UM_PRINT, since the loop passes over other messages without releasing their
// blocks.
BOOL PrintGpiMeta(PPARM pparm, ULONG ulMsg) {
    // Read atomically, as the print thread runs alongside; zero means no queue, so nothing is
    // allocated.
    HMQ hmqPrint = std::atomic_ref<HMQ>(pparm->hmqPrint).load();
    if (!hmqPrint)
        return 0;
    PVOID pvRequest = nullptr;
    PVOID pvState = nullptr;
    if (DosAllocMem(&pvRequest, sizeof(PRINTREQUEST), PAG_COMMIT | PAG_READ | PAG_WRITE))
        return 0;
    if (DosAllocMem(&pvState, sizeof(DRAWSTATE), PAG_COMMIT | PAG_READ | PAG_WRITE)) {
        FreeBlock(pvRequest, nullptr);
        return 0;
    }
    PPRINTREQUEST preq = static_cast<PPRINTREQUEST>(pvRequest);
    CopyText(preq->szQueueName, sizeof preq->szQueueName, pparm->szQueueName);
    CopyText(preq->szDriverName, sizeof preq->szDriverName, pparm->szDriverName);
    preq->hwndNotify = pparm->hwndFrame;
    CopyText(preq->szDocName, sizeof preq->szDocName, "Quotara");
    CopyDrawInputs(pparm, &preq->di);

    PDRAWSTATE pds = static_cast<PDRAWSTATE>(pvState);
    CopyDrawState(pparm, pds);
    pds->fGoAhead = 1;

    if (!WinPostQueueMsg(hmqPrint, ulMsg, MPFROMP(preq), MPFROMP(pds))) {
        FreeRequest(preq, pds);
        return 0;
    }
    return 1;
}
