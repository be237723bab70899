// Pins the screen resolution the layer reports (to window and screen devices, and for the size
// of the default font) for the life of the object, so that text measured in a test does not
// depend on the display it runs on. Restores the host's resolution on destruction. Create and
// destroy on any thread; one pin at a time.
#pragma once

namespace testkit {

class ResolutionPin {
  public:
    explicit ResolutionPin(long dots_per_inch = 96);
    ~ResolutionPin();
    ResolutionPin(const ResolutionPin&) = delete;
    ResolutionPin& operator=(const ResolutionPin&) = delete;
};

} // namespace testkit
