// A bound on the boxes one file can raise: of each kind of per-line message, the first
// BOXES_PER_KIND are shown as boxes, the rest are written in full to standard error, and one
// more box at the end says how many lines were dropped that way. A damaged file thus raises a
// few boxes instead of one per line. One BOXLIMIT per file and kind; main thread.
#pragma once

#include "pmtypes.h"

constexpr long BOXES_PER_KIND = 3;

struct BOXLIMIT {
    HWND hwndOwner;
    const char* pszCaption; // null for the system's default title
    ULONG flIcon;
    const char* pszKind; // names the kind in the closing box, e.g. "Error: Wrong date format"
    long cSeen;
};

// Shows the box, or past the first BOXES_PER_KIND writes its line to standard error.
void ShowLimitedBox(BOXLIMIT* pLimit, const char* pszText);

// The closing box, when lines were only written to standard error.
void EndLimitedBoxes(BOXLIMIT* pLimit);
