// The start-up logo and the product information dialog (dialog 1004) and the show-logo
// setting. Main thread.
#pragma once

#include "pmtypes.h"

extern BOOL fShowLogo; // show the product information at start-up

// Reads the show-logo flag into *pfShowLogo (it stays as it is without a profile) and, when
// it is set, runs dialog 1004 modally, owned by hwndOwner. Returns 1.
BOOL CopyrightDlg(HWND hwndOwner, BOOL* pfShowLogo);
// Reads the show-logo flag into *pfShowLogo as CopyrightDlg does, without showing the dialog.
void ReadShowLogo(BOOL* pfShowLogo);
// Stores the flag for the next start: 1, or 0 when it could not be stored (and was reported).
BOOL SetShowLogo(HWND hwnd, BOOL fFlag);
// The procedure of dialog 1004.
MRESULT AboutDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
