// The download settings dialogs: the Prodigy program's path (dialog 500), the test download
// that writes the test key file from the Prodigy ID and password (dialog 600), and the
// hardware speed that sets the download delay (dialog 700). Each closes with 1 on OK and 0 on
// Cancel; the main window acts on the result. Main thread.
#pragma once

#include "pmtypes.h"

constexpr ULONG CCHDEMOTEXT = 12; // the ID and the password: at most 8 characters each

MRESULT fnwpSetProdigyPath(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT fnwpDemoDownload(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT fnwpHardwareSpeed(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Ticks of 5 pels and the texts "0" to "9" on the speed slider of dialog hwnd: 1, or 0 at the
// first setting that fails.
BOOL InitializeSlider(HWND hwnd);
