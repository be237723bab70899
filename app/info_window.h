// The information window: a small child of the client that shows "Spooling.." in white on
// red at the client's top-right corner while the print thread prints; the print status
// message of the print thread; and the state of the print menu item. Main thread only.
#pragma once

#include "parm.h"
#include "pmtypes.h"

// Procedure of the class "GRAPHIC"; window word 0 holds the address of the record.
MRESULT WndProcI(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Enables menu item 212 while the default queue (looked up afresh) has a printer driver and
// no job prints, else disables it; szQueueName and szDriverName get what the lookup found.
void SetPrintItems(PPARM pparm);

// Message 4107 of the print thread: a job did not come out. Shows mp1's text (a block this
// releases) with the program's title and a warning icon.
void PrintFailed(PPARM pparm, MPARAM mp1);

// Message 4106 of the print thread: mp1 low half 1 started, 0 ended; mp2 the printer
// presentation space or 0.
void PrintStatus(PPARM pparm, MPARAM mp1, MPARAM mp2);
