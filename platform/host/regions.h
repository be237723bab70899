// Regions: lists of rectangles in page units. Presentation spaces create and destroy them; the
// window side fills a region with a window's update area and validates it. Any thread.
#pragma once

#include "pmtypes.h"

#include <vector>

namespace platform::host {

std::vector<RECTL> region_rects(HRGN hrgn);
bool region_set(HRGN hrgn, const std::vector<RECTL>& rects);

} // namespace platform::host
