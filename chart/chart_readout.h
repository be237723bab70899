// The day under a point of a fitted chart: the fit transform's x mapping run backwards with the
// chart's own geometry, so that the readout names the day drawn nearest the pointer on any
// window size. Pure arithmetic in 64 bits; any thread.
#pragma once

#include "chart_geometry.h"
#include "fit_transform.h"

// The page x of world x under the fit, s (x - cx) + ww / 2 (the fit keeps ww / 2 - cx as its
// shift), rounded to the nearest page unit, halves away from zero.
LONG FitPageX(const FITTRANSFORM* pft, LONG xWorld);
// The world x drawn at page x, rounded to the nearest world unit.
LONG FitWorldX(const FITTRANSFORM* pft, LONG xPage);
// The day (0 to N - 1) whose position X(i) = dx (i + 1) lies nearest to page x: the inverse of
// the fit, then the nearest day, clamped to the first and last days.
LONG DayAtPageX(const FITTRANSFORM* pft, const CHARTGEOMETRY* pcg, LONG xPage);
