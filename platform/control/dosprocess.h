// Commands run through the shell without waiting for them: a text is run as "/bin/sh -c TEXT"
// exactly as given, in a process group of its own, with standard input from /dev/null,
// standard output and error shared with this program (or handed to a hook), in this process's
// working folder and environment. When the command has ended,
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

// What a command writes on its standard output and error, as it is read, on the GUI thread.
using PFNCOMMANDOUTPUT = void (*)(PVOID pUser, PCSZ pchBytes, ULONG cb);
// As DosStartCommand, with the command's standard output and error read through a pipe and
// given to pfnOutput instead of this program's; what it wrote before its end is given before
// msgEnded is posted.
APIRET DosStartCommandWithOutput(PCSZ command, HWND hwndNotify, ULONG msgEnded,
                                 PFNCOMMANDOUTPUT pfnOutput, PVOID pUser, ULONG* pidCommand);

// Ends command idCommand's whole process group at once (SIGKILL, so whatever it started
// goes too); its end is posted as any end is (status 128 + 9). ERROR_INVALID_PARAMETER when
// it is not running.
APIRET DosStopCommand(ULONG idCommand);

// Whether command id has not ended (or its end has not been seen) yet.
BOOL DosQueryCommandRunning(ULONG idCommand);
