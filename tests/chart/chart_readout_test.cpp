// The day under the pointer: the fit's x mapping and its inverse, exact at every day position,
// the nearest day between them, clamped at both ends, on wide and narrow windows.
#include "chart_geometry.h"
#include "chart_readout.h"
#include "fit_transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

struct ReadoutCase {
    const char* name;
    LONG days;
    float max, min;
    RECTL target;
};

const ReadoutCase cases[] = {
    {"sixty days, wide window", 60, 30.5f, 20.25f, {0, 0, 1024, 768}},
    {"sixty days, tall narrow window", 60, 30.5f, 20.25f, {0, 0, 300, 900}},
    {"thirty days", 30, 57.5f, 50.0f, {0, 0, 641, 479}},
    {"more days than pels", 5000, 93.0f, 3.0f, {0, 0, 800, 600}},
};

// The picture's box as a chart roughly covers it: from -dx to the label column and a little.
RECTL chart_box(const CHARTGEOMETRY& cg) {
    return {-cg.dx, cg.lVolumeBase - 200, cg.xLabel + 3000, cg.lTop};
}

TEST(ChartReadout, EveryDayIsReadAtItsOwnPositionAndTheNearestBetween) {
    for (const ReadoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        CHARTGEOMETRY cg{};
        ASSERT_TRUE(CalcChartGeometry(c.days, c.max, c.min, 1000, &cg));
        const RECTL box = chart_box(cg);
        FITTRANSFORM ft{};
        CalcFitTransform(&box, &c.target, &ft);
        // Every pel of the target: the day read is one drawn nearest to it.
        for (LONG x = c.target.xLeft; x < c.target.xRight; ++x) {
            const LONG day = DayAtPageX(&ft, &cg, x);
            ASSERT_GE(day, 0);
            ASSERT_LT(day, c.days);
            const auto distance = [&](LONG i) {
                return std::llabs(static_cast<long long>(FitPageX(&ft, DayX(&cg, i))) - x);
            };
            for (LONG i = 0; i < c.days; i += std::max<LONG>(1, c.days / 500)) {
                ASSERT_LE(distance(day), distance(i)) << "pel " << x << ", day " << i;
            }
        }
        // A day drawn on a pel of its own is read there exactly.
        for (LONG i = 1; i + 1 < c.days; ++i) {
            const LONG x = FitPageX(&ft, DayX(&cg, i));
            if (FitPageX(&ft, DayX(&cg, i - 1)) < x && FitPageX(&ft, DayX(&cg, i + 1)) > x) {
                EXPECT_EQ(DayAtPageX(&ft, &cg, x), i);
            }
        }
        // Left of the first day and right of the last, the ends.
        EXPECT_EQ(DayAtPageX(&ft, &cg, -10000), 0);
        EXPECT_EQ(DayAtPageX(&ft, &cg, c.target.xLeft), 0);
        EXPECT_EQ(DayAtPageX(&ft, &cg, c.target.xRight + 10000), c.days - 1);
    }
}

TEST(ChartReadout, TheMappingFollowsTheFitDefinition) {
    // The worked layout: 60 days, dx 60, fitted to 1024 x 768.
    CHARTGEOMETRY cg{};
    ASSERT_TRUE(CalcChartGeometry(60, 30.5f, 20.25f, 120000, &cg));
    const RECTL box = chart_box(cg);
    const RECTL target{0, 0, 1024, 768};
    FITTRANSFORM ft{};
    CalcFitTransform(&box, &target, &ft);
    for (LONG xWorld : {-60, 0, 60, 1830, 3660, 6720}) {
        const std::int64_t exact =
            static_cast<std::int64_t>(ft.fxScale) * (xWorld - ft.ptlCenter.x) +
            (static_cast<std::int64_t>(target.xRight / 2) << 16);
        EXPECT_NEAR(FitPageX(&ft, xWorld), exact / 65536.0, 0.5) << xWorld;
        EXPECT_NEAR(FitWorldX(&ft, FitPageX(&ft, xWorld)), xWorld, 65536.0 / ft.fxScale / 2 + 1);
    }
}

} // namespace
