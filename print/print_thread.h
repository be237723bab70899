// The print thread: a bare message queue that prints the picture on request, so that the
// main window stays responsive while the spooler takes the page. PrintThread runs on its own
// thread; PrintGpiMeta is called by the main thread and hands a request to it; StopPrinting
// may be called from any thread.
#pragma once

#include "draw_inputs.h"
#include "draw_state.h"
#include "parm.h"
#include "worker_start.h"

constexpr ULONG CCHDOCNAME = 8;

// A print request; the print thread releases it (DosFreeMem) with its draw-state copy.
struct PRINTREQUEST {
    CHAR szQueueName[CCHQUEUENAME];
    CHAR szDriverName[CCHDRIVERNAME];
    HWND hwndNotify; // receives the print status messages; 0 for none
    CHAR szDocName[CCHDOCNAME];
    DRAWINPUTS di; // the picture and what it draws from, as they were when it was asked for
};
using PPRINTREQUEST = PRINTREQUEST*;

// Thread entry; ends when message 4099 arrives.
void PrintThread(PPARM pparm);
// The print thread's start record (its caption, queue and events in the record).
WORKERSTART PrintWorkerStart(PPARM pparm);

// Posts ulMsg (4108) with a new request, carrying a copy of the drawing inputs, and a copy of
// the draw state (fGoAhead 1) to the print thread. Returns the post's success; on failure
// nothing stays allocated.
BOOL PrintGpiMeta(PPARM pparm, ULONG ulMsg);

// The program is ending: the page being drawn stops (and is dropped), requests still
// waiting are released unprinted, and no spooler call waits any more (DevStopSpooling), so
// the end never waits for a scheduler that does not answer. Holds until the print thread
// starts again.
void StopPrinting(void);
