/*
 * Runs two dialogs over the same combo box through one shared procedure, to which each passes its
 * own set-up and OK functions. Set-up fills the list from the settings profile and limits the
 * entry field; OK reads the entry back, updates the profile and dismisses with 1. The profile is
 * opened and closed inside each step, so it is not held while a dialog waits for input. The chosen
 * symbol reaches the caller through the global szSymbolSelected.
 */
#include "symbol_dialogs.h"

#include "controls.h"
#include "dialog_place.h"
#include "dialogs.h"
#include "parm.h"
#include "pmwin.h"
#include "profile_keys.h"
#include "profile_session.h"
#include "res_ids.h"
#include "text_copy.h"
#include "track_data.h"
#include "track_file.h"

#include <cctype>

namespace {

constexpr PCSZ pszSymbolTitle = "SymbolDlg";
constexpr PCSZ pszRemoveTitle = "RemoveSymbolDlg";
constexpr SHORT CCHSYMBOLENTRY = 79;

void InsertSymbol(HWND hwnd, PCSZ pszSymbol) {
    WinSendDlgItemMsg(hwnd, IDC_SYMBOLBOX, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING),
                      MPFROMP(pszSymbol));
}

void LimitEntry(HWND hwnd) {
    WinSendDlgItemMsg(hwnd, IDC_SYMBOLBOX, EM_SETTEXTLIMIT, MPFROMSHORT(CCHSYMBOLENTRY), 0);
}

// The size passed is a fixed 80, for 79 characters and the terminator, so the caller's buffer must
// be at least that large.
void QueryEntry(HWND hwnd, CHAR* pszSymbol) {
    WinQueryWindowText(WinWindowFromID(hwnd, IDC_SYMBOLBOX), CCHSYMBOLENTRY + 1, pszSymbol);
}

void InitSymbolDlg(HWND hwnd) {
    CentreDlgBox(hwnd);
    HINI hini = OpenSettingsProfile(Parm.hab, pszSymbolTitle);
    if (hini) {
        std::vector<std::string> symbols = QueryProfileKeys(hini, pszAppTracked);
        if (!symbols.empty()) {
            std::string strLast;
            if (QueryProfileWholeText(hini, pszAppLast, pszKeyLastSymbol, &strLast) &&
                strLast != pszNoSymbol)
                WinSetWindowText(WinWindowFromID(hwnd, IDC_SYMBOLBOX), strLast.c_str());
            for (const std::string& symbol : symbols)
                InsertSymbol(hwnd, symbol.c_str());
        } else {
            // These names are only offered: nothing is written to the profile until OK takes one
            // of them.
            for (PCSZ psz : {"LOTS", "CSCO", "IBM", "SYN"})
                InsertSymbol(hwnd, psz);
        }
        CloseSettingsProfile(hini, pszSymbolTitle);
    }
    // Done even when the profile did not open; the list is then empty, but a symbol can still be
    // typed.
    LimitEntry(hwnd);
}

// Only a symbol that can name its track file is taken and tracked.
BOOL SymbolIsUsable(HWND hwnd, PCSZ pszSymbol) {
    if (pszSymbol[0] == '\0') {
        WinMessageBox(HWND_DESKTOP, hwnd, "Please type or choose a symbol.", "Select Symbol", 0,
                      MB_OK | MB_WARNING | MB_MOVEABLE);
        return 0;
    }
    return CheckSymbol(hwnd, pszSymbol);
}

// A refused symbol stays in the dialog only: szSymbolSelected keeps what the command set until
// a symbol is taken.
void SymbolDlgOk(HWND hwnd) {
    CHAR szTyped[CCHSYMBOLENTRY + 1];
    QueryEntry(hwnd, szTyped);
    TrimSymbol(szTyped);
    // toupper is undefined for negative values, hence the cast for characters above 127. Capitals
    // come before the check and the write, so "ibm" and "IBM" end up as one key.
    for (CHAR* pch = szTyped; *pch; pch++)
        *pch = static_cast<CHAR>(std::toupper(static_cast<unsigned char>(*pch)));
    if (!SymbolIsUsable(hwnd, szTyped))
        return;
    CopyText(szSymbolSelected, CB_SYMBOL, szTyped);
    HINI hini = OpenSettingsProfile(Parm.hab, pszSymbolTitle);
    // The last symbol is written only once the tracked key is in, so a failed first write leaves
    // the earlier last symbol standing.
    if (hini) {
        // Taken for this run even when the profile cannot keep it (which is reported).
        if (WriteProfileText(hini, pszAppTracked, szSymbolSelected, pszTrackedValue))
            WriteProfileText(hini, pszAppLast, pszKeyLastSymbol, szSymbolSelected);
        CloseSettingsProfile(hini, pszSymbolTitle);
    }
    WinDismissDlg(hwnd, 1);
}

void InitRemoveSymbolDlg(HWND hwnd) {
    CentreDlgBox(hwnd);
    HINI hini = OpenSettingsProfile(Parm.hab, pszRemoveTitle);
    if (hini) {
        std::vector<std::string> symbols = QueryProfileKeys(hini, pszAppTracked);
        // Closed before the box: no other program waits for the profile while the user reads.
        CloseSettingsProfile(hini, pszRemoveTitle);
        for (const std::string& symbol : symbols)
            InsertSymbol(hwnd, symbol.c_str());
        if (symbols.empty())
            WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "None on the record!", pszRemoveTitle, 0,
                          MB_OK | MB_MOVEABLE);
    }
    LimitEntry(hwnd);
}

void RemoveSymbolDlgOk(HWND hwnd) {
    QueryEntry(hwnd, szSymbolSelected);
    TrimSymbol(szSymbolSelected);
    HINI hini = OpenSettingsProfile(Parm.hab, pszRemoveTitle);
    if (hini) {
        // The null value asks for the key's deletion. An empty entry deletes nothing, yet the
        // dialog still ends with 1.
        if (szSymbolSelected[0])
            WriteProfileText(hini, pszAppTracked, szSymbolSelected, nullptr);
        CloseSettingsProfile(hini, pszRemoveTitle);
    }
    WinDismissDlg(hwnd, 1);
}

// Command and control messages both dialogs share; 1 when the message was handled.
BOOL CommonMessage(HWND hwnd, ULONG msg, MPARAM mp1, void (*pfnOk)(HWND)) {
    if (msg == WM_COMMAND) {
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            pfnOk(hwnd);
            // Handled even if the OK function refused the symbol and left the dialog open.
            return 1;
        case DID_CANCEL:
            WinDismissDlg(hwnd, 0);
            return 1;
        default:
            return 0;
        }
    }
    if (msg == WM_CONTROL && SHORT1FROMMP(mp1) == IDC_SYMBOLBOX && SHORT2FROMMP(mp1) == CBN_ENTER) {
        // Posted rather than called, so the combo box finishes its notification before OK can
        // dismiss the dialog that owns it.
        WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_OK), 0);
        return 1;
    }
    return 0;
}

// The procedure of both dialogs: each brings its own set-up and its own OK.
MRESULT SymbolListDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, void (*pfnInit)(HWND),
                          void (*pfnOk)(HWND)) {
    if (msg == WM_INITDLG) {
        pfnInit(hwnd);
        return 0;
    }
    // Handled commands must stop here: WinDefDlgProc dismisses the dialog on WM_COMMAND, which
    // would close it over a refused symbol.
    if (CommonMessage(hwnd, msg, mp1, pfnOk))
        return 0;
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

} // namespace

MRESULT fnwpSymbolDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return SymbolListDlgProc(hwnd, msg, mp1, mp2, InitSymbolDlg, SymbolDlgOk);
}

MRESULT fnwpRemoveSymbolDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return SymbolListDlgProc(hwnd, msg, mp1, mp2, InitRemoveSymbolDlg, RemoveSymbolDlgOk);
}
