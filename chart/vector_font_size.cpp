/*
 * Turns a point size into a character box by asking the desktop's device for its font resolution,
 * scaling each axis separately and storing the whole pixels in the font record.
 */
#include "vector_font_size.h"

#include "pmwin.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr LONG FALLBACK_DPI = 96;

// (points / 72) x dots per inch; the product of a huge size is held at the largest box rather
// than wrapping round.
FIXED PointsToPels(FIXED fxPointSize, LONG lDpi) {
    const std::int64_t ll = static_cast<std::int64_t>(fxPointSize / 72) * lDpi;
    constexpr std::int64_t llMax = std::numeric_limits<FIXED>::max();
    return static_cast<FIXED>(std::clamp(ll, -llMax, llMax));
}

} // namespace

void QueryScreenFontRes(LONG* plHres, LONG* plVres) {
    // Zero means unknown: without a presentation space, a device or an answer, both axes take the
    // fallback.
    LONG alDpi[2] = {0, 0};
    const HPS hps = WinGetScreenPS(HWND_DESKTOP);
    if (hps) {
        const HDC hdc = GpiQueryDevice(hps);
        if (!hdc || !DevQueryCaps(hdc, CAPS_HORIZONTAL_FONT_RES, 2, alDpi))
            alDpi[0] = alDpi[1] = 0;
        WinReleasePS(hps);
    }
    *plHres = alDpi[0] > 0 ? alDpi[0] : FALLBACK_DPI;
    *plVres = alDpi[1] > 0 ? alDpi[1] : FALLBACK_DPI;
}

void ConvertVectorFontSize(FIXED fxPointSize, FATTRS* pfat, SIZEF* psizef) {
    LONG lHres = 0;
    LONG lVres = 0;
    QueryScreenFontRes(&lHres, &lVres);
    psizef->cx = PointsToPels(fxPointSize, lHres);
    psizef->cy = PointsToPels(fxPointSize, lVres);
    // The shift drops the fraction: 12 points at 96 dpi give 10922 * 96 = 1048512, just under
    // 16.0, so 15 is stored.
    pfat->lMaxBaselineExt = psizef->cy >> 16;
    pfat->lAveCharWidth = psizef->cx >> 16;
}
