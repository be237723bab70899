// The schedule's logic: the typed date and time as moments (ranges, leap years, the spring
// gap of daylight saving, moments past 2038), the insertion order, duplicates, the table's
// limit and removal of the entry that ran, and the copy the listing draws from.
#include "dl_schedule.h"
#include "dl_time.h"
#include "draw_inputs.h"

#include "working_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// Local time of the tests: a zone with daylight saving, so the spring gap exists.
class LocalZone {
  public:
    explicit LocalZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            m_had_old = true;
            m_old = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~LocalZone() {
        if (m_had_old)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    bool m_had_old = false;
    std::string m_old;
};

DLSCHEDULE Entry(const char* hour, const char* minute, const char* day, const char* month,
                 const char* year, const char* key_file = "keys.txt") {
    DLSCHEDULE dl{};
    std::strcpy(dl.szHour, hour);
    std::strcpy(dl.szMinute, minute);
    std::strcpy(dl.szDay, day);
    std::strcpy(dl.szMonth, month);
    std::strcpy(dl.szYear, year);
    std::strcpy(dl.szKeyFile, key_file);
    return dl;
}

class Schedule : public ::testing::Test {
  protected:
    void SetUp() override { ClearDLSchedule(&m_parm); }
    void TearDown() override { ClearDLSchedule(&m_parm); }
    PARM m_parm{}; // no semaphores: no other thread here
    LocalZone m_zone{"America/New_York"};
};

TEST_F(Schedule, TypedDatesAndTimesAreMomentsOnlyWhenTheyExist) {
    struct {
        const char *hour, *minute, *day, *month, *year;
        bool valid;
    } cases[] = {
        {"16", "35", "01", "01", "1993", true},  {"00", "00", "31", "12", "1999", true},
        {"23", "59", "28", "02", "1993", true},  {"09", "00", "29", "02", "1993", false},
        {"09", "00", "29", "02", "1996", true},  {"09", "00", "29", "02", "2000", true},
        {"09", "00", "29", "02", "1900", false}, {"09", "00", "29", "02", "2100", false},
        {"24", "00", "01", "01", "1994", false}, {"12", "60", "01", "01", "1994", false},
        {"12", "00", "01", "13", "1994", false}, {"12", "00", "00", "01", "1994", false},
        {"12", "00", "31", "04", "1994", false}, {"12", "00", "01", "01", "1979", false},
        {"12", "00", "01", "01", "2040", true},  {"-1", "00", "01", "01", "1994", false},
        {"300", "0", "1", "1", "1994", false},   // 300 wraps to 44 in its 8-bit field
        {"ab", "00", "01", "01", "1994", true},  // atoi reads no digits as hour 0
        {"02", "30", "10", "03", "2024", false}, // skipped when the clocks go forward
        {"01", "30", "03", "11", "2024", true},  // repeated when they go back: it exists
    };
    for (const auto& c : cases) {
        DLSCHEDULE dl = Entry(c.hour, c.minute, c.day, c.month, c.year);
        EXPECT_EQ(SetDLMoment(&dl) != 0, c.valid)
            << c.hour << ":" << c.minute << " " << c.day << "/" << c.month << "/" << c.year;
        if (!c.valid)
            continue;
        std::tm tm{};
        ASSERT_TRUE(LocalTimeOf(dl.lTime, &tm));
        EXPECT_EQ(tm.tm_hour, dl.uchHour);
        EXPECT_EQ(tm.tm_min, dl.uchMinute);
        EXPECT_EQ(tm.tm_mday, dl.uchDay);
        EXPECT_EQ(tm.tm_mon + 1, dl.uchMonth);
        EXPECT_EQ(tm.tm_year + 1900, dl.usYear);
        EXPECT_EQ(tm.tm_sec, 0);
    }
}

TEST_F(Schedule, MomentsPast2038KeepTheirText) {
    DLSCHEDULE dl = Entry("07", "15", "19", "01", "2040");
    ASSERT_TRUE(SetDLMoment(&dl));
    EXPECT_GT(dl.lTime, LONGLONG{0x7FFFFFFF});
    char text[32];
    EXPECT_EQ(DLTimeText(dl.lTime, text, sizeof text), 25);
    EXPECT_STREQ(text, "Thu Jan 19 07:15:00 2040");
}

TEST_F(Schedule, EntriesGoInTimeOrderAndDuplicatesAreRefused) {
    DLSCHEDULE late = Entry("16", "35", "01", "01", "1994", "late.txt");
    DLSCHEDULE early = Entry("09", "00", "01", "01", "1994", "early.txt");
    DLSCHEDULE middle = Entry("12", "00", "01", "01", "1994", "middle.txt");
    DLSCHEDULE again = Entry("09", "00", "01", "01", "1994", "other keys.txt");
    for (DLSCHEDULE* dl : {&late, &early, &middle, &again})
        ASSERT_TRUE(SetDLMoment(dl));
    EXPECT_EQ(AddDLSchedule(&m_parm, &late), DLADD_ADDED);
    EXPECT_EQ(AddDLSchedule(&m_parm, &early), DLADD_ADDED);
    EXPECT_EQ(AddDLSchedule(&m_parm, &middle), DLADD_ADDED);
    EXPECT_EQ(AddDLSchedule(&m_parm, &again), DLADD_DUPLICATE);
    ASSERT_EQ(usNumOfDLSchedule, 3);
    EXPECT_STREQ(setDL[0].szKeyFile, "early.txt");
    EXPECT_STREQ(setDL[1].szKeyFile, "middle.txt");
    EXPECT_STREQ(setDL[2].szKeyFile, "late.txt");

    // The entry that ran leaves, wherever it stands now.
    EXPECT_TRUE(RemoveDLSchedule(&m_parm, middle.lTime));
    EXPECT_FALSE(RemoveDLSchedule(&m_parm, middle.lTime));
    ASSERT_EQ(usNumOfDLSchedule, 2);
    EXPECT_STREQ(setDL[0].szKeyFile, "early.txt");
    EXPECT_STREQ(setDL[1].szKeyFile, "late.txt");

    // What the listing draws follows every change.
    DRAWINPUTS di{};
    CopyDrawInputs(&m_parm, &di);
    ASSERT_EQ(di.dlListing.usCount, 2);
    EXPECT_EQ(di.dlListing.aEntry[0].lTime, early.lTime);
    EXPECT_STREQ(di.dlListing.aEntry[1].szKeyFile, "late.txt");
}

TEST_F(Schedule, TheListingShowsKeyFilesInTheirLinuxForm) {
    const testkit::WorkingFolder home; // "c:" is the home folder
    DLSCHEDULE dl = Entry("16", "35", "01", "01", "1994", "c:\\prodigy\\keytxt.txt");
    ASSERT_TRUE(SetDLMoment(&dl));
    ASSERT_EQ(AddDLSchedule(&m_parm, &dl), DLADD_ADDED);
    DRAWINPUTS di{};
    CopyDrawInputs(&m_parm, &di);
    EXPECT_EQ(std::string(di.dlListing.aEntry[0].szKeyFile),
              (home.path() / "prodigy/keytxt.txt").string());
    EXPECT_STREQ(setDL[0].szKeyFile, "c:\\prodigy\\keytxt.txt"); // kept as typed
}

TEST_F(Schedule, TheTableHoldsSixtyFourEntries) {
    for (int i = 0; i < MAXDLSCHEDULE; i++) {
        DLSCHEDULE dl = Entry("10", std::to_string(i % 60).c_str(),
                              std::to_string(1 + i / 60).c_str(), "02", "1994");
        ASSERT_TRUE(SetDLMoment(&dl));
        ASSERT_EQ(AddDLSchedule(&m_parm, &dl), DLADD_ADDED) << i;
    }
    DLSCHEDULE one_more = Entry("23", "00", "28", "02", "1994");
    ASSERT_TRUE(SetDLMoment(&one_more));
    const DLSCHEDULE last_before = setDL[MAXDLSCHEDULE - 1];
    EXPECT_EQ(AddDLSchedule(&m_parm, &one_more), DLADD_FULL);
    EXPECT_EQ(usNumOfDLSchedule, MAXDLSCHEDULE);
    EXPECT_EQ(std::memcmp(&setDL[MAXDLSCHEDULE - 1], &last_before, sizeof last_before), 0);
}

TEST_F(Schedule, SortOrdersByMomentAndLeavesATableWithDuplicatesAlone) {
    DLSCHEDULE table[4] = {};
    const LONGLONG moments[] = {400, 100, 300, 200};
    for (int i = 0; i < 4; i++)
        table[i].lTime = moments[i];
    ASSERT_TRUE(SortDLSchedule(4, table));
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(table[i].lTime, 100 * (i + 1));

    DLSCHEDULE with_twin[3] = {};
    with_twin[0].lTime = 300;
    with_twin[1].lTime = 100;
    with_twin[2].lTime = 300;
    EXPECT_FALSE(SortDLSchedule(3, with_twin));
    EXPECT_EQ(with_twin[0].lTime, 300);
    EXPECT_EQ(with_twin[1].lTime, 100);
}

} // namespace
