// Devices that presentation spaces draw on, and the device-context handles that name them.
// A device paints with a painter per call and reports the area it changed; a surface device
// draws into a window's (or a free-standing) surface image under the surface's mutex; page
// devices (page_device.h) draw an image, SVG or PDF page, and the queued printer a PDF page.
// "No device" is a null device pointer: nothing is drawn. Any thread may use these.
#pragma once

#include "pmgpi.h"
#include "pmtypes.h"
#include "window_surface.h"

#include <QPainter>
#include <QRect>
#include <QSize>
#include <QTransform>
#include <functional>
#include <memory>
#include <optional>

namespace platform::host {

// Draws with the painter; the transform maps page coordinates (y up) to device coordinates.
// Returns the device area it touched (may be larger than the device; it is clipped).
using PaintFn = std::function<QRect(QPainter&, const QTransform& page_to_device)>;

// A change to report once every lock is released.
struct ChangeNote {
    std::function<void(const QRect&)> callback;
    QRect rect;
};

class Device {
  public:
    virtual ~Device() = default;
    virtual QSize size_pels() const = 0;
    virtual void resolution_ppm(long* horizontal, long* vertical) const = 0;
    // The resolution text is sized for, in dots per inch; by default the device resolution.
    virtual void font_resolution_dpi(long* horizontal, long* vertical) const;
    // The narrowest line the device draws, in device pels; 0 is one pel (a cosmetic line).
    // Paper asks for more, so that fine lines stay visible at a high resolution.
    virtual double min_line_width() const { return 0; }
    // The colour CLR_BACKGROUND names on this device.
    virtual unsigned int background_rgb() const = 0;
    // Page to device mapping for page units PU_PELS or PU_LOMETRIC at the current device size.
    virtual std::optional<ChangeNote> paint(ULONG page_units, const PaintFn& draw) = 0;
};

std::shared_ptr<Device> make_surface_device(std::shared_ptr<WindowSurface> surface);

struct DeviceContext {
    std::shared_ptr<Device> device;
    HWND hwnd = 0; // the window of a window DC, else 0
};

HDC add_device_context(std::shared_ptr<Device> device, HWND hwnd);
std::shared_ptr<DeviceContext> find_device_context(HDC hdc);
void remove_device_context(HDC hdc);

// The page to device transform of a device of the given size and resolution: y flips, and
// page units other than pels are scaled by the resolution.
QTransform page_to_device_transform(ULONG page_units, QSize device_size, long ppm_x, long ppm_y);

} // namespace platform::host
