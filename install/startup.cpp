// Start and end of the windowed installer: the window system, the queue, the window class
// and the main window, the message loop, and the start-up messages.
#include "doscalls.h"
#include "dosprogram.h"
#include "install_ids.h"
#include "installer.h"
#include "pmwin.h"

HAB hab;
HMQ hmq;
HWND hwndFrame;
HWND hwndClient;
ULONG flCreate;

void DisplayMessage(PCSZ pszText) {
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, pszText, "Error Messages For The Dialog Sample", 0,
                  MB_OK | MB_ERROR | MB_MOVEABLE);
}

void SetSourceDrive(void) {
    char szFolder[CCHDIR];
    // When the folder cannot be found, drive a: keeps whatever mapping it has.
    if (DosQueryProgramFolder(szFolder, sizeof szFolder))
        DosSetDriveDefault('a', szFolder);
}

BOOL InitInstaller(void) {
    SetSourceDrive();
    WinSetResources(&resInstall);
    SetInstallDialogs();
    // Without the window system and a queue no message box can be shown, so these two failures
    // only beep.
    if (!(hab = WinInitialize(0))) {
        DosBeep(60, 100);
        return 0;
    }
    if (!(hmq = WinCreateMsgQueue(hab, 0))) {
        DosBeep(60, 100);
        WinTerminate(hab);
        // Zeroed because main calls EndInstaller after a failure too, which would otherwise
        // terminate hab a second time.
        hab = 0;
        return 0;
    }
    if (!WinRegisterClass(hab, "MyWindow", MyWindowProc, CS_SIZEREDRAW, 0)) {
        DisplayMessage("Could Not Register Class");
        return 0;
    }
    flCreate = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINMAX |
               FCF_SHELLPOSITION | FCF_TASKLIST | FCF_ICON | FCF_ACCELTABLE;
    // MyWindowProc gets WM_CREATE during this call, so SetDefaultDirs has run by the time it
    // returns.
    hwndFrame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flCreate, "MyWindow", "", WS_VISIBLE,
                                   0, ID_INSTALLRES, &hwndClient);
    if (!hwndFrame) {
        DisplayMessage("Could Not Create Main Window");
        return 0;
    }
    WinSetWindowText(hwndFrame, "install - ");
    return 1;
}

void RunInstaller(void) {
    QMSG qmsg;
    // Ends when WinGetMsg returns 0 for WM_QUIT, which MyWindowProc posts on WM_CLOSE.
    while (WinGetMsg(hab, &qmsg, 0, 0, 0))
        WinDispatchMsg(hab, &qmsg);
}

// Takes things down in reverse order of creation; the tests and zeroed handles let it follow an
// InitInstaller that stopped halfway.
void EndInstaller(void) {
    if (hwndFrame)
        WinDestroyWindow(hwndFrame);
    hwndFrame = 0;
    hwndClient = 0;
    if (hmq)
        WinDestroyMsgQueue(hmq);
    hmq = 0;
    if (hab)
        WinTerminate(hab);
    hab = 0;
}
