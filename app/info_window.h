// The information window: a small child of the client that shows "Spooling.." in white on
// red at the client's top-right corner while the print thread prints; the print status
// message of the print thread; and the state of the print menu item. Main thread only.
#pragma once

#include "parm.h"
#include "pmtypes.h"

// Procedure of the class "GRAPHIC"; window word 0 holds the address of the record.
MRESULT WndProcI(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Enables or disables menu item 212 from the print status.
void SetPrintItems(PPARM pparm);

// Message 4106 of the print thread: mp1 low half 1 started, 0 ended; mp2 the printer
// presentation space or 0.
void PrintStatus(PPARM pparm, MPARAM mp1, MPARAM mp2);
