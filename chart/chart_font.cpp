#include "chart_font.h"

#include "vector_font_size.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

FIXED ScaledSide(FIXED fxPels, LONG lBand) {
    const std::int64_t ll = (static_cast<std::int64_t>(fxPels / 1000) * lBand) * 16;
    constexpr std::int64_t llMax = std::numeric_limits<LONG>::max();
    return static_cast<FIXED>(std::clamp(ll, -llMax, llMax));
}

BOOL SelectDefaultFace(HPS hps, LONG lBand) {
    FATTRS fat = {};
    fat.usRecordLength = sizeof fat;
    std::memcpy(fat.szFacename, SZ_DEFAULTCHARTFACE, sizeof SZ_DEFAULTCHARTFACE);
    fat.usCodePage = 850;
    fat.fsFontUse = FATTR_FONTUSE_OUTLINE;
    if (GpiCreateLogFont(hps, nullptr, LCID_CHARTFONT, &fat) == GPI_ERROR)
        return 0;
    GpiSetCharSet(hps, LCID_CHARTFONT);
    SIZEF sizefPels;
    DefaultCharBoxPels(&sizefPels);
    SIZEF sizfxBox;
    ScaleCharBox(&sizefPels, lBand, &sizfxBox);
    GpiSetCharBox(hps, &sizfxBox);
    return 1;
}

} // namespace

void ScaleCharBox(const SIZEF* psizefPels, LONG lBand, SIZEF* psizfxBox) {
    psizfxBox->cx = ScaledSide(psizefPels->cx, lBand);
    psizfxBox->cy = ScaledSide(psizefPels->cy, lBand);
}

void DefaultCharBoxPels(SIZEF* psizef) {
    FATTRS fat = {};
    ConvertVectorFontSize(DEFAULT_CHART_POINTS << 16, &fat, psizef);
}

BOOL SelectChartFont(HPS hps, const FATTRS* pfat, const SIZEF* psizef, LONG lBand, LONG* plHeight) {
    BOOL fSelected = 0;
    if (GpiCreateLogFont(hps, nullptr, LCID_CHARTFONT, pfat) == FONT_MATCH) {
        GpiSetCharSet(hps, LCID_CHARTFONT);
        if (pfat->fsFontUse == FATTR_FONTUSE_OUTLINE) {
            // An outline font with no box of its own (none stored, or a damaged one) would
            // draw its labels at no size at all: it gets the default face's box.
            SIZEF sizefPels = *psizef;
            if (sizefPels.cx <= 0 || sizefPels.cy <= 0)
                DefaultCharBoxPels(&sizefPels);
            SIZEF sizfxBox;
            ScaleCharBox(&sizefPels, lBand, &sizfxBox);
            GpiSetCharBox(hps, &sizfxBox);
        }
        fSelected = 1;
    } else {
        // The default font keeps its size on the page, so it would measure differently in the
        // sizing pass than in the fitted drawing: an outline face scales with the chart.
        GpiDeleteSetId(hps, LCID_CHARTFONT);
        fSelected = SelectDefaultFace(hps, lBand);
    }
    FONTMETRICS fm = {};
    *plHeight = GpiQueryFontMetrics(hps, sizeof fm, &fm) ? fm.lMaxBaselineExt : 0;
    return fSelected;
}

void ReleaseChartFont(HPS hps) {
    GpiSetCharSet(hps, 0);
    GpiDeleteSetId(hps, LCID_CHARTFONT);
}
