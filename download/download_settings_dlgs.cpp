/*
 * Runs three settings dialogs as window procedures that prepare their controls at WM_INITDLG, act
 * on OK or Cancel at WM_COMMAND and pass what they don't handle to WinDefDlgProc. The path and
 * speed dialogs share OkOrCancel, which hands OK to a take function: it reads the control into the
 * run's global setting, then saves that global in the profile. The test download dialog handles OK
 * itself, since it may have to stay open, and passes its two texts to CreateDemoKeyFile.
 */
#include "download_settings_dlgs.h"

#include "controls.h"
#include "demo_key_file.h"
#include "dialog_place.h"
#include "dialogs.h"
#include "hardware_speed.h"
#include "key_script.h"
#include "parm.h"
#include "path_field.h"
#include "pmwin.h"
#include "profile_keys.h"
#include "profile_session.h"
#include "res_ids.h"
#include "run_settings.h"

#include <cstdio>

namespace {

// Dismisses on Cancel; 1 when the command was Cancel.
BOOL Cancelled(HWND hwnd, MPARAM mp1) {
    if (SHORT1FROMMP(mp1) != DID_CANCEL)
        return 0;
    WinDismissDlg(hwnd, 0);
    return 1;
}

// Cancel dismisses with 0; OK takes the dialog's values with pfnTake and dismisses with 1.
// 1 when the command was one of them.
BOOL OkOrCancel(HWND hwnd, MPARAM mp1, void (*pfnTake)(HWND)) {
    if (Cancelled(hwnd, mp1))
        return 1;
    if (SHORT1FROMMP(mp1) != DID_OK)
        return 0;
    // The values are taken before the dismissal, while the dialog's controls can still be asked.
    pfnTake(hwnd);
    WinDismissDlg(hwnd, 1);
    return 1;
}

// When the profile cannot be opened nothing is saved, but the path just taken stays in force for
// this run.
void SaveProdigyPath(void) {
    constexpr PCSZ pszTitle = "SetProdigyPath";
    HINI hini = OpenSettingsProfile(Parm.hab, pszTitle);
    if (!hini)
        return;
    WriteProfileText(hini, pszAppQuotara, pszKeyProdigyPath, szProdigyPath);
    CloseSettingsProfile(hini, pszTitle);
}

void SaveHardwareSpeed(void) {
    constexpr PCSZ pszTitle = "Hardware speed";
    HINI hini = OpenSettingsProfile(Parm.hab, pszTitle);
    if (!hini)
        return;
    ULONG ulSpeed = ulHSpeedValue;
    WriteProfileBinary(hini, pszAppQuotara, pszKeyHardwareSpeed, &ulSpeed, sizeof ulSpeed);
    CloseSettingsProfile(hini, pszTitle);
}

void TakeProdigyPath(HWND hwnd) {
    WinQueryDlgItemText(hwnd, IDC_PRODIGYPATH, sizeof szProdigyPath, szProdigyPath);
    SaveProdigyPath();
}

void TakeHardwareSpeed(HWND hwnd) {
    ulHSpeedValue =
        LONGFROMMR(WinSendDlgItemMsg(hwnd, IDC_HWSLIDER, SLM_QUERYSLIDERINFO,
                                     MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE), 0));
    // An answer beyond the scale becomes 0, the slowest. The delay is worked out from the
    // corrected value: speed 3 gives 20000 - 45000 / 9 = 15000 ms. The correction has to come
    // before SaveHardwareSpeed, which reads the global.
    if (ulHSpeedValue > MAX_HW_SPEED)
        ulHSpeedValue = 0;
    ulHardwareDelay = HardwareDelay(ulHSpeedValue);
    SaveHardwareSpeed();
}

} // namespace

MRESULT fnwpSetProdigyPath(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG:
        CentreDlgBox(hwnd);
        // The field takes as much as the path holds.
        WinSendDlgItemMsg(hwnd, IDC_PRODIGYPATH, EM_SETTEXTLIMIT, MPFROMSHORT(CCHPRODIGYPATH - 1),
                          0);
        SetDlgItemPath(hwnd, IDC_PRODIGYPATH, szProdigyPath, CCHPRODIGYPATH - 1);
        return 0;
    case WM_COMMAND:
        if (OkOrCancel(hwnd, mp1, TakeProdigyPath))
            return 0;
        break;
    default:
        break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT fnwpDemoDownload(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG:
        CentreDlgBox(hwnd);
        WinSendDlgItemMsg(hwnd, IDC_DEMOID, EM_SETTEXTLIMIT, MPFROMSHORT(8), 0);
        WinSendDlgItemMsg(hwnd, IDC_DEMOPASSWORD, EM_SETTEXTLIMIT, MPFROMSHORT(8), 0);
        return 0;
    case WM_COMMAND: {
        if (Cancelled(hwnd, mp1))
            return 0;
        if (SHORT1FROMMP(mp1) != DID_OK)
            break;
        // Twelve bytes hold the 8 characters the fields allow and the closing zero.
        CHAR szDemoID[CCHDEMOTEXT] = {};
        CHAR szDemoPW[CCHDEMOTEXT] = {};
        WinQueryDlgItemText(hwnd, IDC_DEMOID, sizeof szDemoID, szDemoID);
        WinQueryDlgItemText(hwnd, IDC_DEMOPASSWORD, sizeof szDemoPW, szDemoPW);
        // Worked out before the password buffer is wiped, because the wipe makes it look empty and
        // the result is needed again afterwards.
        const BOOL fComplete = szDemoID[0] != '\0' && szDemoPW[0] != '\0';
        if (fComplete)
            CreateDemoKeyFile(szDemoID, szDemoPW);
        // The password lives on only in the key file, until the test download has read it.
        WipeMemory(szDemoPW, sizeof szDemoPW);
        if (fComplete) {
            WinSetDlgItemText(hwnd, IDC_DEMOPASSWORD, "");
            WinDismissDlg(hwnd, 1);
        } else {
            // With either text empty no key file is written, and the dialog stays open for another
            // try.
            WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, IDC_DEMOPASSWORD));
        }
        return 0;
    }
    default:
        break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

BOOL InitializeSlider(HWND hwnd) {
    // Both ends count, so the scale has ten ticks, 0 to 9, and each text is one digit.
    for (USHORT i = 0; i <= MAX_HW_SPEED; i++) {
        if (!LONGFROMMR(
                WinSendDlgItemMsg(hwnd, IDC_HWSLIDER, SLM_SETTICKSIZE, MPFROM2SHORT(i, 5), 0)))
            return 0;
        CHAR szText[4];
        std::snprintf(szText, sizeof szText, "%u", static_cast<unsigned>(i));
        if (!LONGFROMMR(
                WinSendDlgItemMsg(hwnd, IDC_HWSLIDER, SLM_SETSCALETEXT, MPFROMSHORT(i), szText)))
            return 0;
    }
    return 1;
}

MRESULT fnwpHardwareSpeed(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG:
        CentreDlgBox(hwnd);
        // A slider that cannot be set up closes the dialog with 0, the same result as Cancel, so
        // the speed stays as it was.
        if (!InitializeSlider(hwnd)) {
            WinDismissDlg(hwnd, 0);
            return 0;
        }
        WinSendDlgItemMsg(hwnd, IDC_HWSLIDER, SLM_SETSLIDERINFO,
                          MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE),
                          MPFROMLONG(ulHSpeedValue <= MAX_HW_SPEED ? ulHSpeedValue : 0));
        return 0;
    case WM_COMMAND:
        if (OkOrCancel(hwnd, mp1, TakeHardwareSpeed))
            return 0;
        break;
    default:
        break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
