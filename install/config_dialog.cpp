// Dialog 100, the installation dialog: the source and destination folders.
#include "controls.h"
#include "dialogs.h"
#include "install_ids.h"
#include "installer.h"
#include "pmwin.h"

MRESULT ConfigDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG:
        // Room for the backslash the installation appends.
        WinSendDlgItemMsg(hwndDlg, IDE_SOURCEDIR, EM_SETTEXTLIMIT, MPFROMSHORT(CCHDIRFIELD), 0);
        WinSendDlgItemMsg(hwndDlg, IDE_DESTINATIONDIR, EM_SETTEXTLIMIT, MPFROMSHORT(CCHDIRFIELD),
                          0);
        WinSetDlgItemText(hwndDlg, IDE_SOURCEDIR, szSourceDir);
        WinSetDlgItemText(hwndDlg, IDE_DESTINATIONDIR, szDestinationDir);
        return 0;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            WinQueryDlgItemText(hwndDlg, IDE_SOURCEDIR, CCHDIRFIELD + 1, szSourceDir);
            WinQueryDlgItemText(hwndDlg, IDE_DESTINATIONDIR, CCHDIRFIELD + 1, szDestinationDir);
            WinDismissDlg(hwndDlg, 1);
            return 0;
        case DID_CANCEL:
            WinDismissDlg(hwndDlg, 0);
            return 0;
        }
        return 0;
    }
    return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
}
