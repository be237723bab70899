// The default view matrix: the program's fit is "scale about the centre, then translate".
#include "gpi_test_support.h"

#include <cmath>
#include <cstring>

using namespace gpi_test;

namespace {

// Compares the default view matrix with plain floating-point arithmetic in three roles: as stored,
// as applied to drawing, and as used by GpiConvert. Cases from one table go through fit_matrix to
// build a matrix, and apply works out where a world point should land on the page. Further tests
// cover the order in which transforms combine and the arguments that must be refused. A space
// keeps its matrix until it is replaced or reset, so each case sets its own before drawing or
// converting.
struct FitCase {
    const char* name;
    FIXED scale;
    POINTL centre;
    POINTL offset;
    POINTL world;
};

const FitCase fit_cases[] = {
    {"identity", 0x10000, {0, 0}, {0, 0}, {10, 20}},
    {"double about a point", 0x20000, {50, 50}, {0, 0}, {60, 40}},
    {"half, then an offset that is not scaled", 0x8000, {100, 100}, {10, -5}, {20, 180}},
    {"fraction with odd centre", 0x14000, {7, 3}, {3, 4}, {11, 11}},
    {"tiny scale of large coordinates", 66, {0, 0}, {3, 2}, {40000, 50000}},
    {"large centre and coordinates", 0x8000, {40000, 70000}, {-20000, -50000}, {40050, 70030}},
    {"shrink a wide chart", 0x0C00, {250000, 35000}, {-11700, -1600}, {260000, 36000}},
};

// page = world * M, with M's 16.16 elements and integer translation.
POINTL apply(const MATRIXLF& m, POINTL w) {
    // Doubling about 50 gives a translation of 50 - 2 * 50 = -50, so world x 60 lands on 60 * 2 -
    // 50 = 70.
    const double x = w.x * (m.fxM11 / 65536.0) + w.y * (m.fxM21 / 65536.0) + m.lM31;
    const double y = w.x * (m.fxM12 / 65536.0) + w.y * (m.fxM22 / 65536.0) + m.lM32;
    // Halves round away from zero. The conversion test demands exactly these results, so changing
    // the rounding here changes what it accepts.
    return {static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
}

class GpiTransformTest : public GpiTest {};

TEST_F(GpiTransformTest, FitScalesAboutTheCentreThenTranslates) {
    const HPS hps = make_ps();
    for (const FitCase& c : fit_cases) {
        SCOPED_TRACE(c.name);
        const MATRIXLF m = fit_matrix(hps, c.scale, c.centre, c.offset);
        EXPECT_EQ(m.fxM11, c.scale);
        EXPECT_EQ(m.fxM22, c.scale);
        EXPECT_EQ(m.fxM12, 0);
        EXPECT_EQ(m.fxM21, 0);
        EXPECT_EQ(m.lM33, 1);
        const double s = c.scale / 65536.0;
        // Worked out from the formula and not from the matrix, so that a wrong element shows. In
        // the half-scale case x is 0.5 * (20 - 100) + 100 + 10 = 70; an offset that was scaled too
        // would give 65.
        const double want_x = s * (c.world.x - c.centre.x) + c.centre.x + c.offset.x;
        const double want_y = s * (c.world.y - c.centre.y) + c.centre.y + c.offset.y;
        const POINTL got = apply(m, c.world);
        // The translation is whole page units, so one rounding step may separate them.
        EXPECT_NEAR(got.x, want_x, 1.0);
        EXPECT_NEAR(got.y, want_y, 1.0);

        ASSERT_TRUE(GpiSetDefaultViewMatrix(hps, 9, &m, TRANSFORM_REPLACE));
        MATRIXLF back{};
        ASSERT_TRUE(GpiQueryDefaultViewMatrix(hps, 9, &back));
        EXPECT_EQ(std::memcmp(&back, &m, sizeof m), 0);
    }
}

TEST_F(GpiTransformTest, DrawnPelLandsWhereTheMatrixSays) {
    constexpr LONG size = 80;
    testkit::Surface surface(size, size);
    const HPS hps = make_ps(surface.hdc());
    int drawn = 0;
    for (const FitCase& c : fit_cases) {
        const MATRIXLF m = fit_matrix(hps, c.scale, c.centre, c.offset);
        const POINTL page = apply(m, c.world);
        if (page.x < 0 || page.x >= size || page.y < 0 || page.y >= size)
            continue;
        SCOPED_TRACE(c.name);
        // Wiped for each case, as the count below must see this case's pel alone.
        surface.fill(0xFFFFFF);
        ASSERT_TRUE(GpiSetDefaultViewMatrix(hps, 9, &m, TRANSFORM_REPLACE));
        draw_point(hps, c.world);
        // Page y grows upwards and image rows grow downwards: page y 20 is row 80 - 1 - 20 = 59.
        EXPECT_EQ(surface.pixel(page.x, size - 1 - page.y), black);
        // A line from a point to itself paints one pel at any scale; the matrix moves the point
        // but does not thicken it.
        EXPECT_EQ(surface.count(black), 1u);
        ++drawn;
    }
    // Four cases land on the surface, near (10,20), (70,30), (15,17) and (43,52); the others are
    // skipped. Moving one of these off the surface, or shrinking it, breaks this count.
    EXPECT_GE(drawn, 4);
}

TEST_F(GpiTransformTest, ConvertMapsPointsAsDrawingDoesAndBack) {
    const HPS hps = make_ps();
    for (const FitCase& c : fit_cases) {
        SCOPED_TRACE(c.name);
        const MATRIXLF m = fit_matrix(hps, c.scale, c.centre, c.offset);
        ASSERT_TRUE(GpiSetDefaultViewMatrix(hps, 9, &m, TRANSFORM_REPLACE));
        POINTL p[2] = {c.world, {c.world.x + 1000, c.world.y - 3}};
        ASSERT_TRUE(GpiConvert(hps, CVTC_WORLD, CVTC_PAGE, 2, p));
        EXPECT_EQ(p[0].x, apply(m, c.world).x);
        EXPECT_EQ(p[0].y, apply(m, c.world).y);
        // Back to the world: within half a page unit's worth of world units.
        ASSERT_TRUE(GpiConvert(hps, CVTC_PAGE, CVTC_WORLD, 2, p));
        // World units per page unit. Rounding to the page loses up to half of one: at scale 66 a
        // page unit is about 993 world units, so the way back may be out by nearly 500.
        const double unit = 65536.0 / c.scale;
        EXPECT_NEAR(p[0].x, c.world.x, unit / 2 + 1);
        EXPECT_NEAR(p[0].y, c.world.y, unit / 2 + 1);
        EXPECT_NEAR(p[1].x, c.world.x + 1000, unit / 2 + 1);
    }
    // The page pel of a point drawn there converts back to a world point drawn on that pel.
    const MATRIXLF m = fit_matrix(hps, 0x0C00, {250000, 35000}, {-11700, -1600});
    ASSERT_TRUE(GpiSetDefaultViewMatrix(hps, 9, &m, TRANSFORM_REPLACE));
    // Here a pel is about 21 world units wide. Rounding to a whole world unit moves the point by a
    // small fraction of a pel, so page to world and back is exact, which the opposite round trip
    // is not.
    for (LONG x = 0; x < 200; ++x) {
        POINTL p{x, 10};
        ASSERT_TRUE(GpiConvert(hps, CVTC_PAGE, CVTC_WORLD, 1, &p));
        ASSERT_TRUE(GpiConvert(hps, CVTC_WORLD, CVTC_PAGE, 1, &p));
        EXPECT_EQ(p.x, x);
    }
    // One point goes through every failing call and is compared only at the end, so a refused
    // conversion must leave its input alone.
    POINTL untouched{3, 4};
    EXPECT_FALSE(GpiConvert(hps, CVTC_WORLD, 5, 1, &untouched));
    EXPECT_FALSE(GpiConvert(hps, CVTC_WORLD, CVTC_PAGE, -1, &untouched));
    EXPECT_FALSE(GpiConvert(0, CVTC_WORLD, CVTC_PAGE, 1, &untouched));
    // With all scale elements zero every world point falls on one page point. The matrix can be
    // set, but it has no inverse, so page to world has to fail.
    const MATRIXLF flat{0, 0, 0, 0, 0, 0, 0, 0, 1};
    ASSERT_TRUE(GpiSetDefaultViewMatrix(hps, 9, &flat, TRANSFORM_REPLACE));
    EXPECT_FALSE(GpiConvert(hps, CVTC_PAGE, CVTC_WORLD, 1, &untouched));
    EXPECT_EQ(untouched.x, 3);
    EXPECT_EQ(untouched.y, 4);
}

TEST_F(GpiTransformTest, AddComposesAfterAndReplaceStartsOver) {
    const HPS hps = make_ps();
    MATRIXLF m{};
    const POINTL shift{5, 7};
    ASSERT_TRUE(GpiTranslate(hps, &m, TRANSFORM_REPLACE, &shift));
    const FIXED twice[2] = {0x20000, 0x20000};
    const POINTL origin{0, 0};
    // The point (1,1) becomes (1 + 5) * 2 = 12 and (1 + 7) * 2 = 16. Scaling first would give 7
    // and 9.
    ASSERT_TRUE(GpiScale(hps, &m, TRANSFORM_ADD, twice, &origin));
    // Translate first, then scale: the shift is doubled too.
    EXPECT_EQ(apply(m, {1, 1}).x, 12);
    EXPECT_EQ(apply(m, {1, 1}).y, 16);

    ASSERT_TRUE(GpiSetDefaultViewMatrix(hps, 9, &m, TRANSFORM_REPLACE));
    MATRIXLF more{};
    ASSERT_TRUE(GpiTranslate(hps, &more, TRANSFORM_REPLACE, &shift));
    // Adding applies the new shift after the matrix already set: 12 + 5 = 17 and 16 + 7 = 23.
    // Applied before it, the shift would be doubled and x would be 22.
    ASSERT_TRUE(GpiSetDefaultViewMatrix(hps, 9, &more, TRANSFORM_ADD));
    MATRIXLF now{};
    ASSERT_TRUE(GpiQueryDefaultViewMatrix(hps, 9, &now));
    EXPECT_EQ(apply(now, {1, 1}).x, 17);
    EXPECT_EQ(apply(now, {1, 1}).y, 23);

    // A full reset brings back the identity, so even a large or negative coordinate comes through
    // unchanged.
    ASSERT_TRUE(GpiResetPS(hps, GRES_ALL));
    ASSERT_TRUE(GpiQueryDefaultViewMatrix(hps, 9, &now));
    EXPECT_EQ(apply(now, {123456, -7}).x, 123456);
    EXPECT_EQ(apply(now, {123456, -7}).y, -7);
}

TEST_F(GpiTransformTest, BadArgumentsAreRefused) {
    const HPS hps = make_ps();
    MATRIXLF m{};
    const FIXED factors[2] = {0x10000, 0x10000};
    const POINTL p{0, 0};
    EXPECT_FALSE(GpiScale(0, &m, TRANSFORM_REPLACE, factors, &p));
    EXPECT_FALSE(GpiScale(hps, nullptr, TRANSFORM_REPLACE, factors, &p));
    EXPECT_FALSE(GpiTranslate(hps, &m, 42, &p));
    // A matrix has nine elements, so a count of ten is refused.
    EXPECT_FALSE(GpiSetDefaultViewMatrix(hps, 10, &m, TRANSFORM_REPLACE));
}

} // namespace
