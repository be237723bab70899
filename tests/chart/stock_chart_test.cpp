// The closing-price chart drawn on a recorded presentation space: the layout of the worked
// example to the unit, in drawing order with its colours and line types; a sample track loaded
// as the main window loads it; and the edge cases of the layout.
#include "chart_geometry.h"
#include "chart_test_support.h"
#include "file_bytes.h"
#include "stock_chart.h"
#include "track_load.h"
#include "vector_font_size.h"
#include "working_folder.h"

#include <fstream>
#include <sstream>

namespace {

using namespace chart_test;

// Checks the layout numbers alone, with no drawing. Prices count 100 units to the dollar, so a
// failure here tells a layout error apart from a drawing error in WorkedExampleToTheUnit, which
// expects the same numbers on the recorded chart.
TEST(ChartGeometry, WorkedExample) {
    CHARTGEOMETRY cg;
    ASSERT_EQ(CalcChartGeometry(60, 30.5f, 20.25f, 120000, &cg), 1);
    // The bounds are the whole dollars one above the truncated highest price and one below the
    // truncated lowest: 30.5 gives 31, 20.25 gives 19. The range is (31 - 19) x 100 = 1200, and a
    // day is 300 x 12 / 60 = 60 wide.
    EXPECT_EQ(cg.lHi, 31);
    EXPECT_EQ(cg.lLo, 19);
    EXPECT_EQ(cg.lRange, 1200);
    EXPECT_EQ(cg.dx, 60);
    // A quarter of the range is added at each end: 3100 + 300 and 1900 - 300. The volumes start a
    // twelfth of the range lower, at 1500. Their band is (3100 - 1500) / 3 = 533, which puts the
    // base line at 967.
    EXPECT_EQ(cg.lTop, 3400);
    EXPECT_EQ(cg.lBottom, 1600);
    EXPECT_EQ(cg.lVolumeTop, 1500);
    EXPECT_EQ(cg.lBand, 533);
    EXPECT_EQ(cg.lVolumeBase, 967);
    // The right axis stands one day past the last, at 61 x 60, and the labels one day further. The
    // end is 5 x 60 x 60 / 4 + 2 x 60 = 4620.
    EXPECT_EQ(cg.xRight, 3660);
    EXPECT_EQ(cg.xLabel, 3720);
    EXPECT_EQ(cg.xEnd, 4620);
    const LONG marks[] = {1100, 1233, 1367, 1500};
    const LONG labels[] = {30000, 60000, 90000, 120000};
    for (LONG k = 1; k <= 4; ++k) {
        // The heights come from the unrounded band: mark 3 is 90000 x 1600 / 360000 = 400 above
        // 967, so 1367. Three quarters of the truncated 533 would give 1366.
        EXPECT_EQ(VolumeMarkY(&cg, k), marks[k - 1]) << k;
        EXPECT_EQ(VolumeMarkValue(&cg, k), labels[k - 1]) << k;
    }
    LONG y = 0;
    ASSERT_EQ(PriceY(25.375f, &y), 1);
    // 2537.5 is truncated, not rounded.
    EXPECT_EQ(y, 2537);
}

TEST(ChartGeometry, EdgesOfTheLayout) {
    CHARTGEOMETRY cg;
    // Equal extremes: hi - lo is 2, dx 600 / N.
    ASSERT_EQ(CalcChartGeometry(7, 12.0f, 12.0f, 5, &cg), 1);
    // With one dollar added on each side, 12.0 gives 13 and 11, so the range cannot become zero
    // even when the prices do not move.
    EXPECT_EQ(cg.lHi - cg.lLo, 2);
    EXPECT_EQ(cg.dx, 600 / 7);
    // Prices below 1: lo is -1, the price axis below zero.
    ASSERT_EQ(CalcChartGeometry(10, 0.9f, 0.5f, 5, &cg), 1);
    EXPECT_EQ(cg.lHi, 1);
    EXPECT_EQ(cg.lLo, -1);
    EXPECT_EQ(cg.lBottom, -150);
    // 0.29 as a float lies just below a whole cent.
    LONG y = 0;
    // The float 0.29 times 100 is about 28.9999992. Truncation gives 28 only if the product keeps
    // more than float precision; rounded to a float it would already be 29.
    ASSERT_EQ(PriceY(0.29f, &y), 1);
    EXPECT_EQ(y, 28);
    // Labels of a largest volume of 10: integer quarters, truncated.
    ASSERT_EQ(CalcChartGeometry(10, 5.0f, 4.0f, 10, &cg), 1);
    const LONG labels[] = {2, 5, 7, 10};
    for (LONG k = 1; k <= 4; ++k)
        EXPECT_EQ(VolumeMarkValue(&cg, k), labels[k - 1]);
}

class ClosingChart : public ChartTest {};

// 60 days between 20.25 and 30.5, volumes of 60000 and one of 120000, period 21.
Track worked_example() {
    // Highs and lows stay at 25.5 and 24.5 on every day, inside the extreme closes. The bounds 31
    // and 19 can therefore come only from the closes, not from the highs and lows.
    std::vector<Day> days(60, Day{25.0f, 25.5f, 24.5f, 60000});
    days[0].last = 22.0f;
    days[10].last = 30.5f;
    days[20].last = 20.25f;
    days[59].last = 27.0f;
    days[30].volume = 120000;
    return make_track(days, 21);
}

// Compares the recording by position, so the order of drawing is part of what is tested. Adding or
// moving a line in the chart shifts the fixed offsets used below.
TEST_F(ClosingChart, WorkedExampleToTheUnit) {
    Track t = worked_example();
    load(t);
    ASSERT_EQ(draw(Stocks), 1);
    // The text height depends on the font, so positions hanging from the base line or the top are
    // expected in terms of H. At zero the date lines would shrink to points and their checks would
    // prove little.
    const LONG H = default_face_height(533);
    ASSERT_GT(H, 0);

    const std::vector<Segment> all = segments();
    ASSERT_EQ(all.size(), 80u); // 2 axes, 60 bars, 6 + 4 marks, 2 x 3 for the dates, 2 lines
    const LONG D = CLR_DEFAULT;
    const LONG S = LINETYPE_DEFAULT;
    const std::vector<Segment> expected_start = {
        {{-60, 1600}, {4620, 1600}, CLR_BLACK, S},
        {{0, 1600}, {0, 3400}, CLR_BLACK, S},
    };
    for (std::size_t i = 0; i < expected_start.size(); ++i) {
        EXPECT_EQ(all[i].from, expected_start[i].from) << i;
        EXPECT_EQ(all[i].to, expected_start[i].to) << i;
        EXPECT_EQ(all[i].color, expected_start[i].color) << i;
    }
    // Volume bars: 60000 x (1600 / 360000) = 266.67, 120000 gives 533.33.
    for (LONG i = 0; i < 60; ++i) {
        const Segment& bar = all[2 + i];
        EXPECT_EQ(bar.from, (POINTL{60 * (i + 1), 967})) << i;
        // The scaled volume is truncated before the base line is added: 266 + 967 = 1233 and 533 +
        // 967 = 1500. Adding first would give 1233 as well here, but the bars and the marks must
        // share one rule to meet at the same height.
        EXPECT_EQ(bar.to, (POINTL{60 * (i + 1), i == 30 ? 1500 : 1233})) << i;
        EXPECT_EQ(bar.color, D);
    }
    // The two sides of an arrowhead round differently, so both formulas are kept as they are. For
    // H = 10, q is 2; the left end lies at 967 - 10 + 7 = 964 and the right end at 967 - 2 = 965.
    const LONG q = H / 4;
    const std::vector<Segment> expected_end = {
        {{3630, 3050}, {3690, 3050}, D, S}, // $30.50
        {{0, 3050}, {3660, 3050}, CLR_DARKGRAY, LINETYPE_DOT},
        {{3630, 2025}, {3690, 2025}, D, S}, // $20.25
        {{0, 2025}, {3660, 2025}, CLR_DARKGRAY, LINETYPE_DOT},
        {{3630, 2537}, {3690, 2537}, D, S}, // the middle, 25.375
        {{0, 2537}, {3660, 2537}, CLR_DARKGRAY, LINETYPE_DOT},
        {{3630, 1100}, {3690, 1100}, D, S}, // volume marks
        {{3630, 1233}, {3690, 1233}, D, S},
        {{3630, 1367}, {3690, 1367}, D, S},
        {{3630, 1500}, {3690, 1500}, D, S},
        {{60, 967}, {60, 967 - H}, D, S}, // first day and its arrowhead
        {{60 - q, 967 - H + (3 * H) / 4}, {60, 967}, D, S},
        {{60, 967}, {60 + q, 967 - q}, D, S},
        {{3600, 967}, {3600, 967 - H}, D, S}, // last day
        {{3600 - q, 967 - H + (3 * H) / 4}, {3600, 967}, D, S},
        {{3600, 967}, {3600 + q, 967 - q}, D, S},
        {{-60, 967}, {4620, 967}, D, S},   // volume base line
        {{3660, 967}, {3660, 3400}, D, S}, // right axis
    };
    for (std::size_t i = 0; i < expected_end.size(); ++i) {
        // The two axes and 60 volume bars come first, so the marks start at index 62.
        const Segment& seen = all[62 + i];
        EXPECT_EQ(seen.from, expected_end[i].from) << i;
        EXPECT_EQ(seen.to, expected_end[i].to) << i;
        EXPECT_EQ(seen.color, expected_end[i].color) << i;
        EXPECT_EQ(seen.line_type, expected_end[i].line_type) << i;
    }

    const auto lines = polylines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].color, CLR_BLACK);
    ASSERT_EQ(lines[0].points.size(), 60u);
    EXPECT_EQ(lines[0].points[0], (POINTL{60, 2200}));
    EXPECT_EQ(lines[0].points[10], (POINTL{660, 3050}));
    EXPECT_EQ(lines[0].points[59], (POINTL{3600, 2700}));
    EXPECT_EQ(lines[1].color, CLR_RED);
    ASSERT_EQ(lines[1].points.size(), 39u); // 60 - 21 averages
    // Average i belongs to day i + 21 counting from zero, so the first one is drawn at the 22nd
    // day and the last at the 60th.
    EXPECT_EQ(lines[1].points[0].x, 60 * 22);
    // The constant 100.0 makes the product a double before it is truncated, which matters for
    // averages just below a whole cent.
    EXPECT_EQ(lines[1].points[0].y, static_cast<LONG>(std::trunc(t.average[0] * 100.0)));
    EXPECT_EQ(lines[1].points[38].x, 3600); // ends at the last day

    // The label of 25.375 is rounded to $25.38 while its height is truncated to 2537. Dates start
    // half a day, 30 units, to the right of their line, level with its lower end.
    struct {
        const char* text;
        POINTL at;
    } labels[] = {{"$30.50 ", {3720, 3050}},       {"$20.25 ", {3720, 2025}},
                  {"$25.38 ", {3720, 2537}},       {"01/03/1994", {90, 967 - H}},
                  {"03/28/1994", {3630, 967 - H}}, {"IBM (21 day moving avg)", {60, 3400 - H}}};
    auto seen = texts();
    ASSERT_EQ(seen.size(), std::size(labels) + 4);
    for (Primitive& p : seen)
        EXPECT_EQ(p.color, CLR_DEFAULT);
    expect_volume_labels(3, {{"30000", 1100}, {"60000", 1233}, {"90000", 1367}, {"120000", 1500}},
                         3720);
    // The four volume labels sit at indices 3 to 6, between the prices and the dates, and are
    // checked on their own just above. Without them the remaining texts line up with the table.
    seen.erase(seen.begin() + 3, seen.begin() + 7);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].text, labels[i].text);
        EXPECT_EQ(seen[i].points[0], labels[i].at) << labels[i].text;
    }
}

std::string read_fixture(const char* name) {
    return testkit::read_file(std::string(QUOTARA_TEST_DATA) + "/quotes/" + name);
}

// IBM.QTS: 30 days from 50 to 57.5 (first 50, highest 57.5 on 01/30, last 57.375), volumes
// 1000000 to 1029000. hi 58, lo 49, R 900, dx 90, top 6025, bottom 4675, vtop 4600, B 400,
// vbase 4200, xr 2790, xl 2880, xend 3555.
TEST_F(ClosingChart, SampleTrackLoadedAsTheMainWindowLoadsIt) {
    testkit::WorkingFolder folder;
    folder.write("IBM.QTS", read_fixture("IBM.QTS"));
    // XDayAvg takes no period argument, so the period must be set before it is called. It also
    // needs the day count and closes that ReadPData fills in.
    period = 21;
    ASSERT_EQ(ReadPData(HWND_DESKTOP, &lNumOfLines, &pafLast, &pafChangeBid, &pafOpenAsked, &pafLow,
                        &pafHigh, &palVolumn, &fMaxLast, &fMinLast, &fMaxChangeBid, &fMaxOpenAsked,
                        &fMinLow, &fMaxHigh, &lMaxVolumn, "IBM", szFirstDate, szFirstTime,
                        szLastDate, szLastTime, &pachDayDate),
              1);
    ASSERT_EQ(XDayAvg(HWND_DESKTOP, lNumOfLines, pafLast, &pafXDayAvg), 1);
    // This test fills the track through the loader instead of load(), so the symbol shown in the
    // title has to be set by hand.
    std::snprintf(szSymbolShow, CB_SYMBOL, "IBM");
    const BOOL drawn = draw(Stocks);
    float* const blocks[] = {pafLast, pafXDayAvg};
    LONG* const volumes = palVolumn;
    ASSERT_EQ(drawn, 1);
    const LONG H = default_face_height(400);

    const auto all = segments();
    ASSERT_EQ(all.size(), 2u + 30u + 10u + 6u + 2u);
    EXPECT_EQ(all[0].from, (POINTL{-90, 4675}));
    EXPECT_EQ(all[0].to, (POINTL{3555, 4675}));
    EXPECT_EQ(all[1].to, (POINTL{0, 6025}));
    // The largest volume reaches trunc(1029000 x (1200 / 3087000)) + 4200.
    const float scale = 1200.0f / 3087000.0f;
    // The exact product is 400, so float rounding of the scale alone could make truncation give
    // 399. The expected value repeats the calculation in floats instead of fixing a number.
    EXPECT_EQ(all[31].to, (POINTL{2700, static_cast<LONG>(1029000.0f * scale) + 4200}));
    EXPECT_EQ(all.back().from, (POINTL{2790, 4200}));
    EXPECT_EQ(all.back().to, (POINTL{2790, 6025}));

    const auto lines = polylines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points.front(), (POINTL{90, 5000}));
    EXPECT_EQ(lines[0].points[1], (POINTL{180, 5037})); // 50.375
    EXPECT_EQ(lines[0].points.back(), (POINTL{2700, 5737}));
    ASSERT_EQ(lines[1].points.size(), 9u);
    EXPECT_EQ(lines[1].points.front().x, 90 * 22);

    const std::vector<std::pair<std::string, POINTL>> labels = {
        {"$57.50 ", {2880, 5750}},        {"$50.00 ", {2880, 5000}},
        {"$53.75 ", {2880, 5375}},        {"01/03/1994", {135, 4200 - H}},
        {"02/01/1994", {2745, 4200 - H}}, {"IBM (21 day moving avg)", {90, 6025 - H}}};
    // Scales the full volume before taking the quarters, again in floats and truncated before the
    // base line is added. For k = 4 it gives the top of the largest bar.
    auto mark = [&](float k) { return 4200 + static_cast<LONG>(1029000.0f * scale * k / 4.0f); };
    expect_volume_labels(
        3, {{"257250", mark(1)}, {"514500", mark(2)}, {"771750", mark(3)}, {"1029000", mark(4)}},
        2880);
    auto seen = texts();
    ASSERT_EQ(seen.size(), labels.size() + 4);
    seen.erase(seen.begin() + 3, seen.begin() + 7);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].text, labels[i].first);
        EXPECT_EQ(seen[i].points[0], labels[i].second) << labels[i].first;
    }
    for (float* block : blocks)
        DosFreeMem(block);
    DosFreeMem(volumes);
    DosFreeMem(pachDayDate);
    // The pointer outlives this test, so it must not keep the address of the freed block.
    pachDayDate = nullptr;
}

// Highest, lowest and middle are all 7.5, yet three labels are still expected, one on top of
// another. The bounds 8 and 6 keep the day width at 60, and the labels stand at (10 + 2) x 60.
TEST_F(ClosingChart, FlatPricesPutTheThreeMarksOnOneHeight) {
    Track t = make_track(std::vector<Day>(10, Day{7.5f, 8.0f, 7.0f, 100}), 3);
    load(t);
    ASSERT_EQ(draw(Stocks), 1);
    const auto seen = texts();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i].text, "$7.50 ");
        EXPECT_EQ(seen[i].points[0], (POINTL{12 * 60, 750})); // dx 600 / 10
    }
    const auto lines = polylines();
    for (const POINTL& p : lines[0].points)
        EXPECT_EQ(p.y, 750);
}

TEST_F(ClosingChart, PricesBelowOneReachBelowZero) {
    // The closes run from 0.50 to 0.86, so both extremes truncate to zero dollars.
    Track t = make_track(rising_days(10, 0.5f, 0.04f), 3);
    load(t);
    ASSERT_EQ(draw(Stocks), 1);
    // hi 1, lo -1, R 200, dx 60: the price axis at -150, the axes up to 150.
    EXPECT_EQ(segments()[0].from, (POINTL{-60, -150}));
    EXPECT_EQ(segments()[1].to, (POINTL{0, 150}));
}

TEST_F(ClosingChart, APriceJustBelowAWholeCentIsDrawnOneUnitLowerThanItsLabel) {
    std::vector<Day> days(10, Day{0.2f, 0.3f, 0.1f, 100});
    days[4].last = 0.29f;
    Track t = make_track(days, 3);
    load(t);
    ASSERT_EQ(draw(Stocks), 1);
    // The 0.29 close is the highest, so it gives the first label. The label is rounded to the
    // cent, while the mark and the line's fifth point share the truncated height.
    EXPECT_EQ(texts()[0].text, "$0.29 ");
    EXPECT_EQ(texts()[0].points[0].y, 28);
    EXPECT_EQ(polylines()[0].points[4].y, 28);
}

TEST_F(ClosingChart, VolumeMarksOfALargestVolumeOfTen) {
    std::vector<Day> days = rising_days(10, 5.0f, 0.1f);
    for (Day& d : days)
        d.volume = 3;
    days[6].volume = 10;
    Track t = make_track(days, 3);
    load(t);
    ASSERT_EQ(draw(Stocks), 1);
    CHARTGEOMETRY cg;
    // The heights come from the layout functions because this test is about the label texts: 10 x
    // k / 4 truncates to 2, 5, 7 and 10.
    ASSERT_EQ(CalcChartGeometry(10, t.max_last, t.min_last, 10, &cg), 1);
    expect_volume_labels(3,
                         {{"2", VolumeMarkY(&cg, 1)},
                          {"5", VolumeMarkY(&cg, 2)},
                          {"7", VolumeMarkY(&cg, 3)},
                          {"10", VolumeMarkY(&cg, 4)}},
                         cg.xLabel);
}

// The part of a face's ascender that its em square takes, the same at every size.
double em_of_ascender(const char* face) {
    const SIZEL page{0, 0};
    const HPS hps = GpiCreatePS(0, 0, &page, PU_PELS | GPIT_MICRO | GPIA_NOASSOC);
    FATTRS fat{};
    fat.usRecordLength = sizeof fat;
    std::strcpy(fat.szFacename, face);
    fat.fsFontUse = FATTR_FONTUSE_OUTLINE;
    GpiCreateLogFont(hps, nullptr, 1, &fat);
    GpiSetCharSet(hps, 1);
    // The box is in 16.16 fixed point. A large box keeps the rounding of the metrics to whole
    // units negligible in the ratio.
    const SIZEF box{10000 << 16, 10000 << 16};
    GpiSetCharBox(hps, &box);
    FONTMETRICS fm{};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    GpiDestroyPS(hps);
    // For example, an ascender of 9000 with an internal leading of 1500 gives 7500 / 9000, about
    // 0.83. The metrics were copied into fm, so they remain valid after the presentation space is
    // destroyed.
    return static_cast<double>(fm.lMaxAscender - fm.lInternalLeading) / fm.lMaxAscender;
}

// The volume labels in a chart font of 10, 14 and 24 points: never overlapping one another,
// the top one never reaching the price axis, and in the chart font's own box where that fits
// (at 10 points they are as high as the price labels).
TEST_F(ClosingChart, VolumeLabelsNeverOverlapInAnyFontSize) {
    for (const int points : {10, 14, 24}) {
        SCOPED_TRACE(points);
        // Each pass must start from an empty recording, or the texts of the earlier sizes would be
        // counted and indexed too.
        m_recording->clear();
        std::strcpy(m_inputs.fAttrs.szFacename, "DejaVu Sans");
        m_inputs.fAttrs.usRecordLength = sizeof m_inputs.fAttrs;
        m_inputs.fAttrs.fsFontUse = FATTR_FONTUSE_OUTLINE;
        // The point size is passed in 16.16 fixed point, and the character box is written to
        // sizef, so this has to run before the chart is drawn.
        ConvertVectorFontSize(points << 16, &m_inputs.fAttrs, &m_inputs.sizef);
        Track t = worked_example();
        load(t);
        ASSERT_EQ(draw(Stocks), 1);
        CHARTGEOMETRY cg;
        ASSERT_EQ(CalcChartGeometry(60, t.max_last, t.min_last, t.max_volume, &cg), 1);
        const auto seen = texts();
        ASSERT_EQ(seen.size(), 10u);
        // Indices 3 to 6 are the volume labels from the bottom up, so each is compared with the
        // one below it. Their marks are only about 133 units apart.
        for (std::size_t i = 4; i < 7; ++i)
            EXPECT_GE(seen[i].text_box.yBottom, seen[i - 1].text_box.yTop) << seen[i].text;
        // The em square's top, where the digits end, lies the font's internal leading below
        // the box's top.
        const LONG top_ascent = seen[6].text_box.yTop - seen[6].points[0].y;
        // The top label stands on 1500 and the price axis is at 1600, so its digits may rise at
        // most 100 units. The font's empty leading may reach above the axis.
        EXPECT_LE(seen[6].points[0].y + std::lround(top_ascent * em_of_ascender("DejaVu Sans")),
                  cg.lBottom);
        const LONG price_height = seen[0].text_box.yTop - seen[0].text_box.yBottom;
        const LONG volume_height = seen[3].text_box.yTop - seen[3].text_box.yBottom;
        if (points == 10)
            EXPECT_EQ(volume_height, price_height);
        else
            EXPECT_LT(volume_height, price_height);
        // A height of zero would satisfy the overlap and the smaller-than checks without any
        // readable label.
        EXPECT_GT(volume_height, 0);
        // The date and the title below keep the chart font's own box.
        EXPECT_EQ(seen[7].text_box.yTop - seen[7].text_box.yBottom, price_height);
    }
}

TEST_F(ClosingChart, TitleIsCutTo79Characters) {
    Track t = make_track(rising_days(10, 5.0f, 0.1f), 3);
    t.symbol = std::string(70, 'S');
    load(t);
    ASSERT_EQ(draw(Stocks), 1);
    const std::string title = texts().back().text;
    // The full title would have 70 + 19 = 89 characters. The cut leaves the symbol whole and keeps
    // the first nine of the suffix, ending in "(3 day m".
    EXPECT_EQ(title, (std::string(70, 'S') + " (3 day moving avg)").substr(0, 79));
}

} // namespace
