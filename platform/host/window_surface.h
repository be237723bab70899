// The meeting point of windows and presentation spaces inside the layer. Every window owns a
// drawing surface: an image the size of the window in pels that keeps what was drawn, shown by
// the window's host widget. Presentation spaces associated with a window draw into its image
// (under its mutex) and then report the changed area, which the window side turns into a
// repaint of the host widget on the GUI thread. The window side also keeps each window's
// update rectangle (what WinInvalidateRect asked to repaint).
//
// Coordinates: page coordinates of a window are pels with the origin at the bottom-left corner,
// y up; the image has its origin top-left, so page y maps to image row (height - 1 - y).
// All functions are safe from any thread.
#pragma once

#include "pmtypes.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>
#include <mutex>

namespace platform::host {

struct WindowSurface {
    std::mutex mutex; // guards image
    // QImage::Format_ARGB32_Premultiplied, resized with the window, at the device pixel ratio
    // (its size in pels is surface_size).
    QImage image;
    // Called after drawing with the changed area in image coordinates; set by the window side.
    std::function<void(const QRect&)> on_changed;
};

// The surface of a live window, or null.
std::shared_ptr<WindowSurface> window_surface(HWND hwnd);

// The window's update rectangle in its page coordinates; false when nothing is invalid.
bool window_update_rect(HWND hwnd, RECTL* rect);
// Removes the rectangle (null: everything) from the window's update area.
void window_validate(HWND hwnd, const RECTL* rect);

// A device context that draws into the given surface: a window's (hwnd names it) or a
// free-standing one (hwnd 0), as tests use. Implemented with the presentation spaces.
HDC open_surface_dc(std::shared_ptr<WindowSurface> surface, HWND hwnd);

// The size in pels (device-independent) of a surface's image.
QSize surface_size(const QImage& image);
// The pixel ratio window surfaces are drawn at: the screen's, 1 without a GUI.
double surface_pixel_ratio();

// The screen's size in pels and resolution in pels per metre.
QSize screen_size_pels();
void screen_resolution_ppm(long* horizontal, long* vertical);
// The resolution text on the screen is sized for, in dots per inch: the desktop's logical
// resolution, which a scale factor leaves as it is while the screen's pels grow.
void screen_font_dpi(long* horizontal, long* vertical);
// Makes screen_resolution_ppm and screen_font_dpi report dpi dots per inch in both directions
// whatever the host's screen says (0 lets the host speak again): tests need text sizes that do
// not depend on the machine they run on.
void pin_screen_resolution_dpi(long dpi);

// The host's background colour of windows (SYSCLR_WINDOW, CLR_BACKGROUND).
unsigned int window_background_rgb();

} // namespace platform::host
