/*
 * Lends a space the exact chart font, halved if outline, or leaves its default font alone.
 */
#include "half_chart_font.h"

#include "chart_font.h"
#include "pmgpi.h"

BOOL SelectHalfChartFont(HPS hps, const DRAWINPUTS* pdi) {
    LONG lMatch = GpiCreateLogFont(hps, nullptr, LCID_CHARTFONT, &pdi->fAttrs);
    if (lMatch != FONT_MATCH) {
        // A substitute still occupies the id, so it is freed; after GPI_ERROR there is nothing to
        // delete.
        if (lMatch != GPI_ERROR)
            GpiDeleteSetId(hps, LCID_CHARTFONT); // a substitute is not used
        return 0;
    }
    GpiSetCharSet(hps, LCID_CHARTFONT);
    if (pdi->fAttrs.fsFontUse & FATTR_FONTUSE_OUTLINE) {
        SIZEF sizfxHalf = {pdi->sizef.cx / 2, pdi->sizef.cy / 2};
        GpiSetCharBox(hps, &sizfxHalf);
    }
    return 1;
}

void ReleaseHalfChartFont(HPS hps) {
    // Deselected first, since a set id in use cannot be deleted.
    GpiSetCharSet(hps, 0);
    GpiDeleteSetId(hps, LCID_CHARTFONT);
}
