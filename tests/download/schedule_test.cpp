// The schedule's logic: the typed date and time as moments (ranges, leap years, the spring
// gap of daylight saving, moments past 2038), the insertion order, duplicates, the table's
// limit and removal of the entry that ran, and the copy the listing draws from; the repeat
// rules' next and latest missed moments, and an entry's text in the profile and back.
#include "dl_schedule.h"
#include "dl_schedule_store.h"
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
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may no longer be valid once the environment changes.
        if (const char* old = std::getenv("TZ")) {
            m_had_old = true;
            m_old = old;
        }
        setenv("TZ", zone, 1);
        // The C library keeps its own copy of the zone rules, so a changed TZ is loaded here
        // before any local time is converted.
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
    // Tells an unset TZ from an empty one. The two mean different zones, so the destructor must
    // remove the variable in the first case and write it back in the second.
    bool m_had_old = false;
    std::string m_old;
};

// Fills in only the texts, as if they had been typed. The moment and the numeric fields stay zero
// until SetDLMoment works them out, so tests call that before adding the entry. The day comes
// before the month.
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

// The table setDL and its count are globals that outlive a test, so they are cleared on both sides
// of each one; otherwise entries left by one test would count as duplicates or fill the table in
// the next.
class Schedule : public ::testing::Test {
  protected:
    void SetUp() override { ClearDLSchedule(&m_parm); }
    void TearDown() override { ClearDLSchedule(&m_parm); }
    PARM m_parm{}; // no semaphores: no other thread here
    // As a member it is built before SetUp and destroyed after TearDown, so the whole test body,
    // its case tables included, runs in this zone.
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
        // Turning the moment back into local time shows that it and the numeric fields agree, and
        // that no date was quietly moved to a neighbouring one. tm counts months from 0 and years
        // from 1900, hence the two additions.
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
    // 0x7FFFFFFF is the last second a signed 32-bit time can hold, so this moment needs the wider
    // type.
    EXPECT_GT(dl.lTime, LONGLONG{0x7FFFFFFF});
    char text[32];
    // The text has 24 characters; the expected 25 includes the terminator.
    EXPECT_EQ(DLTimeText(dl.lTime, text, sizeof text), 25);
    EXPECT_STREQ(text, "Thu Jan 19 07:15:00 2040");
}

TEST_F(Schedule, EntriesGoInTimeOrderAndDuplicatesAreRefused) {
    DLSCHEDULE late = Entry("16", "35", "01", "01", "1994", "late.txt");
    DLSCHEDULE early = Entry("09", "00", "01", "01", "1994", "early.txt");
    DLSCHEDULE middle = Entry("12", "00", "01", "01", "1994", "middle.txt");
    // Shares only its moment with early, not its key file: the moment alone makes a duplicate.
    // That is also why RemoveDLSchedule can find an entry by its moment.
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
    // The moment has already left the table, so a second removal finds nothing, returns false and
    // must leave the other two entries in place.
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
    // The drive letter and backslashes are translated only in the copy made for drawing.
    EXPECT_EQ(std::string(di.dlListing.aEntry[0].szKeyFile),
              (home.path() / "prodigy/keytxt.txt").string());
    EXPECT_STREQ(setDL[0].szKeyFile, "c:\\prodigy\\keytxt.txt"); // kept as typed
}

TEST_F(Schedule, TheTableHoldsSixtyFourEntries) {
    for (int i = 0; i < MAXDLSCHEDULE; i++) {
        // Each entry needs a moment of its own or it would be refused as a duplicate. The minute
        // runs from 0 to 59 and then the day moves on: entry 59 is 10:59 on 1 February, entry 60
        // is 10:00 on 2 February.
        DLSCHEDULE dl = Entry("10", std::to_string(i % 60).c_str(),
                              std::to_string(1 + i / 60).c_str(), "02", "1994");
        ASSERT_TRUE(SetDLMoment(&dl));
        ASSERT_EQ(AddDLSchedule(&m_parm, &dl), DLADD_ADDED) << i;
    }
    // Later than every entry in the table, so its place would be after the last one. Comparing the
    // last slot before and after shows that the refusal overwrote nothing there.
    DLSCHEDULE one_more = Entry("23", "00", "28", "02", "1994");
    ASSERT_TRUE(SetDLMoment(&one_more));
    const DLSCHEDULE last_before = setDL[MAXDLSCHEDULE - 1];
    EXPECT_EQ(AddDLSchedule(&m_parm, &one_more), DLADD_FULL);
    EXPECT_EQ(usNumOfDLSchedule, MAXDLSCHEDULE);
    EXPECT_EQ(std::memcmp(&setDL[MAXDLSCHEDULE - 1], &last_before, sizeof last_before), 0);
}

TEST_F(Schedule, SortOrdersByMomentAndLeavesATableWithDuplicatesAlone) {
    // Small made-up moments are enough here, since the order depends on lTime alone; sorted, they
    // read 100, 200, 300, 400.
    DLSCHEDULE table[4] = {};
    const LONGLONG moments[] = {400, 100, 300, 200};
    for (int i = 0; i < 4; i++)
        table[i].lTime = moments[i];
    ASSERT_TRUE(SortDLSchedule(4, table));
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(table[i].lTime, 100 * (i + 1));

    // Two entries share moment 300, so the sort must refuse. The first two would change places in
    // a sorted table, so finding 300 before 100 shows that nothing was moved.
    DLSCHEDULE with_twin[3] = {};
    with_twin[0].lTime = 300;
    with_twin[1].lTime = 100;
    with_twin[2].lTime = 300;
    EXPECT_FALSE(SortDLSchedule(3, with_twin));
    EXPECT_EQ(with_twin[0].lTime, 300);
    EXPECT_EQ(with_twin[1].lTime, 100);
}

// The moment of a local date and time as the dialog would make it.
LONGLONG Moment(int hour, int minute, int day, int month, int year) {
    // An ASSERT cannot be used in a function that returns a value, so a date that does not exist
    // is reported and the test goes on with whatever moment holds, 0 if it was not written.
    LONGLONG moment = 0;
    EXPECT_TRUE(MakeDLMoment(hour, minute, day, month, year, &moment));
    return moment;
}

TEST_F(Schedule, ARepeatingEntryComesBackAtItsTimeOfDayOnTheDaysItsRuleAllows) {
    // Friday 11 March 1994 16:35 ran; the week goes on to Monday 14, Sunday 13 March 2024 has
    // no 02:30 (the clocks go forward at 02:00), so that day's run is at 03:00.
    struct {
        const char* what;
        UCHAR rule;
        // The rule's own time of day, given apart from the moment of the last run. After a run
        // moved to 03:00 by the spring gap, this is what brings the next one back to 02:30.
        int hour, minute;
        // The next moment must be strictly later than after: a run at 16:35 on the 11th leads to
        // the 12th, while 09:00 on the 15th still leads to 16:35 that same day.
        LONGLONG after, next;
    } cases[] = {
        {"daily after Friday's run", DLREPEAT_DAILY, 16, 35, Moment(16, 35, 11, 3, 1994),
         Moment(16, 35, 12, 3, 1994)},
        {"weekdays skip the weekend", DLREPEAT_WEEKDAYS, 16, 35, Moment(16, 35, 11, 3, 1994),
         Moment(16, 35, 14, 3, 1994)},
        {"weekdays from a Saturday", DLREPEAT_WEEKDAYS, 16, 35, Moment(9, 0, 12, 3, 1994),
         Moment(16, 35, 14, 3, 1994)},
        {"later the same day", DLREPEAT_DAILY, 16, 35, Moment(9, 0, 15, 3, 1994),
         Moment(16, 35, 15, 3, 1994)},
        {"over the year's end", DLREPEAT_DAILY, 0, 0, Moment(0, 0, 31, 12, 1999),
         Moment(0, 0, 1, 1, 2000)},
        {"the spring gap moves it to its first minute", DLREPEAT_DAILY, 2, 30,
         Moment(2, 30, 9, 3, 2024), Moment(3, 0, 10, 3, 2024)},
        {"and the day after it is back at 02:30", DLREPEAT_DAILY, 2, 30, Moment(3, 0, 10, 3, 2024),
         Moment(2, 30, 11, 3, 2024)},
        {"the autumn's repeated hour keeps a day's length", DLREPEAT_DAILY, 12, 0,
         Moment(12, 0, 2, 11, 2024), Moment(12, 0, 3, 11, 2024)},
    };
    // Days are calendar days, not blocks of 86400 seconds. Noon on 2 November 2024 to noon on the
    // 3rd is 25 hours, so adding 24 hours would give 11:00.
    for (const auto& c : cases) {
        LONGLONG next = 0;
        ASSERT_TRUE(NextDLMoment(c.hour, c.minute, c.rule, c.after, &next)) << c.what;
        EXPECT_EQ(next, c.next) << c.what;
    }
    // An entry that runs once has no next moment. The 7 shows that the output is left alone when
    // the call returns false.
    LONGLONG untouched = 7;
    EXPECT_FALSE(NextDLMoment(16, 35, DLREPEAT_ONCE, Moment(16, 35, 11, 3, 1994), &untouched));
    EXPECT_EQ(untouched, 7);
    // The clock moves on by 24 and a half hours from 02:30 to 03:00 the next day, but one of those
    // hours was skipped, which leaves 23 and a half.
    EXPECT_EQ(Moment(3, 0, 10, 3, 2024) - Moment(2, 30, 9, 3, 2024), 23 * 3600 + 30 * 60);
}

TEST_F(Schedule, AMissedRepeatingEntryKeepsOnlyItsLatestMissedMoment) {
    const LONGLONG first = Moment(16, 35, 9, 3, 1994); // a Wednesday
    const LONGLONG monday_morning = Moment(9, 0, 14, 3, 1994);
    // At 09:00 on Monday that day's 16:35 is still to come. The daily rule therefore last fell due
    // on Sunday the 13th, and the weekday rule goes back past the weekend to Friday the 11th.
    EXPECT_EQ(LatestDLMoment(16, 35, DLREPEAT_DAILY, first, monday_morning),
              Moment(16, 35, 13, 3, 1994));
    EXPECT_EQ(LatestDLMoment(16, 35, DLREPEAT_WEEKDAYS, first, monday_morning),
              Moment(16, 35, 11, 3, 1994));
    // Nothing later than the entry's own moment has passed: that one.
    EXPECT_EQ(LatestDLMoment(16, 35, DLREPEAT_DAILY, first, Moment(17, 0, 9, 3, 1994)), first);
}

TEST_F(Schedule, AnEntryGoesToTheProfileAsTextAndComesBackTheSame) {
    // The key file holds a tab and the command both a tab and a backslash. Tabs separate the
    // fields in the profile and a backslash starts an escape, so both must be escaped to come back
    // unchanged.
    DLSCHEDULE dl = Entry("7", "5", "4", "3", "1994", "c:\\prodigy\\keys\tone.txt");
    std::strcpy(dl.szPath, "/opt/prodigy");
    std::strcpy(dl.szCmd, "mv a\tb; echo \\done");
    dl.uchRepeat = DLREPEAT_WEEKDAYS;
    ASSERT_TRUE(SetDLMoment(&dl));
    dl.uchRuleHour = 7;
    dl.uchRuleMinute = 5;
    const std::string text = DLEntryText(&dl);
    // The first 44 characters end just after the first escaped backslash. They show the month
    // before the day, and the typed 7 and 5 padded to 07:05.
    EXPECT_EQ(text.substr(0, 44), "03/04/1994 07:05\tMonday to Friday\t07:05\tc:\\\\");

    DLSCHEDULE back{};
    PCSZ why = nullptr;
    ASSERT_TRUE(DLEntryFromText(text, &back, &why)) << why;
    EXPECT_EQ(back.lTime, dl.lTime);
    EXPECT_EQ(back.uchRepeat, DLREPEAT_WEEKDAYS);
    EXPECT_EQ(back.uchRuleHour, 7);
    EXPECT_STREQ(back.szKeyFile, dl.szKeyFile);
    EXPECT_STREQ(back.szPath, dl.szPath);
    EXPECT_STREQ(back.szCmd, dl.szCmd);
}

TEST_F(Schedule, AnEntryTextIsCheckedAsTheDialogChecksAnEntry) {
    // Ends in a tab, so a date and time put before it makes six fields, the last an empty command.
    // Rows built this way fail on their date or time and not on the field count.
    const std::string tail = "\tOnce\t16:35\tkeys.txt\t/opt/prodigy\t";
    struct {
        // An unknown escape such as \q gets the same answer as a wrong number of fields. The date
        // must have exactly two digits for month and day, so 001/01/1994 is refused for its form
        // before anyone asks whether the day exists.
        std::string text;
        const char* why;
    } cases[] = {
        {"", "not six fields"},
        {"01/01/1994 16:35\tOnce\t16:35\tkeys.txt", "not six fields"},
        {"01/01/1994 16:35" + tail + "cmd\textra", "not six fields"},
        {"01/01/1994 16:35" + tail + "bad \\q escape", "not six fields"},
        {"1994-01-01 16:35" + tail, "no date and time"},
        {"001/01/1994 16:35" + tail, "no date and time"},
        {"01/01/1994 16:3x" + tail, "no date and time"},
        {"02/29/1993 16:35" + tail, "ERROR_TS_DATETIME: the date and time do not exist"},
        {"01/01/1994 24:00" + tail, "ERROR_TS_DATETIME: the date and time do not exist"},
        {"03/10/2024 02:30" + tail, "ERROR_TS_DATETIME: the date and time do not exist"},
        {"01/01/1994 16:35\tWeekly\t16:35\tk\tp\tc", "no repeat rule"},
        {"01/01/1994 16:35\tOnce\t25:00\tk\tp\tc", "no time of day for its rule"},
        {"01/01/1994 16:35\tOnce\t16:35\t" + std::string(128, 'k') + "\tp\tc", "a field too long"},
    };
    for (const auto& c : cases) {
        DLSCHEDULE dl{};
        // Starts as null for each row, so a refusal that gives no reason fails the comparison
        // below and cannot pass on the text of the row before.
        PCSZ why = nullptr;
        EXPECT_FALSE(DLEntryFromText(c.text, &dl, &why)) << c.text;
        EXPECT_STREQ(why, c.why) << c.text;
    }
}

TEST_F(Schedule, TheListingNamesARepeatingEntrysRule) {
    char text[200];
    DLListingKeyText("keys.txt", DLREPEAT_ONCE, text, sizeof text);
    EXPECT_STREQ(text, "keys.txt");
    DLListingKeyText("keys.txt", DLREPEAT_DAILY, text, sizeof text);
    EXPECT_STREQ(text, "keys.txt (Every day)");
    // The row is the 24-character time, two spaces and the key file with its rule in brackets; an
    // entry that runs once gets no brackets.
    DLListingRowText(Moment(16, 35, 11, 3, 1994), "keys.txt", DLREPEAT_WEEKDAYS, text, sizeof text);
    EXPECT_STREQ(text, "Fri Mar 11 16:35:00 1994  keys.txt (Monday to Friday)");
}

} // namespace
