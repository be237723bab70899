/*
 * Keeps the show-logo flag in the settings profile and runs the product information dialog when
 * the flag is set. Reading and storing each open and close the profile for themselves, so no
 * handle is held while the dialog is up.
 */
#include "logo.h"

#include "controls.h"
#include "dialog_place.h"
#include "dialogs.h"
#include "parm.h"
#include "pmwin.h"
#include "profile_keys.h"
#include "profile_session.h"
#include "res_ids.h"

BOOL fShowLogo;

namespace {

constexpr PCSZ pszLogoTitle = "SetShowLogo";

} // namespace

void ReadShowLogo(BOOL* pfShowLogo) {
    HINI hini = OpenSettingsProfile(Parm.hab, pszLogoTitle);
    if (!hini)
        return;
    ULONG ulFlag = 0;
    // The caller's value is the default: it is replaced just when a stored value of exactly this
    // size is read.
    if (QueryProfileBinary(hini, pszAppQuotara, pszKeyShowLogo, &ulFlag, sizeof ulFlag))
        *pfShowLogo = ulFlag;
    CloseSettingsProfile(hini, pszLogoTitle);
}

BOOL CopyrightDlg(HWND hwndOwner, BOOL* pfShowLogo) {
    ReadShowLogo(pfShowLogo);
    if (*pfShowLogo)
        WinDlgBox(HWND_DESKTOP, hwndOwner, AboutDlg, 0, IDD_PRODINFO, nullptr);
    return 1;
}

BOOL SetShowLogo(HWND hwnd, BOOL fFlag) {
    (void)hwnd;
    HINI hini = OpenSettingsProfile(Parm.hab, pszLogoTitle);
    if (!hini)
        return 0;
    // Stored as a ULONG because ReadShowLogo refuses a value of another size.
    ULONG ulFlag = fFlag;
    const BOOL fWritten =
        WriteProfileBinary(hini, pszAppQuotara, pszKeyShowLogo, &ulFlag, sizeof ulFlag);
    CloseSettingsProfile(hini, pszLogoTitle);
    return fWritten;
}

MRESULT AboutDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_INITDLG) {
        CentreDlgBox(hwnd);
        return 0;
    }
    // Everything but the opening, closing included, is left to the default procedure.
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
