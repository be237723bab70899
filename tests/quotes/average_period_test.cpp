// The moving average remembers the length it was computed with, so that its readers size it
// by that and not by a period the user has chosen since.
#include "file_bytes.h"
#include "quote_lines.h"
#include "quote_test_support.h"
#include "track_load_symbol.h"

namespace {

class AveragePeriod : public quote_test::QuoteTest {
  protected:
    ~AveragePeriod() override { lXDayAvgPeriod = 0; }
    float m_prices[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
};

TEST_F(AveragePeriod, IsTheOneTheAverageWasComputedWith) {
    period = 3;
    ASSERT_EQ(XDayAvg(HWND_DESKTOP, 12, m_prices, &pafXDayAvg), 1);
    EXPECT_EQ(lXDayAvgPeriod, 3);
    EXPECT_FLOAT_EQ(pafXDayAvg[8], 10.0f); // days 8 to 10: the last of 12 - 3 elements

    period = 21; // a menu choice after the load changes only the next load
    EXPECT_EQ(lXDayAvgPeriod, 3);
}

TEST_F(AveragePeriod, StaysWhenAnAverageCannotBeComputed) {
    period = 5;
    ASSERT_EQ(XDayAvg(HWND_DESKTOP, 12, m_prices, &pafXDayAvg), 1);
    period = 10; // 12 days are fewer than 10 + 5
    EXPECT_EQ(XDayAvg(HWND_DESKTOP, 12, m_prices, &pafXDayAvg), 0);
    EXPECT_EQ(box_texts().size(), 1u);
    EXPECT_EQ(lXDayAvgPeriod, 5);
}

TEST_F(AveragePeriod, GoesWithTheAverageWhenATrackIsReleasedAndStaysWhenALoadFails) {
    m_folder.write("IBM.QTS", testkit::read_file(quote_test::fixture_path("IBM.QTS")));
    period = 5;
    ASSERT_EQ(LoadTrack(HWND_DESKTOP, "IBM"), 1);
    EXPECT_EQ(lXDayAvgPeriod, 5);
    const float* const average = pafXDayAvg;
    period = 30; // 30 days are too few: the track and its 5-day average stay as they were
    EXPECT_EQ(LoadTrack(HWND_DESKTOP, "IBM"), 0);
    EXPECT_EQ(pafXDayAvg, average);
    EXPECT_EQ(lXDayAvgPeriod, 5);

    period = 5;
    ASSERT_EQ(LoadTrack(HWND_DESKTOP, "IBM"), 1);
    ReleaseTrack();
    EXPECT_EQ(lXDayAvgPeriod, 0);
}

} // namespace
