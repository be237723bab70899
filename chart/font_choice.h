// The chart font the user chooses: the Font command's dialog, the character box an outline
// font gets at the screen's font resolution, and the two profile entries that carry the choice
// from one run to the next. The chart font itself (fAttrsCurrent, sizef) belongs to the
// drawing inputs and changes here only through SetChartFont; nothing here redraws: the caller
// sets the picture up anew, so that it is measured with the new font. Main thread only.
#pragma once

#include "parm.h"
#include "pmgpi.h"
#include "pmtypes.h"
#include "vector_font_size.h"

// Takes a font the dialog returned: remembers its point size for the next dialog of this run,
// gives an outline font its character box (any other font keeps the box it had), makes it the
// chart font and stores both with SetFontProfile, whose result it returns.
BOOL AcceptChartFont(PPARM pparm, FIXED fxPointSize, const FATTRS* pfatChosen);

// The Font command: the font dialog "Set Font" owned by hwndOwner, centred on it, opening on
// the chart font's face and this run's last chosen size, offering outline fonts only when
// flVectorOnly is FNTS_VECTORONLY (512). OK takes the choice (AcceptChartFont) and returns 1;
// Cancel or a dialog that fails changes nothing and returns 0.
BOOL SetFont(HWND hwndOwner, ULONG flVectorOnly);

// Writes "LastVSizef" and then "LastFont" under "*P Last S*". Returns the result of the
// "LastFont" write, or 0 after "Open Profile Error!" (caption "SetFontProfile") when the
// profile cannot be opened.
BOOL SetFontProfile(const FATTRS* pfat, const SIZEF* psizef);

// Reads both entries into the given places; a missing or damaged entry leaves its target as it
// was ("Open Profile Error!" / "Close Profile Error!" with the caption "GetFontProfile").
// Returns 1 when the font entry was read.
BOOL GetFontProfile(FATTRS* pfat, SIZEF* psizef);
