// Invalidation, update areas and painting.
#include "win_core.h"

#include "regions.h"

#include <algorithm>

namespace platform::host {
namespace {

// Keeps one update rectangle per window and turns it into paint requests. invalidate_window grows
// the rectangle, sets has_update and wakes the window's queue; WinBeginPaint hands the rectangle
// to the program and clears the flag through window_validate. The rectangle has a meaning only
// while has_update is set, and both are read and changed under the window's mutex.
RECTL unite(const RECTL& a, const RECTL& b) {
    return RECTL{std::min(a.xLeft, b.xLeft), std::min(a.yBottom, b.yBottom),
                 std::max(a.xRight, b.xRight), std::max(a.yTop, b.yTop)};
}

bool contains(const RECTL& outer, const RECTL& inner) {
    return outer.xLeft <= inner.xLeft && outer.yBottom <= inner.yBottom &&
           outer.xRight >= inner.xRight && outer.yTop >= inner.yTop;
}

} // namespace

bool window_update_rect(HWND hwnd, RECTL* rect) {
    auto window = find_window(hwnd);
    if (!window)
        return false;
    std::lock_guard lock(window->mutex);
    if (!window->has_update)
        return false;
    if (rect != nullptr)
        *rect = window->update;
    return true;
}

void window_validate(HWND hwnd, const RECTL* rect) {
    auto window = find_window(hwnd);
    if (!window)
        return;
    std::lock_guard lock(window->mutex);
    // The update area is kept as one rectangle: validating less than all of it keeps it.
    if (rect == nullptr || contains(*rect, window->update))
        window->has_update = false;
}

void invalidate_window(Window& window, const RECTL* rect, bool include_children) {
    {
        std::lock_guard lock(window.mutex);
        const RECTL area = rect != nullptr ? *rect : window_rect_of(window);
        // The union covers the gap too: (0,0)-(10,10) with (50,50)-(60,60) gives (0,0)-(60,60).
        window.update = window.has_update ? unite(window.update, area) : area;
        window.has_update = true;
    }
    // Done after the lock is released, so no parent's mutex is held while a child's is taken.
    // Children are invalidated whole, whatever rect was.
    if (include_children)
        for (const auto& child : children_of(window.handle))
            invalidate_window(*child, nullptr, true);
    if (window.queue)
        wake_queue(*window.queue);
}

} // namespace platform::host

using namespace platform::host;

BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL includeChildren) {
    auto window = find_window(hwnd);
    if (!window)
        return FALSE;
    invalidate_window(*window, prcl, includeChildren != FALSE);
    return TRUE;
}

BOOL WinValidateRect(HWND hwnd, const RECTL* prcl, BOOL /*includeChildren*/) {
    if (!find_window(hwnd))
        return FALSE;
    window_validate(hwnd, prcl);
    return TRUE;
}

LONG WinQueryUpdateRegion(HWND hwnd, HRGN hrgn) {
    RECTL rect;
    if (!find_window(hwnd))
        return RGN_ERROR;
    if (!window_update_rect(hwnd, &rect)) {
        region_set(hrgn, {});
        return RGN_NULL;
    }
    return region_set(hrgn, {rect}) ? RGN_RECT : RGN_ERROR;
}

BOOL WinValidateRegion(HWND hwnd, HRGN hrgn, BOOL /*includeChildren*/) {
    if (!find_window(hwnd))
        return FALSE;
    // Each rectangle is tested alone: two halves that only together cover the update area leave it
    // standing.
    for (const RECTL& rect : region_rects(hrgn))
        window_validate(hwnd, &rect);
    return TRUE;
}

HPS WinBeginPaint(HWND hwnd, HPS /*hps*/, RECTL* prclPaint) {
    RECTL rect{0, 0, 0, 0};
    // With no update pending the whole window is to be painted.
    if (!window_update_rect(hwnd, &rect))
        WinQueryWindowRect(hwnd, &rect);
    if (prclPaint != nullptr)
        *prclPaint = rect;
    // Cleared before the drawing, so an invalidation made while painting asks for a new paint
    // instead of being wiped out at the end.
    window_validate(hwnd, nullptr);
    return WinGetPS(hwnd);
}

BOOL WinEndPaint(HPS hps) {
    return WinReleasePS(hps);
}
