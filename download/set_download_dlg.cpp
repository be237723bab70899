/*
 * Builds one entry of the download schedule from a dialog. InitDialog fills the working record
 * dlWork from the profile, or with defaults, and shows it; Accept reads the controls back into the
 * same record, remembers the texts in the profile, has SetDLMoment check the date and time and
 * offers the record to AddDLSchedule. The table in Fields ties each text control to its profile
 * key and its buffer in dlWork, so loading, showing, reading and saving are loops over that table.
 * The program path is handled apart from it, through the global szProdigyPath.
 */
#include "set_download_dlg.h"

#include "controls.h"
#include "dialog_place.h"
#include "dialogs.h"
#include "dl_schedule.h"
#include "dl_schedule_store.h"
#include "parm.h"
#include "path_field.h"
#include "pmwin.h"
#include "profile_keys.h"
#include "profile_session.h"
#include "res_ids.h"
#include "run_settings.h"
#include "text_copy.h"

#include <cstring>

namespace {

constexpr PCSZ pszDlgTitle = "SetDownloadDlg";
constexpr PCSZ pszDateTimeTitle = "Add DL Date/Time";

// The entry being built: the dialog's own record, never a slot of the table.
DLSCHEDULE dlWork;

// cb is the size of the buffer with its closing zero, while cchLimit is what the user may type in
// the control.
struct DLFIELD {
    USHORT usId;
    PCSZ pszKey;
    CHAR* pszText;
    ULONG cb;
    ULONG cchLimit;
};

// The fields in the order of the profile's keys.
const DLFIELD* Fields(void) {
    // The table is built once and keeps pointers into dlWork. They stay good because dlWork is a
    // file-level object that is cleared and refilled in place.
    static const DLFIELD afld[] = {
        {IDC_DLHOUR, pszKeyHour, dlWork.szHour, sizeof dlWork.szHour, 2},
        {IDC_DLMINUTE, pszKeyMinute, dlWork.szMinute, sizeof dlWork.szMinute, 2},
        {IDC_DLDAY, pszKeyDay, dlWork.szDay, sizeof dlWork.szDay, 2},
        {IDC_DLMONTH, pszKeyMonth, dlWork.szMonth, sizeof dlWork.szMonth, 2},
        {IDC_DLYEAR, pszKeyYear, dlWork.szYear, sizeof dlWork.szYear, 4},
        {IDC_DLKEYFILE, pszKeyKeys, dlWork.szKeyFile, sizeof dlWork.szKeyFile, 127},
        {IDC_DLCOMMAND, pszKeyCommand, dlWork.szCmd, sizeof dlWork.szCmd, 128},
    };
    return afld;
}
// Must equal the number of rows in Fields, since the loops have no other end mark.
constexpr int cFields = 7;

void Defaults(void) {
    CopyText(dlWork.szHour, sizeof dlWork.szHour, "16");
    CopyText(dlWork.szMinute, sizeof dlWork.szMinute, "35");
    CopyText(dlWork.szDay, sizeof dlWork.szDay, "01");
    CopyText(dlWork.szMonth, sizeof dlWork.szMonth, "01");
    CopyText(dlWork.szYear, sizeof dlWork.szYear, "1993");
    CopyText(dlWork.szKeyFile, sizeof dlWork.szKeyFile, "c:\\prodigy\\keytxt.txt");
    CopyText(dlWork.szCmd, sizeof dlWork.szCmd, pszDefaultDLCommand);
    // A path from the command line or the profile is the user's: only an empty one is filled.
    if (szProdigyPath[0] == '\0')
        CopyText(szProdigyPath, sizeof szProdigyPath, "c:\\prodigy\\prodigy.exe");
}

void InitDialog(HWND hwnd) {
    CentreDlgBox(hwnd);
    // Clears what an earlier use of the dialog left, so the fields come up empty when the profile
    // cannot be opened.
    std::memset(&dlWork, 0, sizeof dlWork);
    HINI hini = OpenSettingsProfile(Parm.hab, pszDlgTitle);
    if (hini) {
        // Defaults are used only when the section has no key at all. Once something has been
        // saved, a text that cannot be read is shown empty, so one the user cleared is not
        // replaced by its default.
        if (QueryProfileKeys(hini, pszAppSetDownload).empty()) {
            Defaults();
        } else {
            for (int i = 0; i < cFields; i++) {
                const DLFIELD& fld = Fields()[i];
                if (!QueryProfileText(hini, pszAppSetDownload, fld.pszKey, fld.pszText, fld.cb))
                    fld.pszText[0] = '\0';
            }
        }
        CloseSettingsProfile(hini, pszDlgTitle);
    }
    for (int i = 0; i < cFields; i++) {
        const DLFIELD& fld = Fields()[i];
        WinSendDlgItemMsg(hwnd, fld.usId, EM_SETTEXTLIMIT, MPFROMSHORT(fld.cchLimit), 0);
        if (fld.usId == IDC_DLKEYFILE)
            SetDlgItemPath(hwnd, fld.usId, fld.pszText, fld.cchLimit);
        else
            WinSetDlgItemText(hwnd, fld.usId, fld.pszText);
    }
    WinSendDlgItemMsg(hwnd, IDC_DLPATH, EM_SETTEXTLIMIT, MPFROMSHORT(CCHPRODIGYPATH - 1), 0);
    SetDlgItemPath(hwnd, IDC_DLPATH, szProdigyPath, CCHPRODIGYPATH - 1);
    // A new entry runs once unless the user chooses otherwise.
    WinSendDlgItemMsg(hwnd, IDC_DLONCE, BM_SETCHECK, MPFROMSHORT(TRUE), 0);
}

// The repeat rule of the radio button that is chosen.
UCHAR QueryRepeat(HWND hwnd) {
    // The index is returned as the repeat rule, so the buttons must stand in the order of the
    // DLREPEAT values.
    static const USHORT ausRadio[DLREPEAT_COUNT] = {IDC_DLONCE, IDC_DLDAILY, IDC_DLWEEKDAYS};
    for (UCHAR uch = 0; uch < DLREPEAT_COUNT; uch++)
        if (LONGFROMMR(WinSendDlgItemMsg(hwnd, ausRadio[uch], BM_QUERYCHECK, 0, 0)) == 1)
            return uch;
    return DLREPEAT_ONCE;
}

void ShowAddError(PCSZ pszText) {
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, pszText, pszDateTimeTitle, 0,
                  MB_OK | MB_ERROR | MB_MOVEABLE);
}

void Accept(HWND hwnd) {
    for (int i = 0; i < cFields; i++) {
        const DLFIELD& fld = Fields()[i];
        WinQueryDlgItemText(hwnd, fld.usId, static_cast<LONG>(fld.cb), fld.pszText);
    }
    // The path becomes the run's setting first and is then copied into the entry, so the two agree
    // when the entry is offered. This happens even if the entry is refused below.
    WinQueryDlgItemText(hwnd, IDC_DLPATH, sizeof szProdigyPath, szProdigyPath);
    CopyText(dlWork.szPath, sizeof dlWork.szPath, szProdigyPath);
    dlWork.uchRepeat = QueryRepeat(hwnd);

    // Remembered whatever becomes of the entry.
    HINI hini = OpenSettingsProfile(Parm.hab, pszDlgTitle);
    if (hini) {
        // The first failure stands for the rest, which would fail the same way.
        for (int i = 0; i < cFields; i++)
            if (!WriteProfileText(hini, pszAppSetDownload, Fields()[i].pszKey, Fields()[i].pszText))
                break;
        CloseSettingsProfile(hini, "SetDownload");
    }

    if (!SetDLMoment(&dlWork)) {
        ShowAddError("ERROR_TS_DATETIME: Check your date and time, and try again.");
        return;
    }
    // These copies must follow SetDLMoment: InitDialog zeroes the record and this dialog sets only
    // the texts, so before that call uchHour and uchMinute hold no time taken from them.
    dlWork.uchRuleHour = dlWork.uchHour;
    dlWork.uchRuleMinute = dlWork.uchMinute;
    switch (AddDLSchedule(&Parm, &dlWork)) {
    case DLADD_DUPLICATE:
        ShowAddError("Error: Duplicate schedule, try again.");
        break;
    case DLADD_FULL:
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "OUT_OF_LIMIT: Could not add.", "Quotara", 0,
                      MB_OK | MB_WARNING | MB_MOVEABLE);
        break;
    // Only this result changes the schedule, so only here is it saved.
    case DLADD_ADDED:
        SaveDLSchedule();
        break;
    }
}

} // namespace

MRESULT fnwpSetDownloadDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG:
        InitDialog(hwnd);
        return 0;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            Accept(hwnd);
            // The dialog closes with 1 even when the entry was refused; Accept has already shown
            // the reason, and the texts it stored in the profile come back when the dialog is next
            // opened.
            WinDismissDlg(hwnd, 1);
            return 0;
        case DID_CANCEL:
            WinDismissDlg(hwnd, 0);
            return 0;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
