// Colour indices of the classic 16-colour palette and the special colours, and line types.
#include "gpi_ps.h"

#include <array>

using namespace platform::host;

namespace platform::host {
namespace {

// Packs an opaque 0xAARRGGBB value, so rgb(204, 204, 204) is 0xFFCCCCCC. Components are not
// masked: one above 255 would spill into its neighbour.
constexpr unsigned int rgb(unsigned int r, unsigned int g, unsigned int b) {
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Indices 1..15; 0 (background) and 7 (neutral) are resolved per device.
constexpr std::array<unsigned int, 16> palette = {
    0,
    rgb(0, 0, 255),
    rgb(255, 0, 0),
    rgb(255, 0, 255),
    rgb(0, 255, 0),
    rgb(0, 255, 255),
    rgb(255, 255, 0),
    rgb(0, 0, 0),
    rgb(128, 128, 128),
    rgb(0, 0, 128),
    rgb(128, 0, 0),
    rgb(128, 0, 128),
    rgb(0, 128, 0),
    rgb(0, 128, 128),
    rgb(128, 128, 0),
    rgb(204, 204, 204),
};

} // namespace

// This range check also guards the palette lookup in color_rgb, so widening it means extending the
// table or the switch there.
bool is_valid_color(LONG color) {
    return (color >= CLR_FALSE && color <= CLR_PALEGRAY) || color == SYSCLR_WINDOW;
}

// The OR forces full opacity whatever alpha the device or window colour carries.
unsigned int background_rgb(const PresentationSpace& ps) {
    return (ps.device ? ps.device->background_rgb() : window_background_rgb()) | 0xFF000000u;
}

// Leaves *out untouched when it returns false; qcolor in gpi_draw.cpp relies on that to keep its
// preset black.
bool color_rgb(const PresentationSpace& ps, LONG color, unsigned int* out) {
    if (!is_valid_color(color))
        return false;
    switch (color) {
    case CLR_FALSE:
    case CLR_BACKGROUND:
    case SYSCLR_WINDOW:
        *out = background_rgb(ps);
        return true;
    case CLR_TRUE:
    case CLR_DEFAULT:
    case CLR_BLACK:
    case CLR_NEUTRAL:
        *out = rgb(0, 0, 0);
        return true;
    case CLR_WHITE:
        *out = rgb(255, 255, 255);
        return true;
    // The special values are handled above, so what remains is a direct index: 2 gives rgb(255, 0,
    // 0).
    default:
        *out = palette[static_cast<std::size_t>(color)];
        return true;
    }
}

} // namespace platform::host

BOOL GpiSetColor(HPS hps, LONG color) {
    PsCall call(hps);
    if (!call || !is_valid_color(color))
        return FALSE;
    // Stored as an index, not as RGB, so that background colours are resolved for the device at
    // drawing time.
    call->color = color;
    return TRUE;
}

LONG GpiQueryColor(HPS hps) {
    PsCall call(hps);
    return call ? call->color : GPI_ALTERROR;
}

BOOL GpiSetLineType(HPS hps, LONG lineType) {
    PsCall call(hps);
    if (!call || lineType < LINETYPE_DEFAULT || lineType > LINETYPE_INVISIBLE)
        return FALSE;
    call->line_type = lineType;
    return TRUE;
}
