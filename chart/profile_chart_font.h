// The chart font the program keeps in the working folder's profile, read for the tool's
// pictures as the program reads it at start. A folder without a profile has no chart font, and
// reading never makes one. Single-threaded, after WinInitialize.
#pragma once

#include "pmgpi.h"

namespace quotara_track {

// Fills *font and *box from the profile's entries that are sound; the others stay as given.
void read_chart_font(HAB hab, FATTRS* font, SIZEF* box);

} // namespace quotara_track
