// The File commands on the picture on show besides printing it: File, "Export chart..."
// saves it as a PNG, SVG or PDF file, and the print key says why nothing prints when there is
// no queue to print on. Main thread only.
#pragma once

#include "pmtypes.h"

// Asks for the file in the standard save dialog (the picture's symbol and ".png" offered, in
// the working folder) and draws the picture on show into it at the client's size, by the
// routine quotara-track chart uses. A failure is a box saying why; nothing is written then.
void ExportChart(HWND hwnd);
// Ctrl+P: prints as File, Print chart does. While that item is disabled the default queue is
// looked up afresh: with none that has a printer driver a box says so, and the item stays
// disabled; while a job is sent nothing happens.
void PrintKey(HWND hwnd);
