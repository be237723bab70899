/*
 * Connects presentation spaces to window surfaces. A handle leads through one process-wide table
 * to a DeviceContext, and that to a shared Device. When a surface device paints, it locks the
 * surface, opens a painter on the current image, hands the draw function a transform for that
 * image's size and clips the rectangle that comes back. The change is returned as a note, not
 * reported here, because the callback must not run under the surface's mutex.
 */
#include "gpi_device.h"

#include "handle_table.h"
#include "win_core.h"

#include <cmath>

namespace platform::host {
namespace {

HandleTable<DeviceContext>& device_contexts() {
    static HandleTable<DeviceContext> table;
    return table;
}

class SurfaceDevice final : public Device {
  public:
    explicit SurfaceDevice(std::shared_ptr<WindowSurface> surface)
        : m_surface(std::move(surface)) {}

    QSize size_pels() const override {
        std::lock_guard lock(m_surface->mutex);
        return surface_size(m_surface->image);
    }
    void resolution_ppm(long* horizontal, long* vertical) const override {
        screen_resolution_ppm(horizontal, vertical);
    }
    unsigned int background_rgb() const override { return window_background_rgb(); }
    // On a dense screen a pel is several device pixels, and so is the finest line.
    // (Asked while drawing, under the surface's mutex: the ratio surfaces are made at.)
    double min_line_width() const override { return surface_pixel_ratio() > 1.0 ? 1.0 : 0.0; }
    // Text on the screen is sized for its logical resolution, which the desktop may scale.
    void font_resolution_dpi(long* horizontal, long* vertical) const override {
        screen_font_dpi(horizontal, vertical);
    }

    std::optional<ChangeNote> paint(ULONG page_units, const PaintFn& draw) override {
        long ppm_x = 0;
        long ppm_y = 0;
        // For PU_PELS both values stay 0, which the transform ignores.
        if (page_units != PU_PELS)
            resolution_ppm(&ppm_x, &ppm_y);
        ChangeNote note;
        {
            // The window side resizes the image under this mutex, so the painter lives inside.
            std::lock_guard lock(m_surface->mutex);
            QImage& image = m_surface->image;
            if (image.isNull())
                return std::nullopt;
            QPainter painter(&image);
            // Read from the image directly, since size_pels() would lock the mutex already held
            // here.
            const QSize size = surface_size(image);
            const QRect touched =
                draw(painter, page_to_device_transform(page_units, size, ppm_x, ppm_y));
            painter.end();
            // A touched area at (-5, -5) of 20 by 20 pels becomes (0, 0) of 15 by 15 on a larger
            // surface.
            note.rect = touched.intersected(QRect(QPoint(0, 0), size));
            note.callback = m_surface->on_changed;
        }
        if (note.rect.isEmpty() || !note.callback)
            return std::nullopt;
        return note;
    }

  private:
    std::shared_ptr<WindowSurface> m_surface;
};

} // namespace

// There are 0.0254 metres in an inch, so 3780 pels per metre gives 96.012, rounded to 96 dpi.
void Device::font_resolution_dpi(long* horizontal, long* vertical) const {
    long ppm_x = 0;
    long ppm_y = 0;
    resolution_ppm(&ppm_x, &ppm_y);
    *horizontal = std::lround(ppm_x * 0.0254);
    *vertical = std::lround(ppm_y * 0.0254);
}

std::shared_ptr<Device> make_surface_device(std::shared_ptr<WindowSurface> surface) {
    return std::make_shared<SurfaceDevice>(std::move(surface));
}

HDC add_device_context(std::shared_ptr<Device> device, HWND hwnd) {
    auto dc = std::make_shared<DeviceContext>();
    dc->device = std::move(device);
    dc->hwnd = hwnd;
    return device_contexts().add(std::move(dc));
}

// The caller shares ownership, so a context found here stays valid even if another thread removes
// its handle meanwhile.
std::shared_ptr<DeviceContext> find_device_context(HDC hdc) {
    return hdc == 0 ? nullptr : device_contexts().get(hdc);
}

void remove_device_context(HDC hdc) {
    device_contexts().remove(hdc);
}

// Only PU_LOMETRIC with a positive resolution scales; otherwise one page unit is one pel and just
// y flips. At 3780 pels per metre the scale is 0.378, so page point (100, 100) on a device 600
// pels high lands at (37.8, 562.2).
QTransform page_to_device_transform(ULONG page_units, QSize device_size, long ppm_x, long ppm_y) {
    double sx = 1;
    double sy = 1;
    if (page_units == PU_LOMETRIC && ppm_x > 0 && ppm_y > 0) {
        sx = static_cast<double>(ppm_x) / 10000.0; // a page unit is 0.1 mm
        sy = static_cast<double>(ppm_y) / 10000.0;
    }
    return QTransform(sx, 0, 0, -sy, 0, device_size.height());
}

// A null surface gives handle 0, which find_device_context answers with null.
HDC open_surface_dc(std::shared_ptr<WindowSurface> surface, HWND hwnd) {
    if (!surface)
        return 0;
    return add_device_context(make_surface_device(std::move(surface)), hwnd);
}

} // namespace platform::host
