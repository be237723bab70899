// A free-standing drawing surface with its own device context, so that tests can draw on a
// presentation space without a window and read the pels back. It also notes every change
// report the layer sends and whether the surface was unlocked when it came.
// Create on any thread; reading pels while another thread draws is safe.
#pragma once

#include "pmtypes.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace testkit {

class Surface {
  public:
    Surface(int width, int height, unsigned int rgb = 0xFFFFFF);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    HDC hdc() const { return m_hdc; }
    int width() const;
    int height() const;
    // Image coordinates: row 0 is the top row. Colours are 0xRRGGBB.
    unsigned int pixel(int x, int row) const;
    std::vector<unsigned int> pixels() const;
    std::size_t count(unsigned int rgb) const;
    void fill(unsigned int rgb);

    int change_count() const;
    bool were_changes_reported_unlocked() const;
    // The colour windows are cleared to (CLR_BACKGROUND).
    static unsigned int background_rgb();

  private:
    struct State;
    std::shared_ptr<State> m_state;
    HDC m_hdc = 0;
};

} // namespace testkit
