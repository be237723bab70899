// Commands run through the shell without waiting for them: a text is run as "/bin/sh -c TEXT"
// exactly as given, with standard input from /dev/null, standard output and error shared with
// this program, in this process's working folder and environment. When the command has ended,
// the window given at its start is posted a message with the command's id and its exit status,
// so the caller's message loop keeps running meanwhile. The layer reaps its own children only.
//
// GUI thread only (the thread that serves the windows): the end is seen while that thread
// serves its queue.
#pragma once

#include "pmtypes.h"

// Starts the command; returns NO_ERROR with its id (never 0), or ERROR_INVALID_PARAMETER (a
// null or empty command, no window, not the GUI thread) or ERROR_NOT_ENOUGH_MEMORY (no process
// could be made) with the id 0. When it ends, msgEnded is posted to hwndNotify with
// mp1 = the id and mp2 = the exit status (0 to 255; a command ended by a signal
// counts 128 + the signal number, as the shell counts).
APIRET DosStartCommand(PCSZ command, HWND hwndNotify, ULONG msgEnded, ULONG* pidCommand);

// Whether command id has not ended (or its end has not been seen) yet.
BOOL DosQueryCommandRunning(ULONG idCommand);
