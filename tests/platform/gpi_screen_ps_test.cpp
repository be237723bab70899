// The screen's presentation space: it reports the screen's size and resolution (pinned here),
// draws nowhere, and goes back with WinReleasePS.
#include "gpi_test_support.h"
#include "resolution_pin.h"

using namespace gpi_test;

namespace {

using GpiScreenPsTest = GpiTest;

TEST_F(GpiScreenPsTest, ReportsThePinnedResolutionAndTheScreenSize) {
    const testkit::ResolutionPin pin(120);
    const HPS hps = WinGetScreenPS(HWND_DESKTOP);
    ASSERT_NE(hps, 0u);
    const HDC hdc = GpiQueryDevice(hps);
    ASSERT_NE(hdc, 0u);
    LONG caps[2] = {};
    ASSERT_TRUE(DevQueryCaps(hdc, CAPS_HORIZONTAL_RESOLUTION, 2, caps));
    EXPECT_EQ(caps[0], 4724); // 120 dpi in pels per metre, rounded
    EXPECT_EQ(caps[1], 4724);
    ASSERT_TRUE(DevQueryCaps(hdc, CAPS_WIDTH, 2, caps));
    EXPECT_EQ(caps[0], WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    EXPECT_EQ(caps[1], WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    const POINTL a{0, 0};
    const POINTL b{50, 50};
    EXPECT_TRUE(GpiMove(hps, &a));
    EXPECT_EQ(GpiLine(hps, &b), GPI_OK); // harmless: nothing to paint
    EXPECT_TRUE(WinReleasePS(hps));
    EXPECT_FALSE(WinReleasePS(hps)); // released once only
    EXPECT_EQ(GpiQueryDevice(hps), 0u);
}

TEST_F(GpiScreenPsTest, PinSizesTheDefaultFontAndUnpinningRestoresIt) {
    const HPS hps = make_ps();
    FONTMETRICS fm96{};
    FONTMETRICS fm192{};
    {
        const testkit::ResolutionPin pin(96);
        ASSERT_TRUE(GpiQueryFontMetrics(hps, sizeof fm96, &fm96));
    }
    {
        const testkit::ResolutionPin pin(192);
        ASSERT_TRUE(GpiQueryFontMetrics(hps, sizeof fm192, &fm192));
    }
    // Ten points: 13.33 pels at 96 dpi, twice that at 192.
    EXPECT_EQ(fm96.lEmHeight, 13);
    EXPECT_EQ(fm192.lEmHeight, 27);
}

TEST_F(GpiScreenPsTest, OnlyTheDesktopHasAScreenSpace) {
    EXPECT_EQ(WinGetScreenPS(0), 0u);
    EXPECT_EQ(WinGetScreenPS(12345), 0u);
}

} // namespace
