/*
 * Holds the layer's screen resolution override for an object's lifetime; passing 0 lifts the pin.
 */
#include "resolution_pin.h"

#include "window_surface.h"

namespace testkit {

ResolutionPin::ResolutionPin(long dots_per_inch) {
    platform::host::pin_screen_resolution_dpi(dots_per_inch);
}

ResolutionPin::~ResolutionPin() {
    platform::host::pin_screen_resolution_dpi(0);
}

} // namespace testkit
