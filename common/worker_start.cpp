/*
 * Brings a worker's message queue into being and hands it to the main thread through a shared
 * field and an event semaphore.
 */
#include "worker_start.h"

#include "doscalls.h"
#include "pmwin.h"

#include <atomic>

namespace {

HAB FailStart(PPARM pparm, const WORKERSTART* pws, PCSZ pszText) {
    WinPostMsg(pparm->hwndFrame, UM_THREADERROR, MPFROMP(pws->pszCaption), MPFROMP(pszText));
    // Posted on failure too, or WorkerQueue would wait forever.
    DosPostEventSem(pws->hevReady);
    return 0;
}

} // namespace

HAB StartWorker(PPARM pparm, const WORKERSTART* pws, HMQ* phmq) {
    HAB hab = WinInitialize(0);
    if (!hab)
        return FailStart(pparm, pws, "WinInitialize failed!");
    *phmq = WinCreateMsgQueue(hab, 0);
    if (!*phmq) {
        WinTerminate(hab);
        return FailStart(pparm, pws, "Cannot Create Message Queue.");
    }
    // Stored before the post, so the woken main thread finds the queue.
    std::atomic_ref<HMQ>(*pws->phmqShared).store(*phmq);
    DosPostEventSem(pws->hevReady);
    return hab;
}

void EndWorker(const WORKERSTART* pws, HAB hab, HMQ hmq) {
    // Withdrawn before it is destroyed, so a later load gives 0, not a dead handle.
    std::atomic_ref<HMQ>(*pws->phmqShared).store(0);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    DosPostEventSem(pws->hevEnded);
}

HMQ WorkerQueue(const WORKERSTART* pws) {
    WinWaitEventSem(pws->hevReady, SEM_INDEFINITE_WAIT);
    return std::atomic_ref<HMQ>(*pws->phmqShared).load();
}
