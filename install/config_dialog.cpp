// Dialog 100, the installation dialog: the source and destination folders, and the trimming
// of its system menu.
#include "controls.h"
#include "dialogs.h"
#include "install_ids.h"
#include "installer.h"
#include "paths.h"
#include "pmwin.h"
#include "system_menu.h"

namespace {

void SetFolderField(HWND hwndDlg, USHORT usId, PCSZ pszDir) {
    char szShown[CCHDIRFIELD + 1];
    DosQueryShownPath(pszDir, szShown, sizeof szShown);
    WinSetDlgItemText(hwndDlg, usId, szShown);
}

} // namespace

MRESULT ConfigDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG:
        SetSysMenu(hwndDlg);
        // Room for the backslash the installation appends.
        WinSendDlgItemMsg(hwndDlg, IDE_SOURCEDIR, EM_SETTEXTLIMIT, MPFROMSHORT(CCHDIRFIELD), 0);
        WinSendDlgItemMsg(hwndDlg, IDE_DESTINATIONDIR, EM_SETTEXTLIMIT, MPFROMSHORT(CCHDIRFIELD),
                          0);
        // The folders as the system names them ("a:\" is the installer's own folder).
        SetFolderField(hwndDlg, IDE_SOURCEDIR, szSourceDir);
        SetFolderField(hwndDlg, IDE_DESTINATIONDIR, szDestinationDir);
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

// The dialog's system menu keeps only what can be used: disabled items and separators go,
// from the last position to the first so that the positions still to visit do not move.
void SetSysMenu(HWND hwndDlg) {
    MENUITEM mi = {};
    HWND hwndSysMenu = WinWindowFromID(hwndDlg, FID_SYSMENU);
    if (!hwndSysMenu ||
        !WinSendMsg(hwndSysMenu, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE), MPFROMP(&mi)))
        return;
    HWND hwndSubMenu = mi.hwndSubMenu;
    SHORT sItems =
        static_cast<SHORT>(SHORT1FROMMP(WinSendMsg(hwndSubMenu, MM_QUERYITEMCOUNT, 0, 0)));
    for (SHORT sPos = static_cast<SHORT>(sItems - 1); sPos >= 0; sPos--) {
        USHORT usId =
            SHORT1FROMMP(WinSendMsg(hwndSubMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(sPos), 0));
        if (!WinSendMsg(hwndSubMenu, MM_QUERYITEM, MPFROM2SHORT(usId, FALSE), MPFROMP(&mi)))
            continue;
        if ((mi.afAttribute & MIA_DISABLED) || (mi.afStyle & MIS_SEPARATOR))
            WinSendMsg(hwndSubMenu, MM_DELETEITEM, MPFROM2SHORT(usId, FALSE), 0);
    }
}
