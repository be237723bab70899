// The draw thread: draws the selected picture into the client window on command, so that the
// main window stays responsive. The main thread talks to it only through SendCommand (the
// commands 4099 to 4113 of parm.h) and the record's draw flags; WndProcPaint, the main
// window's paint handler while a picture is active, turns paints into commands.
//
// DrawThread runs on its own thread; SendCommand and WndProcPaint on the main thread;
// CollapseCommands and DrawCommandWaits on the thread whose queue they look at.
#pragma once

#include "parm.h"
#include "pmwin.h"

// Thread entry; ends when command 4099 arrives.
void DrawThread(PPARM pparm);

// Posts a drawing command to the draw thread; a command up to 4103 interrupts a drawing in
// progress unless a sizing pass runs. 0 when the thread has no queue yet or the post failed.
BOOL SendCommand(PPARM pparm, ULONG ulMsg, MPARAM mp);

// If a 4100 or a 4104 waits in the calling thread's queue, the message just taken (*pqmsg)
// and every message before the first such one are dropped and that one is taken instead.
void CollapseCommands(HAB hab, QMSG* pqmsg);
// Whether a message numbered 4099 to 4103 waits in the calling thread's queue.
BOOL DrawCommandWaits(HAB hab);

// The sizing pass (command 4100): measures the picture invisibly, then fits it to the client.
void SetTransform(PPARM pparm);

// The paint handler of the main window while fPictureActive is 1. Returns 0.
MRESULT WndProcPaint(PPARM pparm);
