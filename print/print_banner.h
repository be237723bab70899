// The product banner printed on every page, at the page origin, in the page's own units: the
// print thread writes it with no view transform set. Any thread that owns the space.
#pragma once

#include "pmtypes.h"

// The banner's text.
extern const char szPrintBanner[];

// Writes the banner in dark pink with its baseline starting at (0, 0).
void TextWithGpi(HPS hps);
