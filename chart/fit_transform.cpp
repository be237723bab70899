/*
 * Turns a measured box and a target rectangle into one scale and one shift, then loads them into a
 * space as its view.
 */
#include "fit_transform.h"

#include "pmgpi.h"

#include <cstdint>

// b must not be 0. For 3 / 2 the whole part gives 65536 and the remainder 1 x 65536 / 2 = 32768,
// together 98304, which is 1.5.
FIXED FixedRatio(LONG a, LONG b) {
    std::int64_t llWhole = a / b;
    std::int64_t llFraction = (static_cast<std::int64_t>(a % b) * 65536) / b;
    return static_cast<FIXED>(static_cast<std::uint32_t>((llWhole << 16) + llFraction));
}

void CalcFitTransform(const RECTL* prclBounds, const RECTL* prclTarget, FITTRANSFORM* pft) {
    // The margin also keeps a single-point box 10 wide and high, so it is no zero divisor below.
    LONG lLeft = prclBounds->xLeft - 5;
    LONG lBottom = prclBounds->yBottom - 5;
    LONG lRight = prclBounds->xRight + 5;
    LONG lTop = prclBounds->yTop + 5;

    LONG cxCenter = (lRight - lLeft) / 2 + lLeft;
    LONG cyCenter = (lTop - lBottom) / 2 + lBottom;
    LONG lPictureWidth = lRight - lLeft;
    LONG lPictureHeight = lTop - lBottom;
    LONG lTargetWidth = prclTarget->xRight - prclTarget->xLeft;
    LONG lTargetHeight = prclTarget->yTop - prclTarget->yBottom;

    // A box of 90 by 40 widens to 100 by 50; in a 400 by 400 target 1.0 exceeds 0.5, so the scale
    // is 400 / 100 = 4. The heights would give 8 and a picture 800 wide.
    if (FixedRatio(lTargetHeight, lTargetWidth) > FixedRatio(lPictureHeight, lPictureWidth))
        pft->fxScale = FixedRatio(lTargetWidth, lPictureWidth);
    else
        pft->fxScale = FixedRatio(lTargetHeight, lPictureHeight);
    pft->ptlCenter = {cxCenter, cyCenter};
    pft->ptlShift = {lTargetWidth / 2 - cxCenter, lTargetHeight / 2 - cyCenter};
}

void Transform(const DRAWSTATE* pds, HPS hps, const RECTL* prclTarget) {
    // A target with no width or height has nothing to fit into; the view stays as it is.
    if (prclTarget->xRight == prclTarget->xLeft || prclTarget->yTop == prclTarget->yBottom)
        return;
    FITTRANSFORM ft;
    CalcFitTransform(&pds->rclBounds, prclTarget, &ft);
    MATRIXLF mat;
    FIXED afxScale[2] = {ft.fxScale, ft.fxScale};
    // Scaling about the centre leaves that point in place, so a plain shift then brings it to the
    // target's middle.
    GpiScale(hps, &mat, TRANSFORM_REPLACE, afxScale, &ft.ptlCenter);
    GpiTranslate(hps, &mat, TRANSFORM_ADD, &ft.ptlShift);
    GpiSetDefaultViewMatrix(hps, 9, &mat, TRANSFORM_REPLACE);
}
