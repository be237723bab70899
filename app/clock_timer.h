// The main window's clock timer (timer 4 of the client): once a second it moves the clock's
// hands over the face the draw thread drew. Main thread.
#pragma once

#include "pmtypes.h"

constexpr ULONG ID_CLOCKTIMER = 4;

// Moves the hands on hpsClient to the time now.
void ClockTimer(void);
