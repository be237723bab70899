// The draw thread: draws the selected picture into the client window on command, so that the
// main window stays responsive. The main thread talks to it only through SendCommand (the
// commands 4099 to 4113 of parm.h), the record's draw flags and the drawing inputs, which the
// thread copies at the start of each drawing command and draws from.
//
// DrawThread runs on its own thread; SendCommand on the main thread; CollapseCommands and
// DrawCommandWaits on the thread whose queue they look at; SetTransform on the draw thread.
#pragma once

#include "draw_inputs.h"
#include "parm.h"
#include "pmwin.h"
#include "worker_start.h"

// Thread entry; ends when command 4099 arrives.
void DrawThread(PPARM pparm);
// The draw thread's start record (its caption, queue and events in the record).
WORKERSTART DrawWorkerStart(PPARM pparm);

// Posts a drawing command to the draw thread; a command up to 4103 interrupts a drawing in
// progress unless a sizing pass runs. 0 when the thread has no queue yet or the post failed.
BOOL SendCommand(PPARM pparm, ULONG ulMsg, MPARAM mp);

// If a 4100 or a 4104 waits in the calling thread's queue, the message just taken (*pqmsg)
// and every message before the first such one are dropped and that one is taken instead.
void CollapseCommands(HAB hab, QMSG* pqmsg);
// Whether a message numbered 4099 to 4103 waits in the calling thread's queue.
BOOL DrawCommandWaits(HAB hab);

// The sizing pass (command 4100): measures the picture of *pdi invisibly, then fits it to the
// client.
void SetTransform(PPARM pparm, const DRAWINPUTS* pdi);
