// Days that share a page column drawn as one show the picture drawn day by day: on a table of
// tracks, at most 0.1 % of the pels of a PNG page differ, all of them among the daily series
// (none in the label column), the sizing pass finds the same box, and an SVG page holds a few
// thousand elements at any number of days.
#include "chart_test_support.h"
#include "do_draw.h"
#include "fit_transform.h"
#include "measure_picture.h"
#include "page_reading.h"
#include "pmpage.h"
#include "pmspl.h"
#include "res_ids.h"
#include "stock_chart.h"
#include "working_folder.h"

#include <random>

namespace {

using namespace chart_test;

// A random walk of closes with highs and lows around them; now and then a day of a wide range
// and a large volume, the days a column must not lose.
std::vector<Day> walk(int n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> move(-0.5f, 0.5f), spread(0.0f, 1.0f);
    std::vector<Day> days;
    float last = 50.0f;
    for (int i = 0; i < n; ++i) {
        last = std::max(5.0f, last + move(random));
        const bool is_wide = random() % 997 == 0;
        const float high = last + spread(random) + (is_wide ? 20.0f : 0.0f);
        const float low = std::max(1.0f, last - spread(random) - (is_wide ? 4.0f : 0.0f));
        days.push_back({last, high, low,
                        100000 + static_cast<LONG>(random() % 900000) + (is_wide ? 2000000 : 0)});
    }
    return days;
}

struct ColumnCase {
    const char* name;
    std::vector<Day> days;
    LONG period;
};

class ColumnDrawing : public ChartTest, public ::testing::WithParamInterface<ColumnCase> {
  protected:
    ~ColumnDrawing() override { SetColumnDrawing(TRUE); }

    // The chart of the loaded track drawn into a 1024 by 768 page as the export draws it.
    void draw_page(ULONG picture, const char* file) {
        const HDC hdc = DevOpenPageDC(file, 1024, 768);
        EXPECT_NE(hdc, 0u);
        const SIZEL size{0, 0};
        const HPS hps =
            GpiCreatePS(0, hdc, &size, PU_PELS | GPIF_DEFAULT | GPIT_MICRO | GPIA_ASSOC);
        DRAWINPUTS inputs{};
        inputs.ulShowChart = picture;
        DRAWSTATE state{};
        EXPECT_EQ(MeasurePicture(hps, hdc, &inputs, 0, &state.rclBounds), DRAW_DONE);
        const RECTL target{0, 0, 1024, 768};
        Transform(&state, hps, &target);
        state.fGoAhead = 1;
        EXPECT_EQ(DoDraw(hps, &state, &inputs, 0), DRAW_DONE);
        EXPECT_TRUE(DevSavePageDC(hdc));
        GpiDestroyPS(hps);
        DevCloseDC(hdc);
        m_bounds = state.rclBounds;
    }
    page_test::Picture png_page(ULONG picture, const char* file) {
        draw_page(picture, file);
        return page_test::read_png(m_folder.path() / file);
    }

    testkit::WorkingFolder m_folder;
    RECTL m_bounds{};
};

TEST_P(ColumnDrawing, ShowsThePictureDrawnDayByDay) {
    Track t = make_track(GetParam().days, GetParam().period);
    load(t);
    for (ULONG picture : {PICTURE_CLOSINGCHART, PICTURE_FULLCHART}) {
        SCOPED_TRACE(picture == PICTURE_FULLCHART ? "full chart" : "closing chart");
        SetColumnDrawing(FALSE);
        const page_test::Picture by_day = png_page(picture, "by_day.png");
        const RECTL by_day_bounds = m_bounds;
        SetColumnDrawing(TRUE);
        const page_test::Picture by_column = png_page(picture, "by_column.png");
        ASSERT_EQ(by_day.width, 1024);
        ASSERT_EQ(by_column.width, 1024);
        // The sizing pass finds the same box without drawing each day.
        EXPECT_EQ(m_bounds.xLeft, by_day_bounds.xLeft);
        EXPECT_EQ(m_bounds.yBottom, by_day_bounds.yBottom);
        EXPECT_EQ(m_bounds.xRight, by_day_bounds.xRight);
        EXPECT_EQ(m_bounds.yTop, by_day_bounds.yTop);

        // The price and volume labels sit in the column right of the series.
        long differing = 0, outside = 0;
        for (int row = 0; row < 768; ++row)
            for (int x = 0; x < 1024; ++x) {
                if (by_day.pixel(x, row) == by_column.pixel(x, row))
                    continue;
                ++differing;
                if (x < 2 || x > 1024 * 93 / 100)
                    ++outside;
            }
        EXPECT_LE(differing, 1024 * 768 / 1000) << "at most 0.1 % of the pels";
        EXPECT_EQ(outside, 0) << "no pel of the label column differs";

        draw_page(picture, "page.svg");
        const std::string svg = m_folder.read("page.svg");
        long elements = 0;
        for (std::size_t at = svg.find("<path"); at != std::string::npos;
             at = svg.find("<path", at + 1))
            ++elements;
        EXPECT_LE(elements, 5000);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, ColumnDrawing,
    ::testing::Values(ColumnCase{"fewer_days_than_columns", rising_days(300, 10.0f, 0.05f), 21},
                      ColumnCase{"a_few_days_a_column", walk(5000, 1), 21},
                      ColumnCase{"a_hundred_days_a_column", walk(100000, 2), 21},
                      ColumnCase{"rising_without_average", rising_days(60000, 5.0f, 0.001f), 0},
                      ColumnCase{"a_thousand_days_a_column", walk(1000000, 3), 30}),
    [](const ::testing::TestParamInfo<ColumnCase>& info) { return std::string(info.param.name); });

} // namespace
