// The placement every dialog of the program gets when it opens: centred on the screen, on top.
// Main thread.
#pragma once

#include "pmtypes.h"

// Centres a dialog on the screen, keeping its size, and puts it on top. Returns 1.
BOOL CentreDlgBox(HWND hwnd);
