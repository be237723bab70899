// Window device contexts and the cached micro presentation spaces of WinGetPS. A window keeps
// one device context while it lives; presentation spaces handed out by WinGetPS come back to a
// small per-window pool on WinReleasePS and are handed out again reset.
#include "gpi_ps.h"
#include "pmwin.h"

#include <map>
#include <mutex>
#include <vector>

using namespace platform::host;

namespace {

constexpr std::size_t pooled_per_window = 2;

struct WindowDc {
    std::weak_ptr<WindowSurface> surface;
    HDC hdc = 0;
};

struct Cache {
    std::mutex mutex;
    std::map<HWND, WindowDc> dcs;
    std::map<HWND, std::vector<HPS>> free_ps;
    std::map<HPS, HWND> lent_ps;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

// Forgets windows that are gone, so their images are freed. Called with the cache locked.
void sweep(Cache& c) {
    for (auto it = c.free_ps.begin(); it != c.free_ps.end();) {
        if (window_surface(it->first)) {
            ++it;
            continue;
        }
        for (HPS hps : it->second)
            GpiDestroyPS(hps);
        it = c.free_ps.erase(it);
    }
    for (auto it = c.dcs.begin(); it != c.dcs.end();) {
        if (window_surface(it->first)) {
            ++it;
            continue;
        }
        remove_device_context(it->second.hdc);
        it = c.dcs.erase(it);
    }
}

HDC window_dc(Cache& c, HWND hwnd) {
    auto surface = window_surface(hwnd);
    if (!surface)
        return 0;
    auto it = c.dcs.find(hwnd);
    if (it != c.dcs.end() && it->second.surface.lock() == surface)
        return it->second.hdc;
    if (it != c.dcs.end())
        remove_device_context(it->second.hdc);
    const HDC hdc = open_surface_dc(surface, hwnd);
    c.dcs[hwnd] = {surface, hdc};
    return hdc;
}

// The screen as a device: its size and resolution; it paints nothing, nobody sees the desktop
// through it. One device context serves every screen presentation space.
class ScreenDevice final : public Device {
  public:
    QSize size_pels() const override { return screen_size_pels(); }
    void resolution_ppm(long* horizontal, long* vertical) const override {
        screen_resolution_ppm(horizontal, vertical);
    }
    void font_resolution_dpi(long* horizontal, long* vertical) const override {
        screen_font_dpi(horizontal, vertical);
    }
    unsigned int background_rgb() const override { return window_background_rgb(); }
    std::optional<ChangeNote> paint(ULONG, const PaintFn&) override { return std::nullopt; }
};

HDC screen_dc() {
    static const HDC hdc = add_device_context(std::make_shared<ScreenDevice>(), HWND_DESKTOP);
    return hdc;
}

} // namespace

HDC WinOpenWindowDC(HWND hwnd) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    sweep(c);
    return window_dc(c, hwnd);
}

HPS WinGetPS(HWND hwnd) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    sweep(c);
    const HDC hdc = window_dc(c, hwnd);
    if (hdc == 0)
        return 0;
    auto& pool = c.free_ps[hwnd];
    while (!pool.empty()) {
        const HPS hps = pool.back();
        pool.pop_back();
        auto ps = find_presentation_space(hps);
        if (!ps)
            continue;
        if (ps->hdc != hdc) { // the window got a new surface
            GpiDestroyPS(hps);
            continue;
        }
        std::lock_guard ps_lock(ps->mutex);
        reset_attributes(*ps);
        ps->is_collecting_bounds = false;
        ps->has_bounds = false;
        ps->is_stopped = false;
        ps->record_hook = nullptr;
        c.lent_ps[hps] = hwnd;
        return hps;
    }
    const SIZEL page{0, 0};
    const HPS hps = GpiCreatePS(0, hdc, &page, PU_PELS | GPIF_DEFAULT | GPIT_MICRO | GPIA_ASSOC);
    if (hps != 0)
        c.lent_ps[hps] = hwnd;
    return hps;
}

HPS WinGetScreenPS(HWND hwndDesktop) {
    if (hwndDesktop != HWND_DESKTOP)
        return 0;
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    const SIZEL page{0, 0};
    const HPS hps =
        GpiCreatePS(0, screen_dc(), &page, PU_PELS | GPIF_DEFAULT | GPIT_MICRO | GPIA_ASSOC);
    if (hps != 0)
        c.lent_ps[hps] = HWND_DESKTOP;
    return hps;
}

BOOL WinReleasePS(HPS hps) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    auto it = c.lent_ps.find(hps);
    if (it == c.lent_ps.end())
        return FALSE;
    const HWND hwnd = it->second;
    c.lent_ps.erase(it);
    if (hwnd == HWND_DESKTOP) { // screen spaces are few and short-lived: not pooled
        GpiDestroyPS(hps);
        return TRUE;
    }
    auto& pool = c.free_ps[hwnd];
    if (pool.size() < pooled_per_window && find_presentation_space(hps))
        pool.push_back(hps);
    else
        GpiDestroyPS(hps);
    return TRUE;
}
