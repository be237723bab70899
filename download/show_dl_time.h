// The next-download line of the clock face: the moment of the armed download, drawn just
// above the clock's centre. lDownloadTime is the armed moment in calendar seconds, 0 when
// nothing is armed; the main thread sets it, the clock reads it while drawing (draw and print
// threads).
#pragma once

#include "pmtypes.h"

extern LONG lDownloadTime;

// Draws the line into the clock's presentation space; nothing while no download is armed or
// while the client is 100 pels or less in either direction.
void ShowDLTime(HPS hps);
