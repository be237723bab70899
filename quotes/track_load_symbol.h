// Loading a symbol's track into the series globals the way the main window does, and
// releasing them again. The caller holds hmtxsemTrackData around both. Main thread.
#pragma once

#include "pmtypes.h"

// Loads symbol + ".QTS" with ReadPData and computes the moving average over `period` days
// with XDayAvg. Returns 1 when the track and its average are in place, with szSymbolShow set
// to the symbol. Returns 0 when either fails; the track loaded before, its average and
// szSymbolShow are then kept whole, so that everything that reads the series goes on drawing
// one track. The boxes of ReadPData and XDayAvg are owned by hwnd.
int LoadTrack(HWND hwnd, const char* pszSymbol);

// Releases every series block (the float block of pafLast and the four arrays in it,
// palVolumn, pachDayDate and pafXDayAvg) and puts the series globals back to their start values
// (null arrays, no days, zero extremes, empty dates and szSymbolShow). `period`,
// szSymbolSelected and the mutex are left alone.
void ReleaseTrack(void);
