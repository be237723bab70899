#include "fit_transform.h"
#include "pmgpi.h"
#include "test_surface.h"

#include <gtest/gtest.h>

namespace {

TEST(FixedRatio, HoldsWholeAndFractionInHalves) {
    EXPECT_EQ(FixedRatio(3, 2), 0x18000);
    EXPECT_EQ(FixedRatio(1, 3), 0x5555);
    EXPECT_EQ(FixedRatio(400, 200), 0x20000);
    // (a mod b) x 65536 needs 64 bits once b is over 32768.
    EXPECT_EQ(FixedRatio(50000, 100000), 0x8000);
    EXPECT_EQ(FixedRatio(40000, 70000), 37449);
}

struct FitCase {
    const char* name;
    RECTL bounds;
    RECTL target;
    FIXED scale;
    POINTL center;
    POINTL shift;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class FitTransform : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTransform, CentresAndFillsTheTighterDirection) {
    const FitCase& c = GetParam();
    FITTRANSFORM ft;
    CalcFitTransform(&c.bounds, &c.target, &ft);
    EXPECT_EQ(ft.fxScale, c.scale);
    EXPECT_EQ(ft.ptlCenter.x, c.center.x);
    EXPECT_EQ(ft.ptlCenter.y, c.center.y);
    EXPECT_EQ(ft.ptlShift.x, c.shift.x);
    EXPECT_EQ(ft.ptlShift.y, c.shift.y);
}

// The picture (0, 0)-(390, 190) widens to (-5, -5)-(395, 195): 400 x 200, centre (195, 95).
INSTANTIATE_TEST_SUITE_P(
    Cases, FitTransform,
    ::testing::Values(
        // Relatively taller target: the widths give the scale.
        FitCase{"TallerTargetUsesWidths",
                {0, 0, 390, 190},
                {0, 0, 400, 400},
                0x10000,
                {195, 95},
                {5, 105}},
        // Relatively wider target: the heights give the scale.
        FitCase{"WiderTargetUsesHeights",
                {0, 0, 390, 190},
                {0, 0, 1000, 300},
                0x18000,
                {195, 95},
                {305, 55}},
        FitCase{"EqualRatiosUseHeights",
                {0, 0, 390, 190},
                {0, 0, 800, 400},
                0x20000,
                {195, 95},
                {205, 105}},
        // The clock face: marks to radius 90 and a little.
        FitCase{"ClockFace", {-95, -95, 95, 95}, {0, 0, 640, 480}, 0x26666, {0, 0}, {320, 240}},
        // 100000 x 50000 units into 1000 x 400: ratio(ph, pw) must be 0.5 for the heights to
        // win (0.4 < 0.5); a 32-bit product would make it negative and pick the widths.
        FitCase{"PictureOver32767Units",
                {0, 0, 99990, 49990},
                {0, 0, 1000, 400},
                524,
                {49995, 24995},
                {-49495, -24795}}),
    [](const auto& info) { return std::string(info.param.name); });

// The transform set on a real presentation space puts the widened box where the fit says.
TEST(Transform, MapsTheWidenedBoxOntoTheTarget) {
    testkit::Surface surface(400, 300);
    SIZEL page = {400, 300};
    HPS hps = GpiCreatePS(0, surface.hdc(), &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    ASSERT_NE(hps, 0u);
    DRAWSTATE ds = {{-95, -95, 95, 95}, 1};
    RECTL target = {0, 0, 400, 300};
    Transform(&ds, hps, &target);

    // A 200 x 200 box around the centre fills the 300 pels of height, centred across.
    GpiSetColor(hps, CLR_BLACK);
    POINTL corner1 = {-99, -99}, corner2 = {99, 99};
    GpiMove(hps, &corner1);
    GpiBox(hps, DRO_FILL, &corner2, 0, 0);

    const unsigned int black = 0x000000;
    EXPECT_EQ(surface.pixel(200, 150), black);
    EXPECT_EQ(surface.pixel(200, 3), black);
    EXPECT_EQ(surface.pixel(200, 296), black);
    EXPECT_EQ(surface.pixel(53, 150), black);
    EXPECT_EQ(surface.pixel(346, 150), black);
    EXPECT_NE(surface.pixel(45, 150), black);
    EXPECT_NE(surface.pixel(355, 150), black);
    GpiDestroyPS(hps);
}

} // namespace
