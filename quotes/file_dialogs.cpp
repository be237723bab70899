/*
 * Fills a FILEDLG and runs WinFileDlg for both public dialogs, which differ in the
 * multiple-selection flag and in what they copy out. The chosen path also goes back into the
 * caller's own path buffer, so a later call with that buffer starts from it. szLastDrive carries
 * the drive from one successful choice to the next call, whichever dialog made it.
 */
#include "file_dialogs.h"

#include "help_panel.h"
#include "pmwin.h"
#include "res_ids.h"
#include "text_copy.h"

#include <cstring>

namespace {

// The drive ("C:") of the last successful choice; empty before the first.
CHAR szLastDrive[3];

// Runs the dialog; 1 with *pfild filled on a choice.
BOOL RunFileDialog(HWND hwndOwner, PCSZ pszTitle, PCSZ pszPath, ULONG flStyle, FILEDLG* pfild) {
    std::memset(pfild, 0, sizeof *pfild);
    pfild->cbSize = sizeof *pfild;
    pfild->fl = flStyle | FDS_CENTER | FDS_HELPBUTTON | FDS_OPEN_DIALOG;
    pfild->pszTitle = pszTitle;
    pfild->pszOKButton = "Open";
    pfild->pfnDlgProc = TemplateOpenFilterProc;
    // Before the first choice the null drive leaves the starting drive to the system dialog.
    pfild->pszIDrive = szLastDrive[0] ? szLastDrive : nullptr;
    CopyText(pfild->szFullFile, sizeof pfild->szFullFile, pszPath);
    if (!WinFileDlg(HWND_DESKTOP, hwndOwner, pfild) || pfild->lReturn != DID_OK)
        return 0;
    // Three bytes hold two characters and the terminator: "D:\CAP\A.TXT" leaves "D:".
    CopyText(szLastDrive, sizeof szLastDrive, pfild->szFullFile);
    return 1;
}

} // namespace

MRESULT TemplateOpenFilterProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_HELP) {
        DisplayHelpPanel(PANEL_FILEDIALOG);
        return 0;
    }
    return WinDefFileDlgProc(hwnd, msg, mp1, mp2);
}

BOOL OpenFileDialog(HWND hwndOwner, PCSZ pszTitle, PSZ pszPath, PSZ pszResult) {
    FILEDLG fild;
    // A cancelled or failed dialog returns before any copy, so the caller's buffers keep their
    // content.
    if (!RunFileDialog(hwndOwner, pszTitle, pszPath, 0, &fild))
        return 0;
    CopyText(pszResult, CCHMAXPATH, fild.szFullFile);
    CopyText(pszPath, CCHMAXPATH, fild.szFullFile);
    return 1;
}

BOOL OpenMultiFileDialog(HWND hwndOwner, PCSZ pszTitle, PSZ pszFileSpec, PSZ pszFile,
                         PAPSZ* ppapszList, ULONG* pulCount) {
    FILEDLG fild;
    if (!RunFileDialog(hwndOwner, pszTitle, pszFileSpec, FDS_MULTIPLESEL, &fild))
        return 0;
    CopyText(pszFile, CCHMAXPATH, fild.szFullFile);
    CopyText(pszFileSpec, CCHMAXPATH, fild.szFullFile);
    *ppapszList = fild.papszFQFilename;
    *pulCount = fild.ulFQFCount;
    return 1;
}
