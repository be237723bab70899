// The readout window: a small child of the client that names the day under the mouse pointer
// while a chart is shown (its date, prices, volume and moving average), at the top of the
// client beside that day and clear of the chart's title, with a thin line of its own marking
// the day across both panels. Both are windows of their own, never part of the picture: the
// draw thread, the printer and the export never see them. It finds the day through the same
// fit the draw thread gives the client, on a presentation space of its own. Main thread only.
#pragma once

#include "parm.h"
#include "pmtypes.h"

// The window class of the readout and its procedure.
inline constexpr PCSZ pszReadoutClass = "READOUT";
constexpr ULONG ID_READOUT = 4001; // its window id in the client; the day's line is 4002
MRESULT WndProcReadout(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Registers the class and creates the window (hidden) as a child of the client. Returns 0
// when it cannot be made; the program then runs without a readout.
BOOL CreateReadoutWindow(PPARM pparm);

// The pointer is at (x, y) of the client: shows the day there while a measured chart is on
// show, else hides the readout. The track lock is waited for at most 1 ms; while it is busy
// the readout stays as it is.
void ReadoutPointerMoved(PPARM pparm, LONG x, LONG y);

// Hides the readout (the pointer left the client, or the picture changes).
void HideReadout(void);

// The readout's text as last shown, or "" while it is hidden; for tests.
PCSZ ReadoutText(void);
