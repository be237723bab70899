// The measuring half of the sizing pass: the picture the drawing inputs select is drawn once on
// a presentation space detached from its device while the bounds of everything drawn (text
// boxes included) are collected. The draw thread measures its client space with it, the
// export tool its page, so every place a picture is shown fits the same box. Any thread that
// owns the presentation space.
#pragma once

#include "draw_inputs.h"
#include "pmtypes.h"

// Detaches hps, draws the picture with DoDraw (go-ahead set; hwndInfo, when given, is
// invalidated as DoDraw does), puts the collected box into *prclBounds, attaches hps to
// hdcDevice again (0 leaves it on no device), switches bounds collection off and resets the
// space's attributes and view. Returns DoDraw's result, or DRAW_FAILED when a drawing that
// went through drew nothing to measure.
ULONG MeasurePicture(HPS hps, HDC hdcDevice, const DRAWINPUTS* pdi, HWND hwndInfo,
                     RECTL* prclBounds);
