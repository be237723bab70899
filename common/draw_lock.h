// The lock of what the draw thread shares with the other threads (the drawing inputs, the draw
// flags and the draw state): hmtxDraw of the application record. Only the modules that own
// those values take it; any thread may call them.
#pragma once

#include "doscalls.h"
#include "parm.h"
#include "pmwin.h"

// Runs work under hmtxDraw. A thread with a queue goes on serving the calls other threads send
// it while it waits for the lock (WinRequestMutexSem), so that a holder that needs the main
// thread meanwhile is never stuck. Before the semaphores exist (and in tests without a program)
// there is no other thread to guard against, and the work goes ahead without the lock.
template <typename Work> void UnderDrawLock(PPARM pparm, Work work) {
    BOOL fLocked = 0;
    if (pparm->hmtxDraw) {
        APIRET rc;
        while ((rc = WinRequestMutexSem(pparm->hmtxDraw, SEM_INDEFINITE_WAIT)) == ERROR_INTERRUPT) {
        }
        fLocked = rc == NO_ERROR;
    }
    work();
    if (fLocked)
        DosReleaseMutexSem(pparm->hmtxDraw);
}
