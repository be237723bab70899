// The main window's commands (menu items, accelerators and the commands the program posts
// to its own frame).
#include "clock_timer.h"
#include "dialogs.h"
#include "dl_sequence.h"
#include "doscalls.h"
#include "download_commands.h"
#include "draw_flags.h"
#include "draw_inputs.h"
#include "draw_thread.h"
#include "error_report.h"
#include "font_choice.h"
#include "frame_text.h"
#include "help_panel.h"
#include "logo.h"
#include "main_window.h"
#include "picture_commands.h"
#include "pmgpi.h"
#include "pmwin.h"
#include "print_thread.h"
#include "readout_window.h"
#include "res_ids.h"
#include "run_settings.h"
#include "track_commands.h"
#include "track_data.h"

void RedrawPicture(PPARM pparm) {
    pparm->lDrawKind = -1;
    WinPostMsg(pparm->hwndFrame, WM_COMMAND, MPFROMSHORT(IDM_SETUPPICTURE),
               MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

// Command 206: the draw thread measures the selected picture and then draws it.
static void SetUpPicture(PPARM pparm) {
    SetDrawMessage(pparm, "");
    if (pparm->lDrawKind == 1)
        return;
    HideReadout(); // it described the picture before
    if (!GpiResetPS(pparm->hpsClient, GRES_ALL))
        DispErrorMsg(pparm->hab, pparm->hwndFrame, pszModuleName, __LINE__);
    SendCommand(pparm, UM_NEWPICTURE, 0);
    SendCommand(pparm, UM_DRAW, 0);
    pparm->fPictureActive = 1;
    CheckPulldown(pparm, 1);
    SetTitleBarText(pparm, szSymbolShow);
}

static void SetHardware(USHORT usId, ULONG ulSpeed) {
    ulHSpeedValue = ulSpeed;
    ulHardwareDelay = HardwareDelay(ulHSpeedValue);
    CheckMenuItem(hwndMenu, usHardware, FALSE);
    usHardware = usId;
    CheckMenuItem(hwndMenu, usHardware, TRUE);
}

// The new length takes effect at the next track load; the chart on show stays as it is.
static void SetPeriod(USHORT usId) {
    static const LONG alPeriods[] = {3, 5, 10, 21, 30};
    CheckMenuItem(hwndMenu, usPeriod, FALSE);
    usPeriod = usId;
    period = alPeriods[usId - IDM_PERIOD3];
    CheckMenuItem(hwndMenu, usPeriod, TRUE);
}

static void ShowClock(HWND hwnd) {
    if (ulShowChart != 0 && !WinStartTimer(Parm.hab, hwnd, ID_CLOCKTIMER, 1000))
        DispErrorMsg(Parm.hab, hwnd, pszModuleName, __LINE__);
    SetShowChart(&Parm, PICTURE_CLOCK);
    RedrawPicture(&Parm);
}

// The check mark shows what the next start will do: it turns only when the flag is stored.
static void ToggleShowLogo(HWND hwnd) {
    const BOOL fWanted = fShowLogo == 0 ? 1 : 0;
    if (SetShowLogo(hwnd, fWanted))
        fShowLogo = fWanted;
    CheckMenuItem(hwndMenu, IDM_SHOWLOGO, fShowLogo != 0);
}

static void NotReady(HWND hwnd) {
    WinMessageBox(HWND_DESKTOP, hwnd,
                  "Not ready for this version. Contact Brightwell, Inc. for more information.",
                  Parm.pszTitle, 0, MB_OK | MB_INFORMATION | MB_MOVEABLE);
}

void MainWndCommand(HWND hwnd, USHORT usCommand) {
    switch (usCommand) {
    case IDM_SETUPPICTURE:
        SetUpPicture(&Parm);
        break;
    case IDM_PRINT:
        if (Parm.lDrawKind == 1)
            PrintGpiMeta(&Parm, UM_PRINT);
        break;
    case IDM_PRINTKEY:
        PrintKey(hwnd);
        break;
    case IDM_EXPORT:
        ExportChart(hwnd);
        break;
    case IDM_HELPINDEX:
        if (Parm.hwndHelp)
            DisplayHelpPanel(PANEL_HELPINDEX);
        break;
    case IDM_GENERALHELP:
        if (Parm.hwndHelp)
            DisplayHelpPanel(PANEL_GENERALHELP);
        break;
    case IDM_USINGHELP:
        if (Parm.hwndHelp)
            DisplayHelpPanel(PANEL_USINGHELP);
        break;
    case IDM_PRODINFO:
        WinDlgBox(HWND_DESKTOP, hwnd, AboutDlg, 0, IDD_PRODINFO, nullptr);
        break;
    case IDM_SHOWCLOSING:
    case IDM_SHOWFULL:
        ShowTrackChart(hwnd, usCommand);
        break;
    case IDM_REMOVESYMBOL:
        RemoveTrackedSymbol(hwnd);
        break;
    case IDM_IMPORTTEXT:
    case IDM_IMPORTCSV:
        ImportCaptures(hwnd, usCommand);
        break;
    case IDM_SHOWLOGO:
        ToggleShowLogo(hwnd);
        break;
    case IDM_FONT:
        // The labels change size: the picture is measured again, as a new one would be.
        if (SetFont(hwnd, flVectorOnly))
            RedrawPicture(&Parm);
        break;
    case IDM_VECTORONLY:
        flVectorOnly = flVectorOnly == FL_VECTORONLY ? 0 : FL_VECTORONLY;
        CheckMenuItem(hwndMenu, IDM_VECTORONLY, flVectorOnly != 0);
        break;
    case IDM_HW486:
        SetHardware(IDM_HW486, 9);
        break;
    case IDM_HW386:
        SetHardware(IDM_HW386, 0);
        break;
    case IDM_CLOCK:
        ShowClock(hwnd);
        break;
    case IDM_VIEWDL:
        ShowSchedule(hwnd);
        break;
    case IDM_ADDDL:
        AddDownload(hwnd);
        break;
    case IDM_DELETEDL:
        DeleteDownload(hwnd);
        break;
    case IDM_TESTDL:
        TestDownload(hwnd);
        break;
    case IDM_PRODIGYPATH:
        SetProdigyPath(hwnd);
        break;
    case IDM_SELECTDL:
        SelectAndDownload(hwnd);
        break;
    case IDM_HWOTHERS:
        OtherHardware(hwnd);
        break;
    case IDM_STARTAUTODL:
        // Armed or done, the clock is the picture again (with its hands moving).
        DLArm(hwnd);
        ShowClock(hwnd);
        break;
    case IDM_AUTOSTARTDL:
        DLStartManual(hwnd, nullptr);
        break;
    case IDM_STARTDL:
        DLStartSession(hwnd);
        break;
    case IDM_PLAYKEYS:
        DLPlayKeys(hwnd);
        break;
    case IDM_PERIOD3:
    case IDM_PERIOD5:
    case IDM_PERIOD10:
    case IDM_PERIOD21:
    case IDM_PERIOD30:
        SetPeriod(usCommand);
        break;
    case IDM_EXIT:
        WinPostMsg(hwnd, WM_QUIT, 0, 0);
        break;
    default:
        // A command of the menus that this version does not carry out.
        NotReady(hwnd);
        break;
    }
}
