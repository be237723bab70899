// The application record shared by the main thread, the draw thread and the print thread, and
// the program's own message numbers. Initialize (program.h) fills the one record Parm at
// start-up; the worker threads get its address. The draw flags (fDrawIdle, fStopDrawValue,
// fEraseBackground), szMessage and DrawState are read and written through draw_flags.h, under
// hmtxDraw; hmqDraw and hmqPrint are written by their threads and read by the main thread
// through atomic access.
// Every other field belongs to the main thread once the workers run.
#pragma once

#include "draw_state.h"
#include "pmtypes.h"

// Messages of the program, above the window system's first user message (WM_USER, 4096).
constexpr ULONG UM_THREADERROR = 4098;   // worker thread -> frame: caption, text
constexpr ULONG UM_QUIT = 4099;          // main -> draw or print thread: end
constexpr ULONG UM_NEWPICTURE = 4100;    // main -> draw thread: sizing pass
constexpr ULONG UM_DRAW = 4101;          // main -> draw thread: draw the picture once
constexpr ULONG UM_REFIT = 4102;         // main -> draw thread: fit to the client again
constexpr ULONG UM_LASTDRAWCMD = 4103;   // commands up to here interrupt a drawing
constexpr ULONG UM_STOP = 4104;          // main -> draw thread: drop what waits before it
constexpr ULONG UM_PRINTSTATUS = 4106;   // print thread -> frame: started (1) or ended (0)
constexpr ULONG UM_PRINTFAILED = 4107;   // print thread -> frame: a job's reason, a block to free
constexpr ULONG UM_PRINT = 4108;         // main -> print thread: print request, draw state
constexpr ULONG UM_SHOWINFO = 4110;      // main -> information window: show (1) or hide (0)
constexpr ULONG UM_MOVEINFO = 4111;      // -> information window: follow the client's corner
constexpr ULONG UM_SHOWMESSAGE = 4113;   // main -> draw thread: write szMessage
constexpr ULONG UM_FOLLOWUPENDED = 4114; // layer -> client: a follow-up command ended: id, status
constexpr ULONG UM_DOWNLOADENDED = 4115; // a download of its own is over: outcome, exit status
constexpr ULONG UM_SETPRINTITEMS = 4116; // client -> client: look up the printer queue for the menu

// A spooler queue's name: up to 127 characters and the zero; the driver text of a queue.
constexpr ULONG CCHQUEUENAME = 128;
constexpr ULONG CCHDRIVERNAME = 128;

struct PARM {
    HAB hab;
    PSZ pszTitle;
    HWND hwndFrame;
    HWND hwndHelp;
    HWND hwndClient;
    HMQ hmqPrint;
    HMQ hmq;
    HMQ hmqDraw;
    HPS hpsPrint;
    HPS hpsRegion;
    HPS hpsClient;
    TID tidDraw;
    TID tidPrint;
    HEV hevPrintEnded;
    HEV hevDrawEnded;
    HEV hevPrintReady; // posted once the print thread's start has worked or failed
    HEV hevDrawReady;  // the same for the draw thread
    HDC hdcClient;
    HMTX hmtxDraw;
    HPOINTER hptrWait;
    HPOINTER hptrArrow;
    CHAR szErrorText[200];
    CHAR szQueueName[CCHQUEUENAME];
    CHAR szDriverName[CCHDRIVERNAME];
    CHAR szMessage[200];
    LONG lDrawKind;
    BOOL fPrinting;
    BOOL fPrintItemEnabled;
    BOOL fPrintItemsPosted; // the lookup after the first paint has been asked for
    BOOL fPrintItemsSet;    // the default queue has been looked up at least once
    BOOL fEraseBackground;
    BOOL fStopDrawValue;
    BOOL fPictureActive;
    BOOL fDrawIdle;
    DRAWSTATE DrawState;
    HWND hwndInfo;
    BOOL fInfoShown;
    LONG cxInfo;
    LONG cyInfo;
    LONG yInfoText;
};
using PPARM = PARM*;

// tidDraw while there is no draw thread.
constexpr TID TID_NONE = static_cast<TID>(-1);

extern PARM Parm;
