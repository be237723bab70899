/*
 * Loads strings, discards error information, and serves the frame's title, the help panels and the
 * character width. The window functions pass a failed call to DispErrorMsg and go on, while
 * DisplayHelpPanel takes its failure text from GetString and leaves it in the shared record Parm.
 */
#include "helpers.h"

#include "main_window.h"
#include "pmgpi.h"
#include "pmhelp.h"
#include "pmwin.h"
#include "res_ids.h"

#include <cstdlib>
#include <cstring>

PSZ GetString(HAB hab, ULONG ulId, BOOL fCopy) {
    // The main and the draw thread both load strings; a buffer per thread keeps one from
    // overwriting the text the other is still using.
    thread_local CHAR szString[CCHSTRINGMAX];
    LONG lLength = WinLoadString(hab, 0, ulId, sizeof szString, szString);
    if (lLength <= 0)
        return nullptr;
    if (!fCopy)
        return szString;
    PSZ pszCopy = static_cast<PSZ>(std::malloc(lLength + 1));
    // WinLoadString's length leaves out the terminating zero, so a string of 10 characters needs
    // 11 bytes, zero included.
    if (pszCopy)
        std::memcpy(pszCopy, szString, lLength + 1);
    return pszCopy;
}

void DispErrorMsg(HAB hab, HWND hwndOwner, PCSZ pszModule, LONG lLine) {
    (void)hwndOwner;
    (void)pszModule;
    (void)lLine;
    // Fetching hands over a block that has to be given back; null means there is none to release.
    ERRINFO* perriInfo = WinGetErrorInfo(hab);
    if (perriInfo)
        WinFreeErrorInfo(perriInfo);
}

void SetTitleBarText(PPARM pparm, PCSZ pszName) {
    (void)pszName;
    CHAR szTitle[256];
    std::strncpy(szTitle, pparm->pszTitle ? pparm->pszTitle : "", sizeof szTitle - 1);
    // strncpy adds no zero when the title fills all 255 bytes, and strncat needs one to find the
    // end.
    szTitle[sizeof szTitle - 1] = '\0';
    std::strncat(szTitle, " - download automatically, and chart your stocks...",
                 sizeof szTitle - std::strlen(szTitle) - 1);
    if (!WinSetWindowText(pparm->hwndFrame, szTitle))
        DispErrorMsg(pparm->hab, pparm->hwndFrame, pszModuleName, __LINE__);
}

void DisplayHelpPanel(USHORT usPanel) {
    // The help instance answers 0 when the panel is shown, so this branch is the failure.
    if (LONGFROMMR(WinSendMsg(Parm.hwndHelp, HM_DISPLAY_HELP, MPFROM2SHORT(usPanel, 0),
                              MPFROMSHORT(HM_RESOURCEID)))) {
        PSZ pszText = GetString(Parm.hab, IDS_HELPDISPLAYERROR, FALSE);
        std::strncpy(Parm.szErrorText, pszText ? pszText : "", sizeof Parm.szErrorText - 1);
        Parm.szErrorText[sizeof Parm.szErrorText - 1] = '\0';
    }
}

void SetCharWidth(HWND hwnd) {
    FONTMETRICS fm = {};
    HPS hps = WinGetPS(hwnd);
    if (!GpiQueryFontMetrics(hps, sizeof fm, &fm))
        DispErrorMsg(Parm.hab, hwnd, pszModuleName, __LINE__);
    cxChar = static_cast<SHORT>(fm.lAveCharWidth);
    WinReleasePS(hps);

    RECTL rcl;
    WinQueryWindowRect(hwnd, &rcl);
    rcl.yBottom = rcl.yTop - fm.lMaxBaselineExt;
    WinInvalidateRect(hwnd, &rcl, FALSE);
}
