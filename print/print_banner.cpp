/*
 * Draws the banner text at the origin, leaving the space's colour changed for later drawing.
 */
#include "print_banner.h"

#include "pmgpi.h"

#include <cstring>

const char szPrintBanner[] = "Charted by Quotara";

void TextWithGpi(HPS hps) {
    GpiSetColor(hps, CLR_DARKPINK);
    POINTL ptl = {0, 0};
    GpiCharStringAt(hps, &ptl, static_cast<LONG>(std::strlen(szPrintBanner)), szPrintBanner);
}
