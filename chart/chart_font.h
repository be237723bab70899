// The chart font on a presentation space: the user's chart font when the host has it exactly,
// otherwise an outline face of 10 points on this screen. Either way an outline font is sized by
// a character box proportional to the volume band, so the labels keep their size relative to
// the chart whatever the view transform: the sizing pass and every later drawing measure the
// same text. An outline chart font without a character box of its own gets the box of
// DEFAULT_CHART_POINTS. Any thread that owns the presentation space.
#pragma once

#include "pmgpi.h"

constexpr LONG LCID_CHARTFONT = 1;
// The face used when the chart font cannot be had exactly.
constexpr char SZ_DEFAULTCHARTFACE[] = "Helvetica";
constexpr LONG DEFAULT_CHART_POINTS = 10;

// The character box in world units for a box of *psizefPels screen pixels (16.16) on a chart
// whose volume band is lBand high: ((w / 1000) x B) x 16 and ((h / 1000) x B) x 16, formed in
// 64 bits and kept within 32 bits.
void ScaleCharBox(const SIZEF* psizefPels, LONG lBand, SIZEF* psizfxBox);
// The character box of a DEFAULT_CHART_POINTS outline font in screen pixels (16.16), at the
// screen's resolution: (points / 72) x dots per inch, as a chosen outline font's box is made.
void DefaultCharBoxPels(SIZEF* psizef);
// Selects the chart font for a chart with volume band lBand and gives its line height (maximum
// baseline extent) in world units. Returns 1 when a logical font was selected, which
// ReleaseChartFont gives back; 0 when the presentation space's default font is in use.
BOOL SelectChartFont(HPS hps, const FATTRS* pfat, const SIZEF* psizef, LONG lBand, LONG* plHeight);
void ReleaseChartFont(HPS hps);
