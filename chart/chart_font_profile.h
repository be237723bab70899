// The chart font as the settings profile keeps it: application "*P Last S*", key "LastFont"
// (the 56-byte FATTRS record) and key "LastVSizef" (the 8-byte SIZEF character box in screen
// pixels). Reading checks each entry on its own; a damaged one (wrong size, a character box
// that is zero, negative or huge, a face name without its end) counts as absent and leaves
// its target as it was. Opening and closing the profile is the caller's. Any thread.
#pragma once

#include "pmgpi.h"
#include "profile_keys.h"
#include "profiles.h"

// Largest side of a stored character box, in screen pixels; a larger one is damage, not a
// font anybody chose.
constexpr LONG CHART_FONT_BOX_MAX_PELS = 1024;

// Whether cb bytes at pv are a sound entry of each kind.
BOOL ChartFontEntrySound(const void* pv, ULONG cb);
BOOL ChartBoxEntrySound(const void* pv, ULONG cb);

// Reads both entries from an open profile; each sound entry replaces its target. Returns 1
// when the font entry was read, 0 when it is missing or damaged.
BOOL QueryChartFontEntries(HINI hini, FATTRS* pfat, SIZEF* psizef);

// The chart font of the working folder's profile, read for pictures drawn without the program's
// window (the quote tool) as the program reads it at start: fills *pfat and *psizef from the
// entries that are sound, the others stay as given. A folder without a profile has no chart
// font, and reading never makes one. Single-threaded, after WinInitialize.
void ReadFolderChartFont(HAB hab, FATTRS* pfat, SIZEF* psizef);
