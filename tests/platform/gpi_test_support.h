// Shared set-up of the presentation-space tests: the host started once, presentation spaces
// on a free-standing surface or on no device, destroyed at the end of the test.
#pragma once

#include "pmgpi.h"
#include "pmwin.h"
#include "test_surface.h"

#include <gtest/gtest.h>

#include <vector>

namespace gpi_test {

constexpr unsigned int black = 0x000000;
constexpr unsigned int red = 0xFF0000;
constexpr unsigned int blue = 0x0000FF;

class GpiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static const HAB hab = WinInitialize(0);
        ASSERT_NE(hab, 0u) << "the host did not start (QT_QPA_PLATFORM=offscreen?)";
    }
    void TearDown() override {
        for (HPS hps : m_spaces)
            GpiDestroyPS(hps);
    }
    // A presentation space in pels on the device, or on no device with hdc 0.
    HPS make_ps(HDC hdc = 0) {
        const SIZEL page{0, 0};
        const HPS hps = GpiCreatePS(
            0, hdc, &page, PU_PELS | GPIF_DEFAULT | GPIT_MICRO | (hdc ? GPIA_ASSOC : GPIA_NOASSOC));
        EXPECT_NE(hps, 0u);
        m_spaces.push_back(hps);
        return hps;
    }

  private:
    std::vector<HPS> m_spaces;
};

// The program's fit: scale about a centre, then translate.
inline MATRIXLF fit_matrix(HPS hps, FIXED scale, POINTL centre, POINTL offset) {
    MATRIXLF m{};
    const FIXED factors[2] = {scale, scale};
    EXPECT_TRUE(GpiScale(hps, &m, TRANSFORM_REPLACE, factors, &centre));
    EXPECT_TRUE(GpiTranslate(hps, &m, TRANSFORM_ADD, &offset));
    return m;
}

inline void draw_point(HPS hps, POINTL p) {
    GpiMove(hps, &p);
    GpiLine(hps, &p);
}

} // namespace gpi_test
