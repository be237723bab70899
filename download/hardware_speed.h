// The hardware speed rule: how long a download waits for Prodigy to load, from the speed of
// the machine (0 the slowest to 9 the fastest). The speed itself is a setting of the run
// (run_settings.h); the delay that goes with it is kept here. Main thread.
#pragma once

#include "pmtypes.h"
#include "run_settings.h"

extern ULONG ulHardwareDelay; // download delay in ms that goes with the speed

// 20000 - speed * 15000 / 9 ms; a speed above 9 (from outside) counts as 0, the slowest.
ULONG HardwareDelay(ULONG ulSpeed);
