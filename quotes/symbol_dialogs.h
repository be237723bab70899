// The symbol dialogs on template 400 ("Select Symbol"): choosing a symbol to import or chart,
// which the tracked-symbol list then remembers, and taking a symbol off that list. Both leave
// the symbol in szSymbolSelected; their result is 1 for Ok and 0 for Cancel. Main thread,
// run modally by the main window.
#pragma once

#include "pmtypes.h"

// Offers the tracked symbols (or "LOTS", "CSCO", "IBM" and "SYN" while none is tracked) and
// the last one chosen; Ok takes the typed symbol in capitals and records it. A symbol that is
// empty or cannot name a track file is refused with a box and the dialog stays open.
MRESULT fnwpSymbolDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Offers the tracked symbols; Ok deletes the typed one (as typed) from the list.
MRESULT fnwpRemoveSymbolDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
