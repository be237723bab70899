// Start-up, main loop and shutdown of the program, all on the main thread: Initialize creates
// the record, the semaphores, the main window with its help instance, the information window
// and the two worker threads; MainLoop serves the main thread's queue until the quit message;
// EndProgram takes everything down again, after a full or a partial start.
#pragma once

#include "parm.h"

// 1 when everything was created; 0 on a failure, szErrorText then holds the reason where the
// failing step has one.
BOOL Initialize(void);
// Shows szErrorText in a message box with the system's default caption.
void ReportError(void);
// Takes messages and dispatches them until the quit message; then stops the drawing of a
// page being printed.
void MainLoop(void);
// Shuts the program down in a fixed order. Safe once after a full or a partial start.
void EndProgram(void);

// For tests: the number (7 to 16) of a start-up step that Initialize takes as failed without
// making its call. 0, the program's value, fails none.
extern ULONG ulInitFailStep;
