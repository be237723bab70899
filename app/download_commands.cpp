#include "download_commands.h"

#include "clock_timer.h"
#include "delete_download_dlg.h"
#include "demo_key_file.h"
#include "dialogs.h"
#include "dl_schedule.h"
#include "dl_sequence.h"
#include "download_settings_dlgs.h"
#include "draw_inputs.h"
#include "file_dialogs.h"
#include "file_mask.h"
#include "main_window.h"
#include "pmwin.h"
#include "res_ids.h"
#include "set_download_dlg.h"
#include "track_commands.h"

void ShowSchedule(HWND hwnd) {
    WinStopTimer(Parm.hab, hwnd, ID_CLOCKTIMER); // the clock's hands rest meanwhile
    SetShowChart(&Parm, PICTURE_SCHEDULE);
    RedrawPicture(&Parm);
}

// Then the picture again, so that a listing on show gets the new entry.
void AddDownload(HWND hwnd) {
    if (usNumOfDLSchedule >= MAXDLSCHEDULE) {
        WinMessageBox(HWND_DESKTOP, hwnd, "OUT_OF_LIMIT: Could not add.", "Quotara", 0,
                      MB_OK | MB_WARNING | MB_MOVEABLE);
        return;
    }
    WinDlgBox(HWND_DESKTOP, hwnd, fnwpSetDownloadDlg, 0, IDD_SETDOWNLOAD, nullptr);
    DLScheduleChanged(hwnd);
    RedrawPicture(&Parm);
}

// The armed moment follows entry 0, and a listing on show loses the row.
void DeleteDownload(HWND hwnd) {
    if (!DeleteDownloadDlg(hwnd))
        return;
    DLScheduleChanged(hwnd);
    RedrawPicture(&Parm);
}

// The key file is looked for where the last import came from; that path stays as it is.
void SelectAndDownload(HWND hwnd) {
    if (!DLCanStartManual(hwnd))
        return;
    static CHAR szKeyFileMask[CCHMAXPATH];
    static CHAR szChosen[CCHMAXPATH];
    MakeFileMask(szKeyFileMask, sizeof szKeyFileMask, LastImportPath(), "*.TXT");
    if (OpenFileDialog(Parm.hwndFrame, "Select A KeyFile...", szKeyFileMask, szChosen))
        DLStartManual(hwnd, szChosen);
}

// Refused before the dialog while a download runs, so no key file is written for nothing.
void TestDownload(HWND hwnd) {
    if (!DLCanStartManual(hwnd))
        return;
    if (WinDlgBox(HWND_DESKTOP, Parm.hwndFrame, fnwpDemoDownload, 0, IDD_DEMODOWNLOAD, nullptr) ==
        1)
        DLStartManual(hwnd, pszDemoKeyFileRead);
}

void SetProdigyPath(HWND hwnd) {
    (void)hwnd;
    WinDlgBox(HWND_DESKTOP, Parm.hwndFrame, fnwpSetProdigyPath, 0, IDD_PRODIGYPATH, nullptr);
}

void OtherHardware(HWND hwnd) {
    (void)hwnd;
    if (WinDlgBox(HWND_DESKTOP, Parm.hwndFrame, fnwpHardwareSpeed, 0, IDD_HWSPEED, nullptr) != 1)
        return;
    CheckMenuItem(hwndMenu, usHardware, FALSE);
    usHardware = IDM_HWOTHERS;
    CheckMenuItem(hwndMenu, usHardware, TRUE);
}
