// The settings of this run that the command line and the settings profile give: where the
// Prodigy program is, which key file to play, whether a download starts by itself, and the
// hardware speed. The command line (read at start) and LoadProfileSettings (called while the
// main window is created) set them; the download work reads them. Main thread.
#pragma once

#include "pmtypes.h"

constexpr ULONG CCHPRODIGYPATH = 128;
constexpr ULONG CCHKEYFILENAME = 256;
constexpr ULONG MAX_HW_SPEED = 9;

extern CHAR szProdigyPath[CCHPRODIGYPATH];
extern CHAR szKeyFileName[CCHKEYFILENAME];
extern BOOL bCmdSetProdigyPath; // the command line named the Prodigy path
extern BOOL bCmdStartDL;        // download automatically at start
extern ULONG ulHSpeedValue;     // hardware speed 0 (slowest) to 9 (fastest)

// Loads the Prodigy path (unless the command line gave one) and the hardware speed from the
// settings profile. Without a profile it says "Could not open quotara.ini." and loads
// nothing. A stored speed above 9 counts as absent. A damaged profile is named in one box,
// with its first bad line and what was wrong, after the profile is closed.
void LoadProfileSettings(HWND hwnd);
