// The start and end of the program's worker threads (the draw and the print thread): each
// makes its anchor block and bare queue, publishes the queue in the record for the main
// thread (atomically), and says it is ready, whether the start worked or not, so that the
// main thread can wait for that instead of looking again and again. A failed start is
// reported to the frame with message 4098 and the thread's caption. Called on the worker.
#pragma once

#include "parm.h"

struct WORKERSTART {
    PCSZ pszCaption; // "Draw Thread Error:" or "Print Thread Error:"
    HMQ* phmqShared; // &Parm.hmqDraw or &Parm.hmqPrint
    HEV hevReady;    // posted once the start has worked or failed
    HEV hevEnded;    // posted by EndWorker
};

// The anchor block with *phmq its queue, or 0 after the failure was reported.
HAB StartWorker(PPARM pparm, const WORKERSTART* pws, HMQ* phmq);
// Withdraws the published queue, destroys it, ends the anchor block, posts hevEnded.
void EndWorker(const WORKERSTART* pws, HAB hab, HMQ hmq);
// Main thread: the worker's queue once its start has worked or failed (0 then).
HMQ WorkerQueue(const WORKERSTART* pws);
