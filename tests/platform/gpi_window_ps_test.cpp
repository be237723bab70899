// Presentation spaces of windows: the window's device context, cached micro presentation
// spaces from WinGetPS, device capabilities; and regions.
#include "gpi_test_support.h"
#include "host/regions.h"

using namespace gpi_test;

namespace {

MRESULT plain_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class GpiWindowPsTest : public GpiTest {
  protected:
    // Both handles start at zero so that TearDown can tell what SetUp managed to create before one
    // of its assertions ended it early.
    HMQ hmq = 0;
    HWND hwnd = 0;
    void SetUp() override {
        GpiTest::SetUp();
        hmq = WinCreateMsgQueue(WinInitialize(0), 0);
        ASSERT_TRUE(WinRegisterClass(WinInitialize(0), "GpiTestWindow", plain_proc, 0, 0));
        hwnd = WinCreateWindow(HWND_DESKTOP, "GpiTestWindow", "", 0, 0, 0, 50, 40, 0, HWND_TOP, 1,
                               nullptr, nullptr);
        ASSERT_NE(hwnd, 0u);
    }
    void TearDown() override {
        // A test may have destroyed the window itself, so a handle that is not zero is not enough.
        // The window goes before the message queue that was created ahead of it.
        if (hwnd && WinIsWindow(0, hwnd))
            WinDestroyWindow(hwnd);
        if (hmq)
            WinDestroyMsgQueue(hmq);
        GpiTest::TearDown();
    }
};

TEST_F(GpiWindowPsTest, WinGetPSDrawsOnTheWindowAndComesBackReset) {
    const HPS hps = WinGetPS(hwnd);
    ASSERT_NE(hps, 0u);
    const HDC hdc = WinOpenWindowDC(hwnd);
    ASSERT_NE(hdc, 0u);
    EXPECT_EQ(WinOpenWindowDC(hwnd), hdc) << "one device context per window";
    EXPECT_EQ(GpiQueryDevice(hps), hdc);
    // The query fills consecutive capabilities from the given index, so width lands in element 0
    // and height in element 1.
    LONG caps[2] = {};
    ASSERT_TRUE(DevQueryCaps(hdc, CAPS_WIDTH, 2, caps));
    EXPECT_EQ(caps[0], 50);
    EXPECT_EQ(caps[1], 40);
    LONG resolution[2] = {};
    ASSERT_TRUE(DevQueryCaps(hdc, CAPS_HORIZONTAL_RESOLUTION, 2, resolution));
    EXPECT_GT(resolution[0], 1000);
    EXPECT_GT(resolution[1], 1000);

    const RECTL r{0, 0, 10, 10};
    EXPECT_TRUE(WinFillRect(hps, &r, CLR_RED));
    // The colour is changed from the default so that the check after the next WinGetPS can show
    // that a reused space was reset.
    ASSERT_TRUE(GpiSetColor(hps, CLR_BLUE));
    const HPS second = WinGetPS(hwnd);
    EXPECT_NE(second, hps) << "a presentation space in use is not handed out twice";
    EXPECT_TRUE(WinReleasePS(second));
    EXPECT_TRUE(WinReleasePS(hps));
    EXPECT_FALSE(WinReleasePS(hps)) << "already released";

    const HPS again = WinGetPS(hwnd);
    ASSERT_NE(again, 0u);
    EXPECT_EQ(GpiQueryColor(again), CLR_DEFAULT);
    EXPECT_TRUE(WinReleasePS(again));

    ASSERT_TRUE(WinDestroyWindow(hwnd));
    EXPECT_EQ(WinGetPS(hwnd), 0u);
    EXPECT_EQ(WinOpenWindowDC(hwnd), 0u);
    // Zero makes TearDown skip the window destroyed above.
    hwnd = 0;
}

TEST_F(GpiWindowPsTest, RegionsKeepTheirRectangles) {
    const HPS hps = make_ps();
    // The middle rectangle has its left and right edges both at 3, so it has no width. The third
    // one therefore moves up to index 1, where its top is 40.
    const RECTL rects[] = {{0, 0, 10, 5}, {3, 3, 3, 9}, {20, 20, 30, 40}};
    const HRGN hrgn = GpiCreateRegion(hps, 3, rects);
    ASSERT_NE(hrgn, 0u);
    auto kept = platform::host::region_rects(hrgn);
    ASSERT_EQ(kept.size(), 2u) << "the empty rectangle is dropped";
    EXPECT_EQ(kept[1].yTop, 40);
    // Setting replaces the whole list: two rectangles before, one after.
    ASSERT_TRUE(platform::host::region_set(hrgn, {{1, 2, 3, 4}}));
    kept = platform::host::region_rects(hrgn);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].xRight, 3);
    EXPECT_TRUE(GpiDestroyRegion(hps, hrgn));
    EXPECT_FALSE(GpiDestroyRegion(hps, hrgn));
    // The handle is dead by now, so even an empty list is refused.
    EXPECT_FALSE(platform::host::region_set(hrgn, {}));
    EXPECT_EQ(GpiCreateRegion(0, 0, nullptr), 0u);
}

} // namespace
