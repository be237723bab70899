/*
 * Shows a small notice while a job prints and keeps the print menu item in step with the printer.
 * PrintStatus stores the new state in the record, sends UM_SHOWINFO to the window and then lets
 * SetPrintItems decide on the item. WndProcI finds that record through its window pointer; the
 * first show measures the window, and each show places it through UM_MOVEINFO. The notice text is
 * a heap copy that lives from WM_CREATE to WM_DESTROY.
 */
#include "info_window.h"

#include "block_release.h"
#include "error_report.h"
#include "main_window.h"
#include "pmgpi.h"
#include "pmwin.h"
#include "print_queue.h"
#include "res_ids.h"
#include "string_table.h"

#include <cstdlib>
#include <cstring>

static PSZ pszInfoText;

void SetPrintItems(PPARM pparm) {
    HWND hwndMenuBar = WinWindowFromID(pparm->hwndFrame, FID_MENU);
    pparm->fPrintItemsSet = 1;
    // The default queue is looked for afresh each time: the user may have chosen another
    // printer, or added or removed one, since the last time.
    pparm->szQueueName[0] = '\0';
    if (!QueryDefaultQueue(pparm->szQueueName, pparm->szDriverName)) {
        pparm->szQueueName[0] = '\0';
        // fPrintItemEnabled mirrors the menu, so a message goes out only when the state changes.
        if (pparm->fPrintItemEnabled) {
            EnableMenuItem(hwndMenuBar, IDM_PRINT, FALSE);
            pparm->fPrintItemEnabled = 0;
        }
        return;
    }
    if (pparm->fPrintItemEnabled && pparm->fPrinting) {
        EnableMenuItem(hwndMenuBar, IDM_PRINT, FALSE);
        pparm->fPrintItemEnabled = 0;
    } else if (!pparm->fPrintItemEnabled && !pparm->fPrinting) {
        EnableMenuItem(hwndMenuBar, IDM_PRINT, TRUE);
        pparm->fPrintItemEnabled = 1;
    }
}

void PrintFailed(PPARM pparm, MPARAM mp1) {
    PSZ pszText = static_cast<PSZ>(PVOIDFROMMP(mp1));
    WinMessageBox(HWND_DESKTOP, pparm->hwndClient, pszText, pparm->pszTitle, 0,
                  MB_OK | MB_WARNING | MB_MOVEABLE);
    // The message box returns only once it is dismissed, so the text is no longer in use here.
    FreeBlock(pszText, nullptr);
}

void PrintStatus(PPARM pparm, MPARAM mp1, MPARAM mp2) {
    // Stored first, because SetPrintItems reads it to choose the item's state.
    pparm->fPrinting = SHORT1FROMMP(mp1);
    pparm->hpsPrint = static_cast<HPS>(LONGFROMMP(mp2));
    WinSendMsg(pparm->hwndInfo, UM_SHOWINFO, mp1, 0);
    SetPrintItems(pparm);
}

// The first show measures the default font: one line high, twelve characters wide.
static void SizeInfoWindow(HWND hwnd, PPARM pparm) {
    FONTMETRICS fm = {};
    HPS hps = WinGetPS(hwnd);
    if (!GpiQueryFontMetrics(hps, sizeof fm, &fm))
        DispErrorMsg(pparm->hab, hwnd, pszModuleName, __LINE__);
    WinReleasePS(hps);
    pparm->cyInfo = fm.lMaxBaselineExt;
    pparm->yInfoText = fm.lMaxDescender;
    pparm->cxInfo = 12 * fm.lAveCharWidth;
    WinSetWindowPos(hwnd, 0, 0, 0, pparm->cxInfo, pparm->cyInfo, SWP_SIZE | SWP_HIDE);
}

static void ShowInfoWindow(HWND hwnd, PPARM pparm, MPARAM mp1) {
    // Width 0 marks a window not yet measured; if the font query fails it stays 0 and the next
    // show measures again.
    if (pparm->cxInfo == 0)
        SizeInfoWindow(hwnd, pparm);
    pparm->fInfoShown = SHORT1FROMMP(mp1);
    if (!pparm->fInfoShown) {
        WinShowWindow(hwnd, FALSE);
        return;
    }
    WinSendMsg(hwnd, UM_MOVEINFO, 0, 0);
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

static void MoveInfoWindow(HWND hwnd, PPARM pparm) {
    if (!pparm->fInfoShown)
        return;
    SWP swp;
    WinQueryWindowPos(pparm->hwndClient, &swp);
    // The origin is the bottom-left corner: a 640 by 400 client and a 96 by 16 window give
    // position 544, 384.
    WinSetWindowPos(hwnd, HWND_TOP, swp.cx - pparm->cxInfo, swp.cy - pparm->cyInfo, 0, 0,
                    SWP_MOVE | SWP_ZORDER | SWP_SHOW);
}

static void PaintInfoWindow(HWND hwnd, PPARM pparm) {
    RECTL rcl;
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    WinQueryWindowRect(hwnd, &rcl);
    WinFillRect(hps, &rcl, CLR_RED);
    GpiSetColor(hps, CLR_WHITE);
    if (pszInfoText && pszInfoText[0]) {
        POINTL ptl = {4, pparm->yInfoText};
        GpiCharStringAt(hps, &ptl, static_cast<LONG>(std::strlen(pszInfoText)) - 1, pszInfoText);
    }
    WinEndPaint(hps);
}

MRESULT WndProcI(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    PPARM pparm = static_cast<PPARM>(WinQueryWindowPtr(hwnd, 0));
    switch (msg) {
    case WM_CREATE:
        WinSetWindowPtr(hwnd, 0, PVOIDFROMMP(mp1));
        std::free(pszInfoText);
        pszInfoText = GetString(Parm.hab, IDS_SPOOLING, TRUE);
        return 0;
    case UM_SHOWINFO:
        ShowInfoWindow(hwnd, pparm, mp1);
        return 0;
    case UM_MOVEINFO:
        MoveInfoWindow(hwnd, pparm);
        return 0;
    case WM_PAINT:
        // The pointer is null until WM_CREATE stores it, and while the notice is hidden the
        // default procedure answers the paint.
        if (pparm && pparm->fInfoShown) {
            PaintInfoWindow(hwnd, pparm);
            return 0;
        }
        break;
    case WM_DESTROY:
        std::free(pszInfoText);
        // Cleared so that the free in a later WM_CREATE does not release the same block twice.
        pszInfoText = nullptr;
        break;
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
