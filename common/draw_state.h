// The draw state: the picture's bounding box as the last sizing pass measured it, and the
// go-ahead flag that lets a drawing be skipped while a newer command waits. It lives inside
// the application record; the draw thread writes it, the print thread draws from a copy.
#pragma once

#include "pmtypes.h"

// All four bounds hold this value while the picture is not measured.
constexpr LONG BOUNDS_UNMEASURED = 65535;

struct DRAWSTATE {
    RECTL rclBounds; // world coordinates: left, bottom, right, top
    BOOL fGoAhead;
};
using PDRAWSTATE = DRAWSTATE*;
