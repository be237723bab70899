// The stop of printing at program end: a flag any thread may raise (StopPrinting, declared in
// print_thread.h) and the surface of the page being drawn, whose stop mark the raise sets.
// The page's surface is registered and withdrawn by the thread that prints it, under the same
// lock as the raise, so a stop mark never reaches a surface that is already gone.
#pragma once

#include "pmtypes.h"

// Whether StopPrinting was called since the print thread last started.
BOOL PrintStopRequested(void);
// The print thread, as it starts.
void ResetPrintStop(void);
// The page being drawn (0 when none). A page registered after the stop gets its mark at once.
void SetPrintingPS(HPS hps);
