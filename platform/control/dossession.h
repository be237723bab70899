// The session manager: starts a program in a session of its own, shown in a session window
// that is a terminal (80 columns by 25 rows), and stops such a session.
//
// A session is a child process on a pseudo-terminal. The program is started directly from its
// path (drive letters and backslashes resolved as by paths.h), never through a shell and never
// searched for on PATH, with PgmInputs, when not empty, as its one and only argument (it is not
// split into words), in this process's working folder and environment, with TERM naming an
// xterm-compatible terminal. A program that cannot be started opens no window and gives the
// return code of the failure (ERROR_FILE_NOT_FOUND for a missing program).
//
// The session window is a frame titled PgmTitle with a client that draws the terminal and
// sends what the user types to the program. Its frame has a system menu (FID_SYSMENU) whose
// item SC_PASTE_SESSION, chosen with MM_SELECTITEM, types the clipboard's text item into the
// program, paced on the layer clock (pmclipboard.h tells what becomes of a private item); its
// bytes reach the program as they stand (a carriage return types Enter, a tab types Tab), no
// character set is decoded on the way.
// When the program ends, its window closes by itself. Closing the window (the user, or
// WinDestroyWindow on the frame) or DosStopSession hangs the program up: its process group
// gets SIGHUP at once, and SIGKILL when the program has ended or is still there after a grace
// period (3 s) on the layer clock, so nothing it started stays behind. The layer reaps its own
// children only. At the end of this process (when the GUI thread's message queue is
// destroyed) every session still running is hung up the same way, with the grace in real
// time: that end takes at most about 4 s.
//
// Whatever a program writes is shown without crashing or freezing the window: the terminal
// passes it through a guard (sequences with too many parameters are cut, a repeat with
// nothing to repeat is dropped, a sequence's length is bounded) and reads a flood piece by
// piece, serving the windows in between.
//
// A session started in the foreground takes the keyboard focus (WinQueryFocus answers its
// client) until the focus is moved or the window is gone; "the session window no longer has
// the focus" is therefore also the sign that its program has ended.
//
// GUI thread only (the thread that serves the windows); the work of a session (reading its
// output, pacing the keys, the grace period) is done while that thread serves its queue.
#pragma once

#include "doscalls.h"
#include "pmtypes.h"

constexpr USHORT SSF_RELATED_INDEPENDENT = 0;
constexpr USHORT SSF_RELATED_CHILD = 1;
constexpr USHORT SSF_FGBG_FORE = 0; // takes the keyboard focus
constexpr USHORT SSF_FGBG_BACK = 1; // shown without taking the focus
constexpr USHORT SSF_TRACEOPT_NONE = 0;
constexpr USHORT SSF_INHERTOPT_PARENT = 1;
constexpr USHORT SSF_TYPE_WINDOWEDVDM = 7;
constexpr USHORT SSF_CONTROL_SETPOS = 0x8000; // InitXPos .. InitYSize place the window

// The start record. Length, Related, TraceOpt, InheritOpt, SessionType and Reserved are taken
// as the values above; every session is a terminal window inheriting this process's folder
// and environment. TermQ, Environment, IconFile and PgmHandle are not supported and must be
// null (anything else is ERROR_INVALID_PARAMETER). Without SSF_CONTROL_SETPOS the window gets
// a default place and size. InitXPos and InitYPos place the window's bottom-left corner in
// desktop pels, y up. On a failed start the program's name is copied into ObjectBuffer
// (ObjectBuffLen bytes, always terminated).
struct STARTDATA {
    USHORT Length;
    USHORT Related;
    USHORT FgBg;
    USHORT TraceOpt;
    PSZ PgmTitle;
    PSZ PgmName;
    PSZ PgmInputs;
    PVOID TermQ;
    PVOID Environment;
    USHORT InheritOpt;
    USHORT SessionType;
    PSZ IconFile;
    ULONG PgmHandle;
    USHORT PgmControl;
    SHORT InitXPos;
    SHORT InitYPos;
    USHORT InitXSize;
    USHORT InitYSize;
    USHORT Reserved;
    PSZ ObjectBuffer;
    ULONG ObjectBuffLen;
};

constexpr APIRET ERROR_BAD_EXE_FORMAT = 193;
constexpr APIRET ERROR_SMG_SESSION_NOT_FOUND = 369;

// Starts the session; returns NO_ERROR with the session's id (never 0) and the program's
// process id, or the failure's return code (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND,
// ERROR_ACCESS_DENIED, ERROR_NOT_ENOUGH_MEMORY, ERROR_BAD_EXE_FORMAT, ERROR_INVALID_PARAMETER)
// with both set to 0.
APIRET DosStartSession(const STARTDATA* psd, ULONG* pidSession, PID* ppid);

// Hangs up session idSession (scope STOP_SESSION_SPECIFIED): its window closes at once and
// its program is ended as when the window is closed. ERROR_SMG_SESSION_NOT_FOUND when no such
// session runs any more.
constexpr ULONG STOP_SESSION_SPECIFIED = 0;
APIRET DosStopSession(ULONG scope, ULONG idSession);

// The frame window of session idSession while it has one, else 0.
HWND DosQuerySessionWindow(ULONG idSession);

// Receives each piece of what a session's program writes to its terminal, as it is read (the
// raw bytes, escape sequences included), on the GUI thread.
using PFNSESSIONOUTPUT = void (*)(PVOID pUser, PCSZ pchBytes, ULONG cb);
// Sets (or with null removes) the output hook of session idSession; one hook per session.
// ERROR_SMG_SESSION_NOT_FOUND when no such session runs any more.
APIRET DosSetSessionOutputHook(ULONG idSession, PFNSESSIONOUTPUT pfn, PVOID pUser);

// Events of a session, as they happen, on the GUI thread (never the keys themselves):
// SESSION_EVENT_KEY and SESSION_EVENT_ENTER when a pasted key, or a pasted line end (Enter or
// a line feed), has been typed into the program (ulDetail 1 when the terminal echoes typing
// itself, so that the echo of a line end is one the program did not write); SESSION_EVENT_ENDED
// when the program ended by itself and SESSION_EVENT_HUNG_UP when its window was closed or the
// session stopped (one of the two, once, when the window goes).
constexpr ULONG SESSION_EVENT_KEY = 1;
constexpr ULONG SESSION_EVENT_ENTER = 2;
constexpr ULONG SESSION_EVENT_ENDED = 3;
constexpr ULONG SESSION_EVENT_HUNG_UP = 4;
using PFNSESSIONEVENT = void (*)(PVOID pUser, ULONG ulEvent, ULONG ulDetail);
// Sets (or with null removes) the event hook of session idSession; one hook per session.
// ERROR_SMG_SESSION_NOT_FOUND when no such session runs any more.
APIRET DosSetSessionEventHook(ULONG idSession, PFNSESSIONEVENT pfn, PVOID pUser);

// The system menu item of a session window that pastes the clipboard's text.
constexpr USHORT SC_PASTE_SESSION = 159;
