// Loading a track into the series arrays and the moving average: day counts, extremes, the
// short-file and bad-count cases, and the averages of the documented examples.
#include "quote_test_support.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

using quote_lines::record_line;
using quote_test::QuoteTest;
using quote_test::read_track;

// A track file is a count line followed by one record per day; the tests build such files and
// check the global series that loading fills. read_track() loads the arrays, dates and extremes,
// while LoadTrack() also computes the moving average and sets the symbol shown. A load that fails
// must leave the globals of the previous track as they were, so several tests load a good track
// first and compare pointers afterwards. ReleaseTrack() empties that state.
std::string day_record(int day, float last, float change = 0.0f, long volume = 100) {
    char date[32];
    std::snprintf(date, sizeof date, "01/%02d/1994", day);
    // High and low are kept one above and one below the last price, so the expected extremes
    // follow from the last prices alone.
    return record_line(date, "16:00", last, change, last, last + 1, last - 1, volume);
}

// The count line is separate from the number of records, so a file can promise more or fewer days
// than it holds. Each day's last price is its day number, which makes the average of a run of days
// its middle day. Days above 31 would give dates that do not exist.
std::string track(int days, int count_line) {
    std::string out = std::to_string(count_line) + "\n";
    for (int day = 1; day <= days; ++day)
        out += day_record(day, static_cast<float>(day));
    return out;
}

class LoadTest : public QuoteTest {};

TEST_F(LoadTest, LoadsEveryArrayAndTheExtremes) {
    m_folder.write("IBM.QTS", "3\n" + day_record(3, 52.375f, -0.25f, 1234500) +
                                  day_record(4, 50.0f, -1.5f, 99) +
                                  day_record(5, 55.5f, -0.125f, 2000000));
    ASSERT_EQ(read_track("IBM"), 1);
    EXPECT_EQ(lNumOfLines, 3);
    // The price arrays lie one after another in steps of the day count: with 3 days the changes
    // start at element 3 and the lows at 12, which is 4 * 3. Code that fills or frees them has to
    // treat them as one block.
    EXPECT_EQ(pafChangeBid, pafLast + 3);
    EXPECT_EQ(pafLow, pafLast + 12);
    EXPECT_FLOAT_EQ(pafLast[0], 52.375f);
    EXPECT_EQ(palVolumn[0], 1234500);
    EXPECT_EQ(lMaxVolumn, 2000000);
    EXPECT_FLOAT_EQ(fMaxLast, 55.5f);
    EXPECT_FLOAT_EQ(fMinLast, 50.0f);
    // 55.5 + 1, and below it 50 - 1, from the high and low that day_record() derives.
    EXPECT_FLOAT_EQ(fMaxHigh, 56.5f);
    EXPECT_FLOAT_EQ(fMinLow, 49.0f);
    // All changes negative: the greatest is the one closest to zero.
    EXPECT_FLOAT_EQ(fMaxChangeBid, -0.125f);
    EXPECT_STREQ(szFirstDate, "01/03/1994");
    EXPECT_STREQ(szLastDate, "01/05/1994");
    EXPECT_STREQ(szLastTime, "16:00");
    ASSERT_NE(pachDayDate, nullptr);
    // Dates sit in places of CB_DAYDATE bytes, so the date of day i starts at i * CB_DAYDATE and
    // each place holds its own terminating zero.
    EXPECT_STREQ(pachDayDate + 0 * CB_DAYDATE, "01/03/1994");
    EXPECT_STREQ(pachDayDate + 1 * CB_DAYDATE, "01/04/1994");
    EXPECT_STREQ(pachDayDate + 2 * CB_DAYDATE, "01/05/1994");
}

TEST_F(LoadTest, ADateTooLongForItsPlaceIsCutAndTheNextDayStaysItsOwn) {
    // The first date is cut to its 10 leading characters. Uncut, it would run on into the second
    // place, which the last check would show.
    m_folder.write("IBM.QTS", "2\n01/03/1994 and more,16:00,1,1,1,1,1,1\n" + day_record(4, 2));
    ASSERT_EQ(read_track("IBM"), 1);
    EXPECT_STREQ(pachDayDate, "01/03/1994");
    EXPECT_STREQ(pachDayDate + CB_DAYDATE, "01/04/1994");
}

TEST_F(LoadTest, VolumeWithFractionIsCutTowardZero) {
    m_folder.write("IBM.QTS", "1\n01/03/1994,16:00,1,1,1,1,1,1234500.9\n");
    ASSERT_EQ(read_track("IBM"), 1);
    EXPECT_EQ(palVolumn[0], 1234500);
}

TEST_F(LoadTest, ShortFileLoadsTheRecordsItHolds) {
    // Ten records promised, six present: the day count becomes 6, the number read, and the last
    // date is that of the sixth record.
    m_folder.write("IBM.QTS", track(6, 10));
    ASSERT_EQ(read_track("IBM"), 1);
    EXPECT_EQ(lNumOfLines, 6);
    EXPECT_FLOAT_EQ(pafLast[5], 6.0f);
    EXPECT_STREQ(szLastDate, "01/06/1994");
}

TEST_F(LoadTest, LinesAfterTheCountAreNotRead) {
    // The garbage line has too few fields for a record and would fail the load if it were read;
    // the count of 4 ends the reading before it, and before days 5 and 6.
    m_folder.write("IBM.QTS", track(6, 4) + "garbage\n");
    ASSERT_EQ(read_track("IBM"), 1);
    EXPECT_EQ(lNumOfLines, 4);
    EXPECT_FLOAT_EQ(fMaxLast, 4.0f);
}

struct BadTrackCase {
    const char* name;
    std::string content;
    const char* text;
    const char* caption;
};

class BadTrack : public LoadTest, public ::testing::WithParamInterface<BadTrackCase> {};

TEST_P(BadTrack, FailsAndChangesNothing) {
    m_folder.write("OLD.QTS", track(3, 3));
    ASSERT_EQ(read_track("OLD"), 1);
    // The addresses are kept, not the values, so the test also notices a load that frees the old
    // arrays and builds equal ones.
    float* const old_last = pafLast;
    char* const old_dates = pachDayDate;
    m_folder.write("IBM.QTS", GetParam().content);
    // Drops any message box recorded so far, so that the single box expected below belongs to the
    // failed load.
    m_user.clear();
    testing::internal::CaptureStdout();
    EXPECT_EQ(read_track("IBM"), 0);
    // Ends the capture and discards the output; what this test checks is the message box.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(pafLast, old_last);
    EXPECT_EQ(pachDayDate, old_dates);
    EXPECT_EQ(lNumOfLines, 3);
    EXPECT_STREQ(szFirstDate, "01/01/1994");
    EXPECT_STREQ(szLastDate, "01/03/1994");
    const auto seen = boxes();
    // An assertion and not an expectation, because seen[0] would be read out of bounds if no box
    // had appeared.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, GetParam().text);
    EXPECT_EQ(seen[0].caption, GetParam().caption);
    EXPECT_EQ(seen[0].icon(), MB_ERROR);
}

INSTANTIATE_TEST_SUITE_P(
    Quotes, BadTrack,
    ::testing::Values(
        BadTrackCase{"empty_file", "", "ReadPData: No record count in IBM.QTS, line 1.",
                     "Track file error"},
        BadTrackCase{"count_zero", "0\n" + day_record(1, 1),
                     "ReadPData: No record count in IBM.QTS, line 1.", "Track file error"},
        BadTrackCase{"no_number", "x\n" + day_record(1, 1),
                     "ReadPData: No record count in IBM.QTS, line 1.", "Track file error"},
        BadTrackCase{"seven_fields", "2\n" + day_record(1, 1) + "01/02/1994,16:00,1,1,1,1,1\n",
                     "ReadPData: A record of IBM.QTS has fewer than 8 fields, line 3.",
                     "Track file error"},
        BadTrackCase{"a_line_longer_than_any_record",
                     "3\n" + day_record(1, 1) + std::string(1 << 20, 'x') + "\n" + day_record(2, 1),
                     "ReadPData: A line of IBM.QTS is longer than any record, line 3.",
                     "Track file error"},
        BadTrackCase{"count_without_records", "1\n", "ReadPData: No record in IBM.QTS, line 2.",
                     "Track file error"},
        BadTrackCase{"count_beyond_32_bits", "4000000000\n" + day_record(1, 1), "No enough memory!",
                     "Error allocate memory"},
        BadTrackCase{"count_beyond_the_file", "1000000\n" + day_record(1, 1), "No enough memory!",
                     "Error allocate memory"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadTest, ZeroByteInARecordFailsTheLoad) {
    // The zero byte is joined on as a one-character string, since a literal holding it would be
    // cut there when converted.
    m_folder.write("IBM.QTS", "2\n" + day_record(1, 1) + "01/02/1994,16:00,1045" +
                                  std::string(1, '\0') + "300,1,1,1,1,5\n");
    EXPECT_EQ(read_track("IBM"), 0);
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_EQ(box_texts()[0], "ReadPData: A record of IBM.QTS holds a zero byte, line 3.");
    // No track was loaded before in this test, so a failed load leaves the pointer null.
    EXPECT_EQ(pafLast, nullptr);
}

TEST_F(LoadTest, TwentySixDaysGiveFiveAveragesOfPeriod21) {
    // 26 is the smallest number of days that period 21 accepts, 21 + 5, and gives 26 - 21 = 5
    // averages. The first covers days 1 to 21 with mean 11, the fifth days 5 to 25 with mean 15.
    m_folder.write("IBM.QTS", track(26, 26));
    ASSERT_EQ(LoadTrack(HWND_DESKTOP, "IBM"), 1);
    EXPECT_STREQ(szSymbolShow, "IBM");
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(pafXDayAvg[i], static_cast<float>(i + 11)) << i;
    EXPECT_TRUE(box_texts().empty());
}

TEST_F(LoadTest, TwentyFiveDaysAreTooFewForPeriod21) {
    m_folder.write("IBM.QTS", track(25, 25));
    ASSERT_EQ(read_track("IBM"), 1);
    // XDayAvg gets the address of the pointer and could replace it; on failure it must still point
    // to what it did before.
    float* const before = pafXDayAvg;
    EXPECT_EQ(XDayAvg(HWND_DESKTOP, lNumOfLines, pafLast, &pafXDayAvg), 0);
    EXPECT_EQ(pafXDayAvg, before);
    const auto seen = boxes();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "You need moving_avg + 5 more days data to see the chart, or select "
                            "a shorter moving average.");
    EXPECT_EQ(seen[0].caption, "X Day Average");
}

TEST_F(LoadTest, PeriodThreeOverEightDays) {
    // Again the smallest number that works, 3 + 5 = 8. The first average is that of days 1 to 3,
    // which is 2, and the fifth that of days 5 to 7, which is 6.
    m_folder.write("IBM.QTS", track(8, 8));
    period = 3;
    ASSERT_EQ(LoadTrack(HWND_DESKTOP, "IBM"), 1);
    const float expected[] = {2, 3, 4, 5, 6};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(pafXDayAvg[i], expected[i]) << i;
}

TEST_F(LoadTest, AverageOfTheFixtureTrack) {
    std::filesystem::copy_file(quote_test::fixture_path("IBM.QTS"), m_folder.path() / "IBM.QTS");
    ASSERT_EQ(LoadTrack(HWND_DESKTOP, "IBM"), 1);
    EXPECT_EQ(lNumOfLines, 30);
    // The first average is worked out again from the loaded prices, so the test does not depend on
    // the figures in the fixture.
    float sum = 0.0f;
    for (int day = 0; day < 21; ++day)
        sum += pafLast[day];
    EXPECT_FLOAT_EQ(pafXDayAvg[0], sum / 21.0f);
}

// A track too short for its average gives way to the one before, kept whole: everything that
// draws or reads the series goes on with one track.
TEST_F(LoadTest, AFailedAverageKeepsTheTrackBeforeWhole) {
    m_folder.write("OLD.QTS", track(30, 30));
    ASSERT_EQ(LoadTrack(HWND_DESKTOP, "OLD"), 1);
    const float* const average = pafXDayAvg;
    // Copied into a string because szLastDate is a buffer that a load overwrites; a kept pointer
    // would only compare the buffer with itself.
    const std::string last_date = szLastDate;
    // The 25 days load as records but fall one short of the 26 that the average needs, so the
    // failure comes after the new track has been read.
    m_folder.write("IBM.QTS", track(25, 25));
    EXPECT_EQ(LoadTrack(HWND_DESKTOP, "IBM"), 0);
    EXPECT_EQ(lNumOfLines, 30);
    EXPECT_STREQ(pachDayDate + 29 * CB_DAYDATE, "01/30/1994");
    EXPECT_EQ(szLastDate, last_date);
    EXPECT_STREQ(szSymbolShow, "OLD");
    EXPECT_EQ(pafXDayAvg, average);
    EXPECT_EQ(lXDayAvgPeriod, DEFAULT_PERIOD);
    // After the failed load the old track must still be releasable: the pointers become null, the
    // day count 0, and the first date and the symbol empty.
    ReleaseTrack();
    EXPECT_EQ(pafLast, nullptr);
    EXPECT_EQ(pachDayDate, nullptr);
    EXPECT_EQ(lNumOfLines, 0);
    EXPECT_STREQ(szFirstDate, "");
    EXPECT_STREQ(szSymbolShow, "");
}

} // namespace
