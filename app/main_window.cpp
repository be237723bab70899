// The main window's procedure: dispatches each message to its handler.
#include "main_window.h"

#include "clock_timer.h"
#include "dl_sequence.h"
#include "doscalls.h"
#include "draw_flags.h"
#include "draw_inputs.h"
#include "draw_thread.h"
#include "info_window.h"
#include "pmgpi.h"
#include "pmhelp.h"
#include "pmwin.h"
#include "readout_window.h"
#include "res_ids.h"
#include "string_table.h"

#include <cstdio>

USHORT usHardware;
USHORT usPeriod = IDM_PERIOD21;
ULONG flVectorOnly;
LONG xPixelsPerMeter;
LONG yPixelsPerMeter;
SHORT cxChar;
HWND hwndMenu;
BOOL fMinimized;

// The default printer queue is looked up once the window has been painted, so that a slow
// scheduler does not hold back the first sight of the window; until then the print item keeps
// its first state, and opening the File or Options menu looks again in any case.
static void SetPrintItemsAfterFirstPaint(HWND hwnd) {
    if (Parm.fPrintItemsPosted)
        return;
    Parm.fPrintItemsPosted = 1;
    WinPostMsg(hwnd, UM_SETPRINTITEMS, 0, 0);
}

static void MainWndPaint(HWND hwnd) {
    if (Parm.fPictureActive) {
        WndProcPaint(&Parm);
        return;
    }
    RECTL rcl;
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    WinQueryWindowRect(hwnd, &rcl);
    WinFillRect(hps, &rcl, CLR_BACKGROUND);
    WinEndPaint(hps);
}

// Until the first sizing pass has ended the window system erases the background.
static BOOL MainWndEraseBackground(void) {
    DRAWFLAGS df;
    CopyDrawFlags(&Parm, &df);
    return df.fEraseBackground;
}

// A worker thread could not start: show its report and end the program.
static void MainWndThreadError(HWND hwnd, PCSZ pszCaption, PCSZ pszText) {
    WinMessageBox(HWND_DESKTOP, hwnd, pszText, pszCaption, 0, MB_OK | MB_ERROR | MB_MOVEABLE);
    WinPostMsg(hwnd, WM_QUIT, 0, 0);
}

static void MainWndHelpError(ULONG ulError) {
    PSZ pszText;
    if (Parm.hwndHelp && ulError == HMERR_NO_MEMORY) {
        pszText = GetString(Parm.hab, IDS_HELPTERMINATED, FALSE);
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, pszText, Parm.pszTitle, 1, MB_OK | MB_MOVEABLE);
        WinDestroyHelpInstance(Parm.hwndHelp);
        Parm.hwndHelp = 0;
        return;
    }
    pszText = GetString(Parm.hab, IDS_HELPERROR, FALSE);
    std::snprintf(Parm.szErrorText, sizeof Parm.szErrorText, "%s%lx", pszText ? pszText : "",
                  static_cast<unsigned long>(ulError));
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, Parm.szErrorText, Parm.pszTitle, 1,
                  MB_OK | MB_MOVEABLE);
}

MRESULT WndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CREATE:
        return MRFROMLONG(MainWndCreate(hwnd));
    case WM_COMMAND:
        MainWndCommand(hwnd, SHORT1FROMMP(mp1));
        return 0;
    case WM_SIZE:
        MainWndSize(static_cast<SHORT>(SHORT1FROMMP(mp2)), static_cast<SHORT>(SHORT2FROMMP(mp2)));
        return 0;
    case WM_MINMAXFRAME:
        MainWndMinMax(static_cast<const SWP*>(PVOIDFROMMP(mp2)));
        return 0;
    case WM_PAINT:
        MainWndPaint(hwnd);
        SetPrintItemsAfterFirstPaint(hwnd);
        return 0;
    case UM_SETPRINTITEMS:
        if (!Parm.fPrintItemsSet) // a menu or the print key may have looked already
            SetPrintItems(&Parm);
        return 0;
    case WM_MOUSEMOVE:
        ReadoutPointerMoved(&Parm, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
        break; // the default handling keeps the pointer as it is
    case WM_MOUSELEAVE:
        HideReadout();
        return 0;
    case WM_ERASEBACKGROUND:
        return MRFROMLONG(MainWndEraseBackground());
    case WM_TIMER:
        if (SHORT1FROMMP(mp1) == ID_CLOCKTIMER) {
            ClockTimer();
            return 0;
        }
        if (DLTimer(hwnd, SHORT1FROMMP(mp1)))
            return 0;
        break;
    case UM_FOLLOWUPENDED:
        DLFollowUpEnded(hwnd, static_cast<ULONG>(LONGFROMMP(mp1)),
                        static_cast<ULONG>(LONGFROMMP(mp2)));
        return 0;
    case WM_INITMENU:
        if (SHORT1FROMMP(mp1) == IDM_FILE || SHORT1FROMMP(mp1) == IDM_OPTIONS)
            SetPrintItems(&Parm);
        break;
    case UM_THREADERROR:
        MainWndThreadError(hwnd, static_cast<PCSZ>(PVOIDFROMMP(mp1)),
                           static_cast<PCSZ>(PVOIDFROMMP(mp2)));
        return 0;
    case UM_PRINTSTATUS:
        PrintStatus(&Parm, mp1, mp2);
        return 0;
    case UM_PRINTFAILED:
        PrintFailed(&Parm, mp1);
        return 0;
    case HM_QUERY_KEYS_HELP:
        return MRFROMLONG(PANEL_KEYSHELP);
    case HM_ERROR:
        MainWndHelpError(LONGFROMMP(mp1));
        return 0;
    case WM_DESTROY:
        MainWndDestroy(&Parm);
        break;
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
