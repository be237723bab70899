/*
 * Fills a list with the schedule's rows and removes the one the user picks. The rows are copied
 * into aListed when the dialog opens, and the pick is matched against that copy, not against
 * setDL, which may have changed since. The moment kept with the row then names the entry to
 * remove, and the dialog's result tells the caller whether one went.
 */
#include "delete_download_dlg.h"

#include "controls.h"
#include "dialog_place.h"
#include "dialogs.h"
#include "dl_schedule.h"
#include "dl_schedule_store.h"
#include "parm.h"
#include "pmwin.h"
#include "res_ids.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr PCSZ pszDeleteTitle = "Delete Download";
constexpr SHORT CCHROW = 255;

// The entries as the dialog listed them: a download that ends while it is open changes the
// table, so the choice is kept by moment, not by place.
struct LISTED {
    // Identifies the entry to RemoveDLSchedule, since no two entries share a moment.
    LONGLONG lTime;
    std::string strRow;
};
// Stands in the same order as the list box, so a list index is also an index here; filled by
// InitDeleteDlg.
std::vector<LISTED> aListed;

void InitDeleteDlg(HWND hwnd) {
    CentreDlgBox(hwnd);
    aListed.clear();
    for (USHORT i = 0; i < usNumOfDLSchedule; i++) {
        CHAR szRow[CCHROW + 1];
        DLListingRowText(setDL[i].lTime, setDL[i].szKeyFile, setDL[i].uchRepeat, szRow,
                         sizeof szRow);
        aListed.push_back({setDL[i].lTime, szRow});
        WinSendDlgItemMsg(hwnd, IDC_DELDLBOX, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(szRow));
    }
    // Lets a typed text be as long as the longest row, so that it can still match one.
    WinSendDlgItemMsg(hwnd, IDC_DELDLBOX, EM_SETTEXTLIMIT, MPFROMSHORT(CCHROW), 0);
}

// The entry chosen in the list, or typed as the list shows it: its place in aListed, or -1.
LONG ChosenEntry(HWND hwnd) {
    const SHORT sSelected = static_cast<SHORT>(LONGFROMMR(
        WinSendDlgItemMsg(hwnd, IDC_DELDLBOX, LM_QUERYSELECTION, MPFROMSHORT(LIT_NONE), 0)));
    CHAR szText[CCHROW + 1] = {};
    WinQueryWindowText(WinWindowFromID(hwnd, IDC_DELDLBOX), sizeof szText, szText);
    // The selection counts only while the entry field still shows its row: text typed over it
    // afterwards wins. Testing it first also picks the right entry should two rows read the same.
    if (sSelected >= 0 && static_cast<std::size_t>(sSelected) < aListed.size() &&
        aListed[sSelected].strRow == szText)
        return sSelected;
    for (std::size_t i = 0; i < aListed.size(); i++)
        if (aListed[i].strRow == szText)
            return static_cast<LONG>(i);
    return -1;
}

void DeleteDlgOk(HWND hwnd) {
    const LONG lChosen = ChosenEntry(hwnd);
    if (lChosen < 0) {
        WinMessageBox(HWND_DESKTOP, hwnd, "Please choose a download from the list.", pszDeleteTitle,
                      0, MB_OK | MB_WARNING | MB_MOVEABLE);
        // The dialog stays open for another try.
        return;
    }
    // Gives 0 when the entry has left the table since the dialog opened; then nothing is saved and
    // the dialog closes with 0.
    BOOL fRemoved = RemoveDLSchedule(&Parm, aListed[lChosen].lTime);
    if (fRemoved)
        SaveDLSchedule();
    WinDismissDlg(hwnd, fRemoved);
}

} // namespace

MRESULT fnwpDeleteDownloadDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG:
        InitDeleteDlg(hwnd);
        return 0;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            DeleteDlgOk(hwnd);
            return 0;
        case DID_CANCEL:
            WinDismissDlg(hwnd, 0);
            return 0;
        default:
            break;
        }
        break;
    case WM_CONTROL:
        if (SHORT1FROMMP(mp1) == IDC_DELDLBOX && SHORT2FROMMP(mp1) == CBN_ENTER) {
            // A double-click on a row takes the same way as the OK button.
            WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_OK), 0);
            return 0;
        }
        break;
    default:
        break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

BOOL DeleteDownloadDlg(HWND hwndOwner) {
    if (usNumOfDLSchedule == 0) {
        WinMessageBox(HWND_DESKTOP, hwndOwner, "None on the record!", pszDeleteTitle, 0,
                      MB_OK | MB_MOVEABLE);
        return 0;
    }
    const ULONG ulResult =
        WinDlgBox(HWND_DESKTOP, hwndOwner, fnwpDeleteDownloadDlg, 0, IDD_DELETEDL, nullptr);
    aListed.clear();
    // Compared with 1 because WinDlgBox returns DID_ERROR, which is not zero, when the dialog
    // cannot be made.
    return ulResult == 1;
}
