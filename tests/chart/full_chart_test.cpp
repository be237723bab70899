// The full chart's closing ticks and high-low bars, its scale from the extreme high and low,
// and what both charts share when they cannot draw: the stop mark, a busy track lock, and no
// track. Also: text measures alike in the sizing pass and in the fitted drawing.
#include "chart_test_support.h"
#include "do_draw.h"
#include "res_ids.h"
#include "stock_chart.h"

#include <future>
#include <thread>

namespace {

using namespace chart_test;

class FullChart : public ChartTest {};

// Four days. Highs up to 12.5, lows down to 9.25: hi 13, lo 8, R 500, dx 1500 / 4 = 375,
// top 1425, bottom 675, vtop 633, B (1300 - 633) / 3 = 222, vbase 411.
Track four_days() {
    return make_track({{10.0f, 10.5f, 9.5f, 100},
                       {11.0f, 12.5f, 10.0f, 200},
                       {9.75f, 9.75f, 9.75f, 300},   // high equals low: a bar of no length
                       {12.75f, 11.0f, 9.25f, 400}}, // the close lies above its bar
                      0);
}

TEST_F(FullChart, TicksAcrossEachDayThenBarsFromLowToHigh) {
    Track t = four_days();
    load(t);
    ASSERT_EQ(draw(ShowFullChart), 1);
    const auto all = segments();
    // 2 axes, 4 ticks, 4 bars, 4 volume bars, 6 price and 4 volume marks, 6 date lines, 2.
    ASSERT_EQ(all.size(), 32u);
    EXPECT_EQ(all[0].from, (POINTL{-375, 675}));
    EXPECT_EQ(all[0].to, (POINTL{(5 * 375 * 4) / 4 + 750, 675}));
    EXPECT_EQ(all[1].to, (POINTL{0, 1425}));
    const POINTL ticks[][2] = {{{187, 1000}, {562, 1000}},
                               {{562, 1100}, {937, 1100}},
                               {{937, 975}, {1312, 975}},
                               {{1312, 1275}, {1687, 1275}}};
    const POINTL bars[][2] = {{{375, 950}, {375, 1050}},
                              {{750, 1000}, {750, 1250}},
                              {{1125, 975}, {1125, 975}},
                              {{1500, 925}, {1500, 1100}}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(all[2 + i].from, ticks[i][0]) << i;
        EXPECT_EQ(all[2 + i].to, ticks[i][1]) << i;
        EXPECT_EQ(all[2 + i].color, CLR_BLACK);
        EXPECT_EQ(all[6 + i].from, bars[i][0]) << i;
        EXPECT_EQ(all[6 + i].to, bars[i][1]) << i;
        EXPECT_EQ(all[6 + i].color, CLR_BLACK);
    }
    EXPECT_TRUE(polylines().empty()); // no closing line, and no average without one
    // The marks follow the extreme high and low and their middle, 10.875.
    const auto seen = texts();
    EXPECT_EQ(seen[0].text, "$12.50 ");
    EXPECT_EQ(seen[0].points[0], (POINTL{6 * 375, 1250}));
    EXPECT_EQ(seen[1].text, "$9.25 ");
    EXPECT_EQ(seen[2].text, "$10.88 ");
    EXPECT_EQ(seen[2].points[0].y, 1087);
    EXPECT_EQ(seen.back().text, "IBM");
}

TEST_F(FullChart, ClosingChartOfTheSameTrackMarksTheClosingPrices) {
    Track t = four_days();
    load(t);
    ASSERT_EQ(draw(Stocks), 1);
    // Closes 9.75 to 12.75, outside the extreme high and low: the marks are the closes'.
    EXPECT_EQ(texts()[0].text, "$12.75 ");
    EXPECT_EQ(texts()[1].text, "$9.75 ");
}

class ChartRefusal : public ChartTest {};

TEST_F(ChartRefusal, StopMarkOnEntryDrawsNothing) {
    Track t = four_days();
    load(t);
    GpiSetStopDraw(m_hps, SDW_ON);
    EXPECT_EQ(Stocks(m_hps, &m_inputs), 0);
    EXPECT_EQ(ShowFullChart(m_hps, &m_inputs), 0);
    GpiSetStopDraw(m_hps, SDW_OFF);
    EXPECT_TRUE(m_recording->primitives().empty());
}

TEST_F(ChartRefusal, BusyTrackLockFailsAfterAMillisecondWithALine) {
    Track t = four_days();
    load(t);
    std::promise<void> held;
    std::promise<void> release;
    std::thread loader([&] {
        DosRequestMutexSem(hmtxsemTrackData, SEM_INDEFINITE_WAIT);
        held.set_value();
        release.get_future().wait();
        DosReleaseMutexSem(hmtxsemTrackData);
    });
    held.get_future().wait();
    testing::internal::CaptureStdout();
    const BOOL closing = Stocks(m_hps, &m_inputs);
    const BOOL full = ShowFullChart(m_hps, &m_inputs);
    const std::string out = testing::internal::GetCapturedStdout();
    release.set_value();
    loader.join();
    EXPECT_EQ(closing, 0);
    EXPECT_EQ(full, 0);
    EXPECT_EQ(out, "WinRequestMutexSem call time out.\nWinRequestMutexSem call time out.\n");
    EXPECT_TRUE(m_recording->primitives().empty());
}

TEST_F(ChartRefusal, DoDrawCountsAChartWithoutATrackAsFailed) {
    DRAWSTATE ds{};
    ds.fGoAhead = 1;
    for (ULONG picture : {PICTURE_CLOSINGCHART, PICTURE_FULLCHART}) {
        m_inputs.ulShowChart = picture;
        EXPECT_EQ(DoDraw(m_hps, &ds, &m_inputs, 0), DRAW_FAILED) << picture;
        Track t = four_days();
        load(t);
        EXPECT_EQ(DoDraw(m_hps, &ds, &m_inputs, 0), DRAW_DONE) << picture;
        pafLast = nullptr;
    }
}

// The box the sizing pass measures without a transform is the box the fitted drawing covers:
// the labels scale with the chart (with no chart font chosen as with an outline one).
TEST_F(ChartRefusal, TextMeasuresAlikeUnscaledAndFitted) {
    Track t = make_track(rising_days(40, 20.0f, 0.25f), 5);
    load(t);
    for (bool is_outline_font : {false, true}) {
        m_inputs.fAttrs = {};
        if (is_outline_font) {
            std::strcpy(m_inputs.fAttrs.szFacename, "DejaVu Serif");
            m_inputs.fAttrs.fsFontUse = FATTR_FONTUSE_OUTLINE;
            m_inputs.sizef = {16 << 16, 16 << 16};
        }
        RECTL boxes[2];
        for (int pass = 0; pass < 2; ++pass) {
            GpiResetPS(m_hps, GRES_ALL);
            if (pass == 1) {
                MATRIXLF m{};
                const FIXED factors[2] = {65536 / 7, 65536 / 7};
                const POINTL centre{1000, 1000};
                GpiScale(m_hps, &m, TRANSFORM_REPLACE, factors, &centre);
                GpiSetDefaultViewMatrix(m_hps, 9, &m, TRANSFORM_REPLACE);
            }
            GpiResetBoundaryData(m_hps);
            GpiSetDrawControl(m_hps, DCTL_BOUNDARY, DCTL_ON);
            ASSERT_EQ(draw(Stocks), 1);
            ASSERT_TRUE(GpiQueryBoundaryData(m_hps, &boxes[pass]));
            GpiSetDrawControl(m_hps, DCTL_BOUNDARY, DCTL_OFF);
        }
        EXPECT_EQ(boxes[0].xRight, boxes[1].xRight) << is_outline_font;
        EXPECT_EQ(boxes[0].yBottom, boxes[1].yBottom) << is_outline_font;
        EXPECT_EQ(boxes[0].yTop, boxes[1].yTop) << is_outline_font;
        // hi 30, lo 19, dx 3300 / 40 = 82, vbase 1046: the dates hang below the base line.
        EXPECT_EQ(boxes[0].xLeft, -82) << is_outline_font;
        EXPECT_LT(boxes[0].yBottom, 1046) << is_outline_font;
    }
}

} // namespace
