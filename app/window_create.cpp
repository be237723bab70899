// Creation and destruction of the main window's client.
#include "clock.h"
#include "clock_face.h"
#include "clock_timer.h"
#include "command_line.h"
#include "dl_schedule.h"
#include "dl_schedule_store.h"
#include "dl_sequence.h"
#include "draw_inputs.h"
#include "error_report.h"
#include "font_choice.h"
#include "logo.h"
#include "main_window.h"
#include "pmgpi.h"
#include "pmwin.h"
#include "res_ids.h"
#include "track_data.h"

LONG WndProcCreate(HWND hwnd, PPARM pparm) {
    (void)hwnd;
    SIZEL sizl = {WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
                  WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN)};
    pparm->hpsClient =
        GpiCreatePS(pparm->hab, pparm->hdcClient, &sizl, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    if (!pparm->hpsClient)
        return 1;
    pparm->hpsRegion = GpiCreatePS(pparm->hab, 0, &sizl, PU_PELS | GPIT_MICRO | GPIA_NOASSOC);
    if (!pparm->hpsRegion)
        DispErrorMsg(pparm->hab, hwnd, pszModuleName, __LINE__);
    // The chart font of the last run; without one it stays all zero, which no font matches,
    // and the charts use their default face.
    FATTRS fat = {};
    SIZEF sizefStored = {};
    GetFontProfile(&fat, &sizefStored);
    SetChartFont(pparm, &fat, &sizefStored);
    return 0;
}

LONG MainWndCreate(HWND hwnd) {
    // An unattended start (the A argument) must never wait for a person at the logo.
    fShowLogo = 1;
    if (bCmdStartDL)
        ReadShowLogo(&fShowLogo);
    else
        CopyrightDlg(hwnd, &fShowLogo);
    ulHSpeedValue = 0;
    LoadProfileSettings(hwnd);
    fMinimized = 0;
    SetShowChart(&Parm, PICTURE_CLOCK);

    HWND hwndFrame = WinQueryWindow(hwnd, QW_PARENT);
    hwndMenu = WinWindowFromID(hwndFrame, FID_MENU);

    // Items of charts this version does not have stay disabled for good.
    static const USHORT ausNotOffered[] = {IDM_STRENGTH,    IDM_DJINDUSTRIAL, IDM_DJTRANSPORTS,
                                           IDM_DJUTILITIES, IDM_DJIWEEKLY,    IDM_DJIMONTHLY,
                                           IDM_DJI100DAY,   IDM_DJI200DAY,    IDM_BONDCLOSING,
                                           IDM_BONDFULL,    IDM_MFCLOSING,    IDM_MFFULL};
    for (USHORT usId : ausNotOffered)
        EnableMenuItem(hwndMenu, usId, FALSE);

    flVectorOnly = FL_VECTORONLY;
    CheckMenuItem(hwndMenu, IDM_VECTORONLY, flVectorOnly != 0);
    CheckMenuItem(hwndMenu, IDM_SHOWLOGO, fShowLogo != 0);

    usPeriod = IDM_PERIOD21;
    period = 21;
    CheckMenuItem(hwndMenu, usPeriod, TRUE);

    usHardware = ulHSpeedValue == 0 ? IDM_HW386 : IDM_HWOTHERS;
    ulHardwareDelay = HardwareDelay(ulHSpeedValue);
    CheckMenuItem(hwndMenu, usHardware, TRUE);

    // The schedule kept in the profile comes back and is armed as "St~art auto download..."
    // arms it; what was missed meanwhile runs a minute from now.
    ClearDLSchedule(&Parm);
    SetDownloadTime(&Parm, 0);
    const LONGLONG lNow = static_cast<LONGLONG>(platform::clock::calendar_now());
    LoadDLSchedule(hwnd, lNow);
    DLHoldMissed(lNow, lNow + CATCHUP_DELAY_S);
    if (usNumOfDLSchedule > 0)
        DLArm(hwnd); // the clock is the picture already

    Parm.hdcClient = WinOpenWindowDC(hwnd);
    if (!DevQueryCaps(Parm.hdcClient, CAPS_VERTICAL_RESOLUTION, 1, &yPixelsPerMeter) ||
        !DevQueryCaps(Parm.hdcClient, CAPS_HORIZONTAL_RESOLUTION, 1, &xPixelsPerMeter))
        DispErrorMsg(Parm.hab, hwnd, pszModuleName, __LINE__);

    DATETIME dt;
    ReadHandTime(&dt);
    SetHandTime(&Parm, &dt);
    if (!WinStartTimer(Parm.hab, hwnd, ID_CLOCKTIMER, 1000))
        DispErrorMsg(Parm.hab, hwnd, pszModuleName, __LINE__);

    // The automatic download at start: the slowest hardware setting, and timer 6 starts the
    // download 30 seconds from now.
    if (bCmdStartDL == 1) {
        WinPostMsg(hwndFrame, WM_COMMAND, MPFROMSHORT(IDM_HW386),
                   MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        if (!WinStartTimer(Parm.hab, hwnd, ID_AUTOSTARTTIMER, AUTOSTART_MS))
            DispErrorMsg(Parm.hab, hwnd, pszModuleName, __LINE__);
    }

    return WndProcCreate(hwnd, &Parm);
}

void MainWndDestroy(PPARM pparm) {
    if (pparm->hpsClient) {
        if (!GpiAssociate(pparm->hpsClient, 0) || !GpiDestroyPS(pparm->hpsClient))
            DispErrorMsg(pparm->hab, pparm->hwndClient, pszModuleName, __LINE__);
        pparm->hpsClient = 0;
    }
    if (pparm->hpsRegion) {
        if (!GpiDestroyPS(pparm->hpsRegion))
            DispErrorMsg(pparm->hab, pparm->hwndClient, pszModuleName, __LINE__);
        pparm->hpsRegion = 0;
    }
}
