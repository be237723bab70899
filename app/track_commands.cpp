#include "track_commands.h"

#include "clock_timer.h"
#include "delimited_import.h"
#include "dialogs.h"
#include "doscalls.h"
#include "draw_inputs.h"
#include "file_dialogs.h"
#include "file_mask.h"
#include "main_window.h"
#include "pmwin.h"
#include "res_ids.h"
#include "symbol_dialogs.h"
#include "text_copy.h"
#include "text_import.h"
#include "track_data.h"
#include "track_load_symbol.h"
#include "track_lock.h"
#include "track_merge.h"

namespace {

// The file dialogs' buffers: the initial path and mask, the path chosen, and the first file of
// the last import (empty at start).
CHAR szFileMask[CCHMAXPATH];
CHAR szFileName[CCHMAXPATH];
CHAR szLastImportPath[CCHMAXPATH];

void StopClock(HWND hwnd) {
    WinStopTimer(Parm.hab, hwnd, ID_CLOCKTIMER);
}

// While the clock is the picture, a command that showed nothing leaves it running.
void ResumeClockIfShown(HWND hwnd) {
    if (ulShowChart != PICTURE_CLOSINGCHART && ulShowChart != PICTURE_FULLCHART &&
        ulShowChart != PICTURE_SCHEDULE)
        WinStartTimer(Parm.hab, hwnd, ID_CLOCKTIMER, 1000);
}

// Loads the chosen symbol's track under the held hmtxsemTrackData (szSymbolShow names it once
// it is loaded); on success shows ulPicture. A failed read leaves the previous track loaded
// and named, a failed average the new track without one; the picture stays as it is.
void LoadAndShow(HWND hwnd, ULONG ulPicture) {
    if (!LoadTrack(Parm.hwndFrame, szSymbolSelected)) {
        ResumeClockIfShown(hwnd);
        return;
    }
    SetShowChart(&Parm, ulPicture);
    RedrawPicture(&Parm);
}

BOOL fTrackLoadHeld;

void LockTrackData(void) {
    while (DosRequestMutexSem(hmtxsemTrackData, SEM_INDEFINITE_WAIT) == ERROR_INTERRUPT) {
    }
    fTrackLoadHeld = 1;
}

void UnlockTrackData(void) {
    fTrackLoadHeld = 0;
    DosReleaseMutexSem(hmtxsemTrackData);
}

} // namespace

PCSZ LastImportPath(void) {
    return szLastImportPath;
}

void ShowTrackChart(HWND hwnd, ULONG ulPicture) {
    StopClock(hwnd);
    LockTrackData();
    if (WinDlgBox(HWND_DESKTOP, Parm.hwndFrame, fnwpSymbolDlg, 0, IDD_SYMBOL, szSymbolShow))
        LoadAndShow(hwnd, ulPicture);
    else
        ResumeClockIfShown(hwnd);
    UnlockTrackData();
}

void ImportCaptures(HWND hwnd, USHORT usCommand) {
    CopyText(szSymbolSelected, CB_SYMBOL, "LOTS");
    ULONG ulResult =
        WinDlgBox(HWND_DESKTOP, Parm.hwndFrame, fnwpSymbolDlg, 0, IDD_SYMBOL, szSymbolSelected);
    if (usCommand == IDM_IMPORTTEXT && szSymbolSelected[0] == '&') {
        WinMessageBox(HWND_DESKTOP, Parm.hwndFrame,
                      "Does not support special symbol in this version.", "Error Message", 222,
                      MB_CANCEL | MB_ERROR | MB_MOVEABLE);
        return;
    }
    if (!ulResult)
        return;
    MakeFileMask(szFileMask, sizeof szFileMask, szLastImportPath,
                 usCommand == IDM_IMPORTTEXT ? "*.TXT" : "*.CSV");
    PAPSZ papszFiles = nullptr;
    ULONG ulCount = 0;
    if (!OpenMultiFileDialog(Parm.hwndFrame, "Open Quote Track file(s)...", szFileMask, szFileName,
                             &papszFiles, &ulCount))
        return;

    WinSetPointer(HWND_DESKTOP, Parm.hptrWait);
    CopyText(szLastImportPath, sizeof szLastImportPath, szFileName);
    // The imports and the merge after them are one piece of work on the track file.
    BOOL fHeld = HoldTrackLock(szSymbolSelected);
    for (ULONG i = 0; i < ulCount; i++) {
        CopyText(szFileName, sizeof szFileName, (*papszFiles)[i]);
        if (usCommand == IDM_IMPORTTEXT)
            GetQuotes(hwnd, szFileName, szSymbolSelected);
        else
            GetPQDelimited(hwnd, szFileName, szSymbolSelected);
    }
    int fMerged = SortQuote(hwnd, szSymbolSelected, ".QTS");
    if (fHeld)
        ReleaseTrackLock(szSymbolSelected);
    WinFreeFileDlgList(papszFiles);
    WinSetPointer(HWND_DESKTOP, Parm.hptrArrow);

    if (fMerged && WinMessageBox(HWND_DESKTOP, hwnd, "Do you want to see closing chart?",
                                 Parm.pszTitle, 0, MB_YESNO | MB_MOVEABLE) == MBID_YES) {
        StopClock(hwnd);
        LockTrackData();
        LoadAndShow(hwnd, PICTURE_CLOSINGCHART);
        UnlockTrackData();
    }
}

void RemoveTrackedSymbol(HWND hwnd) {
    (void)hwnd;
    WinDlgBox(HWND_DESKTOP, Parm.hwndFrame, fnwpRemoveSymbolDlg, 0, IDD_SYMBOL, szSymbolSelected);
}

BOOL TrackLoadInProgress(void) {
    return fTrackLoadHeld;
}
