// The installer's window: the Install and Exit commands, the status line, and the one-second
// timer that copies one file per tick so the window stays responsive while it shows progress.
#include "dialogs.h"
#include "doscalls.h"
#include "install_ids.h"
#include "installer.h"
#include "pmgpi.h"
#include "pmwin.h"

#include <cstring>

namespace {

constexpr ULONG ulCopyPeriod = 1000;
// Posted by the paint that shows the completion: the path message comes after it.
constexpr ULONG UM_PATHMESSAGE = WM_USER + 1;
BOOL fPathMessageDue;

void InstallCommand(HWND hwnd) {
    if (WinDlgBox(HWND_DESKTOP, hwnd, ConfigDlgProc, 0, IDD_INSTALL, nullptr) == 1) {
        fPathMessageDue = 0;
        // The window does not wait for another installer: it says so.
        if (StartInstall(0))
            WinStartTimer(hab, hwnd, ID_COPYTIMER, ulCopyPeriod);
    }
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

void CopyTick(HWND hwnd) {
    APIRET rc = CopyNextFile();
    if (rc != NO_ERROR) {
        WinStopTimer(hab, hwnd, ID_COPYTIMER);
        EndInstall();
        DosBeep(60, 100);
        ShowCopyError(rc);
    } else if (InstallDone()) {
        WinStopTimer(hab, hwnd, ID_COPYTIMER);
        EndInstall();
        CreateProgramObject();
        fPathMessageDue = 1;
    }
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

void Paint(HWND hwnd) {
    RECTL rcl;
    HPS hps = WinBeginPaint(hwnd, 0, &rcl);
    WinFillRect(hps, &rcl, SYSCLR_WINDOW);
    GpiSetColor(hps, CLR_NEUTRAL);
    POINTL ptl = {50, 50};
    GpiCharStringAt(hps, &ptl, static_cast<LONG>(std::strlen(szWait)), szWait);
    WinEndPaint(hps);
    if (fPathMessageDue) {
        fPathMessageDue = 0;
        WinPostMsg(hwnd, UM_PATHMESSAGE, 0, 0);
    }
}

} // namespace

MRESULT MyWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CREATE:
        SetDefaultDirs();
        return 0;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case IDM_INSTALL:
            InstallCommand(hwnd);
            return 0;
        case IDM_INSTALLEXIT:
            WinPostMsg(hwnd, WM_CLOSE, 0, 0);
            return 0;
        }
        return 0;
    case WM_CLOSE:
        WinPostMsg(hwnd, WM_QUIT, 0, 0);
        return 0;
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_TIMER:
        if (SHORT1FROMMP(mp1) == ID_COPYTIMER)
            CopyTick(hwnd);
        return 0;
    case UM_PATHMESSAGE:
        ShowPathMessage();
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
