// The main window's commands on tracks: loading a symbol's track and showing it as a chart
// (231, 233), importing captures into a track (280 text, 281 delimited), and taking a symbol
// off the tracked list (232). Main thread.
#pragma once

#include "pmtypes.h"

// Chooses a symbol, loads its track and shows the picture ulPicture (231 or 233).
void ShowTrackChart(HWND hwnd, ULONG ulPicture);
// Chooses a symbol and capture files, imports them and merges the track; offers the chart.
void ImportCaptures(HWND hwnd, USHORT usCommand);
// Dialog 400 with the removal procedure.
void RemoveTrackedSymbol(HWND hwnd);
// The first file of the last import, "" before one (the key file dialog starts there).
PCSZ LastImportPath(void);
// Whether the main thread holds hmtxsemTrackData for a load just now. The mutex lets its
// owner in again, so other main-thread readers of the series (the readout, run from the
// dialogs' and message boxes' loops meanwhile) ask this first.
BOOL TrackLoadInProgress(void);
