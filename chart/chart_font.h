// The chart font: its attributes and, for an outline font, its character box in screen
// pixels (16.16). Both are zero until the chart-font work fills them from the settings and
// the font dialog; the pictures read them while they draw (draw and print threads).
#pragma once

#include "pmgpi.h"

extern FATTRS fAttrsCurrent;
extern SIZEF sizef;
