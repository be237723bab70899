// The "Delete Download" dialog (dialog 800, "~Delete download"): the schedule's entries as the
// listing shows them; OK removes the chosen one and saves the schedule, Cancel changes nothing.
// The caller re-arms and redraws. Main thread.
#pragma once

#include "pmtypes.h"

// With an empty schedule, the box "None on the record!" instead of the dialog. 1 when an entry
// was removed.
BOOL DeleteDownloadDlg(HWND hwndOwner);

MRESULT fnwpDeleteDownloadDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
