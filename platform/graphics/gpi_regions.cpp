// Regions: rectangle lists in page units, made by presentation spaces and filled or read by
// the window side.
#include "gpi_ps.h"
#include "handle_table.h"
#include "regions.h"

using namespace platform::host;

namespace {

// Keeps regions as lists of non-empty rectangles behind HRGN handles. GpiCreateRegion and
// region_set both filter their input through non_empty, and region_rects returns a copy made under
// the region's own mutex, so a reader cannot see a half-replaced list.
struct Region {
    std::mutex mutex;
    std::vector<RECTL> rects;
};

HandleTable<Region>& regions() {
    static HandleTable<Region> table;
    return table;
}

bool is_empty(const RECTL& r) {
    // Equal edges count as empty, so xLeft 3 with xRight 3 is dropped, and so is a rectangle with
    // swapped sides.
    return r.xRight <= r.xLeft || r.yTop <= r.yBottom;
}

std::vector<RECTL> non_empty(const RECTL* rects, std::size_t count) {
    std::vector<RECTL> result;
    for (std::size_t i = 0; i < count; ++i)
        if (!is_empty(rects[i]))
            result.push_back(rects[i]);
    return result;
}

} // namespace

namespace platform::host {

std::vector<RECTL> region_rects(HRGN hrgn) {
    auto region = regions().get(hrgn);
    // An unknown handle looks the same to the caller as an empty region.
    if (!region)
        return {};
    std::lock_guard lock(region->mutex);
    return region->rects;
}

bool region_set(HRGN hrgn, const std::vector<RECTL>& rects) {
    auto region = regions().get(hrgn);
    if (!region)
        return false;
    std::lock_guard lock(region->mutex);
    region->rects = non_empty(rects.data(), rects.size());
    return true;
}

} // namespace platform::host

HRGN GpiCreateRegion(HPS hps, LONG count, const RECTL* arcl) {
    // The space only has to exist; the region is not tied to it. A count of 0 makes an empty
    // region.
    if (!find_presentation_space(hps) || count < 0 || (count > 0 && !arcl))
        return 0;
    auto region = std::make_shared<Region>();
    region->rects = non_empty(arcl, static_cast<std::size_t>(count));
    return regions().add(std::move(region));
}

BOOL GpiDestroyRegion(HPS hps, HRGN hrgn) {
    if (!find_presentation_space(hps))
        return FALSE;
    return regions().remove(hrgn) ? TRUE : FALSE;
}
