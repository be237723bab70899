// The fit transform: maps a picture's measured box (widened by 5 units on every side) into a
// target rectangle, centred, keeping the aspect ratio, one scale for x and y. Used by the draw
// thread for the client window and by the print thread for the page. The computation is
// integer arithmetic only, every division truncating toward zero; any thread may call it.
#pragma once

#include "draw_state.h"
#include "pmtypes.h"

// a / b as a 16.16 value: the whole part in the high half, ((a mod b) x 65536) / b in the low
// half, the product formed in 64 bits so that sizes over 32767 units come out right.
FIXED FixedRatio(LONG a, LONG b);

struct FITTRANSFORM {
    FIXED fxScale;    // the same for x and y
    POINTL ptlCenter; // the widened box's centre, the point scaled about
    POINTL ptlShift;  // translation after the scale
};

// A world point (x, y) lands at (s(x - cx) + ww / 2, s(y - cy) + wh / 2) of the target. The
// scale comes from the widths when the target is relatively taller than the picture, else
// from the heights (equal ratios too).
void CalcFitTransform(const RECTL* prclBounds, const RECTL* prclTarget, FITTRANSFORM* pft);

// Makes the fit of pds->rclBounds into *prclTarget the default view matrix of hps.
void Transform(const DRAWSTATE* pds, HPS hps, const RECTL* prclTarget);
