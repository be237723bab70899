#include "volume_labels.h"

#include "chart_parts.h"
#include "pmgpi.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

constexpr LONG CMARKS = 4;
// Rounding in the font's metrics can leave a box scaled to fit just too large: it is made
// smaller in steps a few times more.
constexpr int CSHRINK_STEPS = 8;

struct LABELROOM {
    LONG lHeight; // the least distance between two neighbouring marks
    // From the top mark up to the price axis: room for the font's em square above the
    // baseline (its ascender without the internal leading), where the digits end.
    LONG lAscender;
};

LABELROOM RoomForLabels(const CHARTGEOMETRY* pcg) {
    LABELROOM room = {VolumeMarkY(pcg, 2) - VolumeMarkY(pcg, 1),
                      pcg->lBottom - VolumeMarkY(pcg, CMARKS)};
    for (LONG k = 2; k < CMARKS; k++)
        room.lHeight = std::min(room.lHeight, VolumeMarkY(pcg, k + 1) - VolumeMarkY(pcg, k));
    return room;
}

BOOL FontFits(HPS hps, const LABELROOM* proom) {
    FONTMETRICS fm = {};
    if (!GpiQueryFontMetrics(hps, sizeof fm, &fm))
        return 1;
    return fm.lMaxAscender + fm.lMaxDescender <= proom->lHeight &&
           fm.lMaxAscender - fm.lInternalLeading <= proom->lAscender;
}

FIXED ScaledSide(FIXED fx, std::int64_t llNumerator, std::int64_t llDenominator) {
    return static_cast<FIXED>(static_cast<std::int64_t>(fx) * llNumerator / llDenominator);
}

// Makes the character box smaller, keeping its proportions, until the font fits the room.
// Returns 1 when the box was changed (*psizfxSaved holds the one before).
BOOL FitCharBox(HPS hps, const LABELROOM* proom, SIZEF* psizfxSaved) {
    if (FontFits(hps, proom) || !GpiQueryCharBox(hps, psizfxSaved))
        return 0;
    FONTMETRICS fm = {};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    const LONG lHeight = std::max<LONG>(fm.lMaxAscender + fm.lMaxDescender, 1);
    const LONG lAscender = std::max<LONG>(fm.lMaxAscender - fm.lInternalLeading, 1);
    // The tighter of the two limits, as a fraction lRoom / lNeed.
    std::int64_t llRoom = std::max<LONG>(proom->lHeight, 0);
    std::int64_t llNeed = lHeight;
    if (static_cast<std::int64_t>(std::max<LONG>(proom->lAscender, 0)) * lHeight <
        llRoom * lAscender) {
        llRoom = std::max<LONG>(proom->lAscender, 0);
        llNeed = lAscender;
    }
    SIZEF sizfx = {ScaledSide(psizfxSaved->cx, llRoom, llNeed),
                   ScaledSide(psizfxSaved->cy, llRoom, llNeed)};
    GpiSetCharBox(hps, &sizfx);
    for (int i = 0; i < CSHRINK_STEPS && !FontFits(hps, proom); i++) {
        sizfx = {ScaledSide(sizfx.cx, 9, 10), ScaledSide(sizfx.cy, 9, 10)};
        GpiSetCharBox(hps, &sizfx);
    }
    return 1;
}

LONG TextWidth(HPS hps, const char* pszText, LONG cch) {
    POINTL aptl[TXTBOX_COUNT];
    return GpiQueryTextBox(hps, cch, pszText, TXTBOX_COUNT, aptl) ? aptl[TXTBOX_CONCAT].x : 0;
}

} // namespace

void DrawVolumeLabels(HPS hps, const CHARTGEOMETRY* pcg) {
    if (pcg->lMaxVolumn == 0)
        return;
    const LABELROOM room = RoomForLabels(pcg);
    SIZEF sizfxSaved = {};
    const BOOL fBoxChanged = FitCharBox(hps, &room, &sizfxSaved);

    char aszLabel[CMARKS][CCH_CHARTLABEL + 1];
    LONG alWidth[CMARKS];
    LONG lColumn = 0;
    for (LONG k = 1; k <= CMARKS; k++) {
        const int cch = std::snprintf(aszLabel[k - 1], sizeof aszLabel[k - 1], "%ld",
                                      static_cast<long>(VolumeMarkValue(pcg, k)));
        alWidth[k - 1] = TextWidth(hps, aszLabel[k - 1], cch);
        lColumn = std::max(lColumn, alWidth[k - 1]);
    }
    // A blank is narrower than a digit: the labels end on one line by their measured widths.
    for (LONG k = 1; k <= CMARKS; k++) {
        POINTL ptl = {pcg->xLabel + lColumn - alWidth[k - 1], VolumeMarkY(pcg, k)};
        MyTextWithGpi(hps, &ptl, aszLabel[k - 1]);
    }
    if (fBoxChanged)
        GpiSetCharBox(hps, &sizfxSaved);
}
