// The character box of an outline font: its nominal point size turned into screen pixels at
// the screen's font resolution, so that the charts can scale the box with the picture. What is
// done with the box (the chart font, the default face) is the caller's. Any thread.
#pragma once

#include "pmgpi.h"
#include "pmtypes.h"

// The screen's font resolution in dots per inch, across and up; 96 where the screen cannot
// tell.
void QueryScreenFontRes(LONG* plHres, LONG* plVres);

// The character box in screen pixels (16.16) of an outline font of fxPointSize points (16.16)
// at the screen's font resolution: (points / 72) x dots per inch, the division first and
// truncating. The record gets the box's whole pixels as lMaxBaselineExt (height) and
// lAveCharWidth (width).
void ConvertVectorFontSize(FIXED fxPointSize, FATTRS* pfat, SIZEF* psizef);
