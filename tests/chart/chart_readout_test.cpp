// The day under the pointer: found through the view matrix the chart is drawn with, so that
// the day read at a pel is the day drawn on it, on wide and narrow windows and with more days
// than pels; and the readout text of both charts.
#include "chart_geometry.h"
#include "chart_readout.h"
#include "chart_test_support.h"
#include "fit_transform.h"
#include "held_mutex.h"
#include "res_ids.h"
#include "test_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using chart_test::ChartTest;
using chart_test::make_track;
using chart_test::rising_days;

struct ReadoutCase {
    const char* name;
    LONG days;
    float max, min;
    RECTL target;
};

const ReadoutCase cases[] = {
    {"sixty days, wide window", 60, 30.5f, 20.25f, {0, 0, 1024, 768}},
    {"sixty days, tall narrow window", 60, 30.5f, 20.25f, {0, 0, 300, 900}},
    {"thirty days, odd sizes", 30, 57.5f, 50.0f, {0, 0, 641, 479}},
    {"more days than pels", 5000, 93.0f, 3.0f, {0, 0, 800, 600}},
};

// The picture's box as a chart roughly covers it: from -dx to the label column and a little.
RECTL chart_box(const CHARTGEOMETRY& cg) {
    return {-cg.dx, cg.lVolumeBase - 200, cg.xLabel + 3000, cg.lTop};
}

class ChartReadoutTest : public ChartTest {
  protected:
    // A presentation space with the fit the draw thread gives the chart.
    HPS fitted(const CHARTGEOMETRY& cg, const RECTL& target, HDC hdc = 0) {
        const SIZEL page{0, 0};
        const HPS hps = GpiCreatePS(
            0, hdc, &page, PU_PELS | GPIF_DEFAULT | GPIT_MICRO | (hdc ? GPIA_ASSOC : GPIA_NOASSOC));
        DRAWSTATE ds{chart_box(cg), 1};
        Transform(&ds, hps, &target);
        m_spaces.push_back(hps);
        return hps;
    }
    ~ChartReadoutTest() override {
        for (HPS hps : m_spaces)
            GpiDestroyPS(hps);
        pachDayDate = nullptr;
    }
    static LONG page_x(HPS hps, LONG world_x) {
        POINTL p{world_x, 0};
        EXPECT_TRUE(GpiConvert(hps, CVTC_WORLD, CVTC_PAGE, 1, &p));
        return p.x;
    }
    std::vector<HPS> m_spaces;
};

TEST_F(ChartReadoutTest, EveryPelReadsADayDrawnNearestToIt) {
    for (const ReadoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        CHARTGEOMETRY cg{};
        ASSERT_TRUE(CalcChartGeometry(c.days, c.max, c.min, 1000, &cg));
        const HPS hps = fitted(cg, c.target);
        std::vector<LONG> drawn_at(static_cast<std::size_t>(c.days));
        for (LONG i = 0; i < c.days; ++i)
            drawn_at[static_cast<std::size_t>(i)] = page_x(hps, DayX(&cg, i));
        for (LONG x = c.target.xLeft; x < c.target.xRight; ++x) {
            const LONG day = DayAtPageX(hps, &cg, x);
            ASSERT_GE(day, 0);
            ASSERT_LT(day, c.days);
            const LONG best = std::abs(drawn_at[static_cast<std::size_t>(day)] - x);
            for (LONG i = 0; i < c.days; ++i)
                ASSERT_LE(best, std::abs(drawn_at[static_cast<std::size_t>(i)] - x))
                    << "pel " << x << ", day " << i;
        }
        // A day drawn on a pel of its own is read there exactly; left and right, the ends.
        for (LONG i = 1; i + 1 < c.days; ++i) {
            const LONG x = drawn_at[static_cast<std::size_t>(i)];
            if (drawn_at[static_cast<std::size_t>(i - 1)] < x &&
                drawn_at[static_cast<std::size_t>(i + 1)] > x) {
                EXPECT_EQ(DayAtPageX(hps, &cg, x), i);
            }
        }
        EXPECT_EQ(DayAtPageX(hps, &cg, -10000), 0);
        EXPECT_EQ(DayAtPageX(hps, &cg, c.target.xLeft), 0);
        EXPECT_EQ(DayAtPageX(hps, &cg, c.target.xRight + 10000), c.days - 1);
    }
}

TEST_F(ChartReadoutTest, TheDayReadIsTheDayWhoseLineIsLitOnThatColumn) {
    // Each day's volume bar drawn alone on a real surface: the lit column reads that day.
    constexpr int width = 641, height = 479;
    testkit::Surface surface(width, height);
    CHARTGEOMETRY cg{};
    ASSERT_TRUE(CalcChartGeometry(60, 30.5f, 20.25f, 1000, &cg));
    const HPS hps = fitted(cg, {0, 0, width, height}, surface.hdc());
    for (LONG i = 0; i < cg.lDays; ++i) {
        SCOPED_TRACE(i);
        surface.fill(0xFFFFFF);
        const POINTL from{DayX(&cg, i), cg.lVolumeBase};
        const POINTL to{DayX(&cg, i), cg.lTop};
        GpiSetColor(hps, CLR_BLACK);
        GpiMove(hps, &from);
        GpiLine(hps, &to);
        int lit = -1;
        for (int x = 0; x < width && lit < 0; ++x)
            for (int row = 0; row < height; ++row)
                if (surface.pixel(x, row) == 0x000000) {
                    lit = x;
                    break;
                }
        ASSERT_GE(lit, 0);
        EXPECT_EQ(DayAtPageX(hps, &cg, lit), i);
    }
}

TEST_F(ChartReadoutTest, NoDaysOrAFlatMatrixReadNothing) {
    CHARTGEOMETRY cg{};
    ASSERT_TRUE(CalcChartGeometry(10, 2.0f, 1.0f, 10, &cg));
    const HPS hps = fitted(cg, {0, 0, 100, 100});
    CHARTGEOMETRY none = cg;
    none.lDays = 0;
    EXPECT_EQ(DayAtPageX(hps, &none, 50), -1);
    const MATRIXLF flat{0, 0, 0, 0, 0, 0, 0, 0, 1};
    GpiSetDefaultViewMatrix(hps, 9, &flat, TRANSFORM_REPLACE);
    EXPECT_EQ(DayAtPageX(hps, &cg, 50), -1);
}

TEST_F(ChartReadoutTest, TextNamesTheDayUnderThePointerOnBothCharts) {
    chart_test::Track t = make_track(rising_days(30, 50.0f, 0.25f), 21);
    t.volume[25] = -5; // counted as none, as the chart draws it
    load(t);
    std::vector<char> dates(30 * CB_DAYDATE, '\0');
    for (int i = 0; i < 30; ++i)
        std::snprintf(&dates[static_cast<std::size_t>(i) * CB_DAYDATE], CB_DAYDATE, "02/%02d/1994",
                      i + 1);
    pachDayDate = dates.data();

    CHARTGEOMETRY cg{};
    ASSERT_TRUE(CalcChartGeometry(30, fMaxLast, fMinLast, lMaxVolumn, &cg));
    const HPS hps = fitted(cg, {0, 0, 800, 600});
    char text[CB_READOUT];
    ASSERT_EQ(READOUT_SHOWN, ChartReadout(hps, PICTURE_CLOSINGCHART, page_x(hps, DayX(&cg, 3)),
                                          text, sizeof text));
    EXPECT_STREQ(text, "02/04/1994\nClose $50.75\nVolume 1003"); // no average before day 21
    ASSERT_EQ(READOUT_SHOWN, ChartReadout(hps, PICTURE_CLOSINGCHART, page_x(hps, DayX(&cg, 25)),
                                          text, sizeof text));
    EXPECT_STREQ(text, "02/26/1994\nClose $56.25\nVolume 0\n21 day avg $53.50");

    CHARTGEOMETRY full{};
    ASSERT_TRUE(CalcChartGeometry(30, fMaxHigh, fMinLow, lMaxVolumn, &full));
    const HPS hps_full = fitted(full, {0, 0, 800, 600});
    ASSERT_EQ(READOUT_SHOWN, ChartReadout(hps_full, PICTURE_FULLCHART,
                                          page_x(hps_full, DayX(&full, 29)), text, sizeof text));
    EXPECT_STREQ(text, "02/30/1994\nHigh $57.75\nLow $56.75\nClose $57.25\nVolume 1029\n"
                       "21 day avg $54.50");
    // Far right reads the last day, far left the first.
    ASSERT_EQ(READOUT_SHOWN, ChartReadout(hps_full, PICTURE_FULLCHART, 100000, text, sizeof text));
    EXPECT_EQ(std::string(text).substr(0, 10), "02/30/1994");
    ASSERT_EQ(READOUT_SHOWN, ChartReadout(hps_full, PICTURE_FULLCHART, -100000, text, sizeof text));
    EXPECT_EQ(std::string(text).substr(0, 10), "02/01/1994");

    // No chart, no dates, or a busy track: nothing to read.
    EXPECT_EQ(READOUT_NONE, ChartReadout(hps, PICTURE_CLOCK, 10, text, sizeof text));
    EXPECT_STREQ(text, "");
    testkit::HeldMutex track(hmtxsemTrackData);
    ASSERT_TRUE(track.is_held());
    LONG busy_read = READOUT_SHOWN;
    std::thread other([&] {
        char t2[CB_READOUT];
        busy_read = ChartReadout(hps, PICTURE_CLOSINGCHART, 10, t2, sizeof t2);
    });
    other.join();
    track.release();
    EXPECT_EQ(busy_read, READOUT_BUSY);
    pachDayDate = nullptr;
    EXPECT_EQ(READOUT_NONE, ChartReadout(hps, PICTURE_CLOSINGCHART, 10, text, sizeof text));
}

} // namespace
