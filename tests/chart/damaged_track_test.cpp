// Tracks the loader can hand over but that an ordinary chart never sees: each draws both
// charts soundly or fails them cleanly (0, nothing drawn), and never divides by zero or wraps.
#include "chart_test_support.h"
#include "stock_chart.h"

#include <functional>
#include <limits>

namespace {

using namespace chart_test;

struct DamagedCase {
    const char* name;
    std::function<void(Track&)> damage;
    bool is_drawn;
    // Checks of the closing chart's recording (when drawn).
    std::function<void(const ChartTest&)> check;
};

class DamagedTrack : public ChartTest, public ::testing::WithParamInterface<DamagedCase> {
  public:
    // Expose the fixture's readers to the checks.
    using ChartTest::polylines;
    using ChartTest::segments;
    using ChartTest::texts;
};

// 30 days from 10 to 24.5: hi 25, lo 9, dx 4800 / 30 = 160.
Track thirty_days() {
    return make_track(rising_days(30, 10.0f, 0.5f), 5);
}

std::vector<std::string> labels(const ChartTest& test) {
    std::vector<std::string> result;
    for (const auto& p : static_cast<const DamagedTrack&>(test).texts())
        result.push_back(p.text);
    return result;
}

TEST_P(DamagedTrack, DrawsOrFailsCleanly) {
    const DamagedCase& c = GetParam();
    for (auto chart : {Stocks, ShowFullChart}) {
        Track t = thirty_days();
        c.damage(t);
        load(t);
        m_recording->clear();
        EXPECT_EQ(draw(chart), c.is_drawn ? 1 : 0);
        if (!c.is_drawn)
            EXPECT_TRUE(m_recording->primitives().empty());
        else if (chart == Stocks && c.check)
            c.check(*this);
    }
}

const float nan = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedTrack,
    ::testing::Values(
        DamagedCase{"AllVolumesZero",
                    [](Track& t) {
                        for (LONG& v : t.volume)
                            v = 0;
                        t.max_volume = 0;
                    },
                    true,
                    [](const ChartTest& test) {
                        // No volume bars and no volume marks: three prices, two dates, title.
                        EXPECT_EQ(labels(test).size(), 6u);
                        const auto& self = static_cast<const DamagedTrack&>(test);
                        // 2 axes, 3 x 2 price marks, 2 x 3 date lines, base line, right axis.
                        EXPECT_EQ(self.segments().size(), 16u);
                    }},
        DamagedCase{"NegativeVolumesCountAsNone", [](Track& t) { t.volume[3] = -5000; }, true,
                    [](const ChartTest& test) {
                        const auto& self = static_cast<const DamagedTrack&>(test);
                        const Segment bar = self.segments()[2 + 3];
                        EXPECT_EQ(bar.from, bar.to); // at the base line, not below it
                    }},
        DamagedCase{"VolumeOfTwoBillion",
                    [](Track& t) {
                        t.volume[7] = 2000000000;
                        t.max_volume = 2000000000;
                    },
                    true,
                    [](const ChartTest& test) {
                        const auto l = labels(test);
                        EXPECT_EQ(l[3], "500000000");
                        EXPECT_EQ(l[4], "1000000000");
                        EXPECT_EQ(l[5], "1500000000");
                        EXPECT_EQ(l[6], "2000000000");
                        // hi 25, lo 9, R 1600: vtop 367, B 711, vbase -344. The top mark and
                        // the largest bar reach vtop (within a unit of rounding).
                        const auto& self = static_cast<const DamagedTrack&>(test);
                        const auto seen = self.texts();
                        EXPECT_NEAR(seen[6].points[0].y, 367, 1);
                        EXPECT_NEAR(self.segments()[2 + 7].to.y, 367, 1);
                        EXPECT_EQ(self.segments()[2 + 7].from.y, -344);
                    }},
        DamagedCase{"SixHundredAndOneFlatDays",
                    [](Track& t) {
                        t = make_track(std::vector<Day>(601, Day{5, 5, 5, 10}), 21);
                    },
                    true,
                    [](const ChartTest& test) {
                        // 300 x (hi - lo) = 600 days fit; one more would give dx 0: it stays 1.
                        const auto& self = static_cast<const DamagedTrack&>(test);
                        const auto lines = self.polylines();
                        EXPECT_EQ(lines[0].points.front().x, 1);
                        EXPECT_EQ(lines[0].points.back().x, 601);
                        EXPECT_EQ(self.segments().back().from.x, 602); // xr
                    }},
        DamagedCase{"OneDayNotANumber",
                    [](Track& t) {
                        t.last[12] = nan;
                        t.high[12] = nan;
                        t.average.clear();
                    },
                    true,
                    [](const ChartTest& test) {
                        const auto& self = static_cast<const DamagedTrack&>(test);
                        const auto lines = self.polylines();
                        ASSERT_EQ(lines.size(), 1u);
                        ASSERT_EQ(lines[0].points.size(), 29u);
                        EXPECT_EQ(lines[0].points[11].x, lines[0].points[12].x - 2 * 160);
                    }},
        DamagedCase{"ExtremeNotANumber", [](Track& t) { t.max_last = t.max_high = nan; }, false,
                    nullptr},
        DamagedCase{
            "ExtremeInfinite",
            [](Track& t) { t.min_last = t.min_low = -std::numeric_limits<float>::infinity(); },
            false, nullptr},
        DamagedCase{"PriceBeyondTheWorld",
                    [](Track& t) {
                        t.last[4] = t.high[4] = 4.0e7f;
                        t.max_last = t.max_high = 4.0e7f;
                    },
                    false, nullptr},
        DamagedCase{"OneHugeCloseInTheFullChart",
                    [](Track& t) { t.last[4] = 3.0e9f; }, // beyond its own high and low
                    false, nullptr},
        DamagedCase{"NoDays", [](Track& t) { t.last.clear(); }, false, nullptr},
        DamagedCase{"PeriodChangedAfterTheLoad",
                    [](Track& t) {
                        t = make_track(rising_days(30, 10.0f, 0.5f), 21);
                        period = 3; // chosen after the load: the next load averages over 3
                    },
                    true,
                    [](const ChartTest& test) {
                        const auto& self = static_cast<const DamagedTrack&>(test);
                        const auto lines = self.polylines();
                        ASSERT_EQ(lines.size(), 2u);
                        EXPECT_EQ(lines[1].points.size(), 9u); // 30 - 21, not 30 - 3
                        EXPECT_EQ(lines[1].points.front().x, 160 * 22);
                        EXPECT_EQ(labels(test).back(), "IBM (21 day moving avg)");
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
