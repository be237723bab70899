/*
 * Carries out the export command and the print key for the picture now selected. ExportChart works
 * from a copy of the drawing inputs, asks for a file, resolves its path and has the picture drawn
 * into it; PrintKey refreshes the print item's state when needed and then runs the ordinary print
 * command.
 */
#include "picture_commands.h"

#include "draw_inputs.h"
#include "export_picture.h"
#include "file_dialog.h"
#include "info_window.h"
#include "main_window.h"
#include "paths.h"
#include "pmwin.h"
#include "res_ids.h"
#include "track_data.h"

#include <cstdio>

namespace {

constexpr PCSZ pszNotExported = "The chart was not exported.";

void ExportFailed(HWND hwnd, PCSZ pszReason) {
    CHAR szText[512];
    std::snprintf(szText, sizeof szText, "%s\n%s", pszNotExported, pszReason);
    WinMessageBox(HWND_DESKTOP, hwnd, szText, Parm.pszTitle, 0, MB_OK | MB_WARNING | MB_MOVEABLE);
}

} // namespace

void ExportChart(HWND hwnd) {
    if (Parm.lDrawKind != 1)
        return;
    DRAWINPUTS di;
    // Copied before the dialog opens, so the picture exported is the one selected when the command
    // came, at the client size of that moment.
    CopyDrawInputs(&Parm, &di);
    FILEDLG fild = {};
    fild.cbSize = sizeof fild;
    fild.fl = FDS_SAVEAS_DIALOG | FDS_CENTER;
    fild.pszTitle = "Export chart";
    fild.pszOKButton = "Save";
    const BOOL fChart =
        di.ulShowChart == PICTURE_CLOSINGCHART || di.ulShowChart == PICTURE_FULLCHART;
    // A chart of symbol ABC suggests ABC.png; another picture or an empty symbol suggests
    // chart.png.
    std::snprintf(fild.szFullFile, sizeof fild.szFullFile, "%s.png",
                  fChart && szSymbolShow[0] ? szSymbolShow : "chart");
    if (!WinFileDlg(HWND_DESKTOP, hwnd, &fild) || fild.lReturn != DID_OK)
        return;
    CHAR szFile[CCHMAXPATH];
    if (!DosResolvePath(fild.szFullFile, szFile, sizeof szFile)) {
        ExportFailed(hwnd, "The file's folder cannot be found.");
        return;
    }
    CHAR szReason[256];
    switch (ExportPicture(Parm.hab, szFile, di.wi.cxClient, di.wi.cyClient, &di, szReason,
                          sizeof szReason)) {
    case EXPORT_DONE:
        break;
    case EXPORT_NOTWRITTEN:
        ExportFailed(hwnd, szReason);
        break;
    default:
        ExportFailed(hwnd, "The picture could not be drawn.");
        break;
    }
}

void PrintKey(HWND hwnd) {
    // While the item is enabled the key is the item; while it is not, a queue may have come
    // since the menu was last set up. Before the first lookup the item's state says nothing.
    if (!Parm.fPrintItemEnabled || !Parm.fPrintItemsSet)
        SetPrintItems(&Parm);
    if (Parm.fPrintItemEnabled) {
        MainWndCommand(hwnd, IDM_PRINT);
        return;
    }
    // An item still disabled although a queue was found means a job is printing, and the key then
    // does nothing.
    if (Parm.szQueueName[0] == '\0')
        WinMessageBox(HWND_DESKTOP, hwnd,
                      "There is no default printer queue with a printer driver.", Parm.pszTitle, 0,
                      MB_OK | MB_WARNING | MB_MOVEABLE);
}
