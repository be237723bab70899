// The schedule across restarts and without a hand on it, in the running program on the virtual
// clock: entries added in the Set Download dialog are in the profile and armed again after a
// restart; a daily and a Monday-to-Friday entry run over a weekend and come back at their time
// of day; entries missed while the program was not running are caught up once a minute after
// the start, or dropped and named when too old; Delete download removes the chosen entry.
#include "clock.h"
#include "dialogs.h"
#include "dl_schedule.h"
#include "dl_schedule_store.h"
#include "dl_sequence.h"
#include "dl_time.h"
#include "download_run.h"
#include "draw_inputs.h"
#include "profiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using quotara_test::DownloadSequence;
using testkit::DialogHands;

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

class ScheduleKept : public DownloadSequence {
  protected:
    void SetUp() override {
        DownloadSequence::SetUp();
        m_folder.write("keys.txt", "\x04"); // the probe ends at once
    }
    void with_dialog(USHORT id, testkit::ScriptedUser::DialogScript script) {
        const std::size_t seen = m_user.dialogs().size();
        m_user.on_next_dialog(std::move(script));
        WinPostMsg(Parm.hwndFrame, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, 0));
        ASSERT_TRUE(testkit::pump_until([&] { return m_user.dialogs().size() > seen; }));
        settle();
    }
    // The Set Download dialog as the user fills it in.
    void add_in_dialog(const char* hour, const char* minute, const char* day, USHORT repeat,
                       const char* cmd) {
        with_dialog(IDM_ADDDL, [&](DialogHands& hands) {
            hands.type(IDC_DLHOUR, hour);
            hands.type(IDC_DLMINUTE, minute);
            hands.type(IDC_DLDAY, day);
            hands.type(IDC_DLMONTH, "03");
            hands.type(IDC_DLYEAR, "1994");
            hands.type(IDC_DLKEYFILE, "keys.txt");
            hands.type(IDC_DLCOMMAND, cmd);
            hands.click(repeat);
            hands.click(DID_OK);
        });
    }
    // The program ends and starts again in the same folder, the clock standing ms later.
    void restart(std::int64_t ms = 0) {
        EndProgram();
        advance(ms);
        m_user.clear();
        start_with(QUOTARA_SESSION_PROBE);
    }
    LONGLONG now() const { return static_cast<LONGLONG>(platform::clock::calendar_now()); }
    // The armed entry starts when its moment has passed (unless it has started already); its
    // download runs to its end.
    void run_armed_download() {
        if (DLPhase() == DLPHASE_IDLE) {
            ASSERT_TRUE(DLIsArmed());
            if (now() <= lDownloadTime)
                advance((lDownloadTime + 1 - now()) * 1000);
            else
                next_arm_check();
        }
        ASSERT_TRUE(wait_phase(DLPHASE_STARTING));
        ASSERT_NO_FATAL_FAILURE(run_session_to_its_end());
        advance(ENDCHECK_MS);
        ASSERT_TRUE(testkit::pump_until([&] { return DLPhase() == DLPHASE_IDLE; }, 20000));
        settle();
    }
    std::string runs() const {
        return m_folder.exists("runs.txt") ? m_folder.read("runs.txt") : "";
    }
    static LONGLONG moment(int hour, int minute, int day) {
        LONGLONG lTime = 0;
        EXPECT_TRUE(MakeDLMoment(hour, minute, day, 3, 1994, &lTime));
        return lTime;
    }
    std::vector<std::string> stored_keys() {
        HINI hini = PrfOpenProfile(Parm.hab, "quotara.ini");
        std::vector<std::string> keys;
        char list[512] = {};
        ULONG cb = sizeof list;
        if (PrfQueryProfileData(hini, "Quotara Schedule", nullptr, list, &cb))
            for (const char* key = list; *key; key += std::strlen(key) + 1)
                keys.emplace_back(key);
        PrfCloseProfile(hini);
        return keys;
    }
};

TEST_F(ScheduleKept, EntriesAddedInTheDialogAreArmedAgainAfterARestart) {
    start_with(QUOTARA_SESSION_PROBE);
    add_in_dialog("16", "35", "15", IDC_DLDAILY, "echo daily >> runs.txt");
    add_in_dialog("17", "00", "15", IDC_DLONCE, "");
    ASSERT_EQ(usNumOfDLSchedule, 2);
    EXPECT_EQ(stored_keys(), (std::vector<std::string>{"1", "2"}));
    const DLSCHEDULE first = setDL[0], second = setDL[1];
    EXPECT_EQ(first.uchRepeat, DLREPEAT_DAILY);
    EXPECT_FALSE(DLIsArmed()); // nothing armed until the user says so, in this run

    restart();
    ASSERT_EQ(usNumOfDLSchedule, 2);
    EXPECT_EQ(setDL[0].lTime, first.lTime);
    EXPECT_EQ(setDL[0].uchRepeat, DLREPEAT_DAILY);
    EXPECT_STREQ(setDL[0].szCmd, "echo daily >> runs.txt");
    EXPECT_STREQ(setDL[0].szPath, QUOTARA_SESSION_PROBE);
    EXPECT_EQ(setDL[1].lTime, second.lTime);
    EXPECT_EQ(setDL[1].uchRepeat, DLREPEAT_ONCE);
    // Armed without asking, the first entry's moment on the clock face, and no box.
    ASSERT_TRUE(testkit::pump_until([&] { return DLIsArmed(); }));
    EXPECT_EQ(lDownloadTime, first.lTime);
    EXPECT_TRUE(m_user.texts().empty());

    // The listing names the rule.
    DRAWINPUTS di{};
    CopyDrawInputs(&Parm, &di);
    ASSERT_EQ(di.dlListing.usCount, 2);
    EXPECT_EQ(di.dlListing.aEntry[0].uchRepeat, DLREPEAT_DAILY);
}

TEST_F(ScheduleKept, DailyAndWeekdayEntriesRunOverAWeekendWithoutAHand) {
    advance(3 * kDayMs); // Friday 18 March 1994, 15:00
    start_with(QUOTARA_SESSION_PROBE);
    add_in_dialog("16", "35", "18", IDC_DLDAILY, "echo daily >> runs.txt");
    add_in_dialog("17", "00", "18", IDC_DLWEEKDAYS, "echo weekdays >> runs.txt");
    command(IDM_STARTAUTODL);
    ASSERT_TRUE(testkit::pump_until([] { return DLIsArmed(); }));

    const struct {
        LONGLONG ran;
        const char* runs;
    } expected[] = {
        {moment(16, 35, 18), "daily\n"},
        {moment(17, 0, 18), "daily\nweekdays\n"},
        {moment(16, 35, 19), "daily\nweekdays\ndaily\n"},
        {moment(16, 35, 20), "daily\nweekdays\ndaily\ndaily\n"},
    };
    for (const auto& run : expected) {
        ASSERT_EQ(lDownloadTime, run.ran);
        run_armed_download();
        EXPECT_EQ(runs(), run.runs);
        EXPECT_EQ(usNumOfDLSchedule, 2);
    }
    // Monday: both again, at their time of day, and the profile holds just those two.
    ASSERT_EQ(usNumOfDLSchedule, 2);
    EXPECT_EQ(setDL[0].lTime, moment(16, 35, 21));
    EXPECT_EQ(setDL[1].lTime, moment(17, 0, 21));
    EXPECT_EQ(lDownloadTime, moment(16, 35, 21));
    restart();
    ASSERT_EQ(usNumOfDLSchedule, 2);
    EXPECT_EQ(setDL[0].lTime, moment(16, 35, 21));
    EXPECT_EQ(setDL[1].lTime, moment(17, 0, 21));
    EXPECT_EQ(setDL[1].uchRepeat, DLREPEAT_WEEKDAYS);
}

TEST_F(ScheduleKept, MissedEntriesAreCaughtUpOnceAMinuteAfterTheStartOrDropped) {
    start_with(QUOTARA_SESSION_PROBE);                                      // Tuesday 15:00
    add_in_dialog("15", "20", "12", IDC_DLDAILY, "echo daily >> runs.txt"); // since Saturday
    add_in_dialog("15", "10", "15", IDC_DLONCE, "echo old >> runs.txt");
    add_in_dialog("20", "00", "15", IDC_DLONCE, "echo recent >> runs.txt");
    ASSERT_EQ(usNumOfDLSchedule, 3);

    // Not running until Wednesday 04:00: 15:10 is 12 h 50 min late, 20:00 is 8 h late.
    testing::internal::CaptureStderr();
    restart(13 * 60 * 60 * 1000);
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_EQ(m_user.boxes().size(), 1u);
    EXPECT_EQ(m_user.boxes()[0].text,
              "These scheduled downloads were missed by more than 12 hours and were dropped:\n"
              "Tue Mar 15 15:10:00 1994  keys.txt");
    EXPECT_NE(errors.find("missed by more than 12 hours: Tue Mar 15 15:10:00 1994"),
              std::string::npos)
        << errors;
    // The daily entry keeps only its latest missed moment.
    ASSERT_EQ(usNumOfDLSchedule, 2);
    EXPECT_EQ(setDL[0].lTime, moment(15, 20, 15));
    EXPECT_EQ(setDL[1].lTime, moment(20, 0, 15));
    EXPECT_EQ(stored_keys().size(), 2u);

    // A minute after the start, not before.
    ASSERT_TRUE(testkit::pump_until([] { return DLIsArmed(); }));
    for (int second = 1; second < CATCHUP_DELAY_S; second++)
        next_arm_check();
    EXPECT_EQ(DLPhase(), DLPHASE_IDLE);
    next_arm_check();
    ASSERT_TRUE(wait_phase(DLPHASE_STARTING));
    run_armed_download();
    EXPECT_EQ(runs(), "daily\n");
    run_armed_download();
    EXPECT_EQ(runs(), "daily\nrecent\n");
    // Once: the daily entry waits for Wednesday 15:20.
    ASSERT_EQ(usNumOfDLSchedule, 1);
    EXPECT_EQ(setDL[0].lTime, moment(15, 20, 16));
    EXPECT_EQ(lDownloadTime, moment(15, 20, 16));
}

TEST_F(ScheduleKept, ABadEntryIsDroppedWithOneLineAndNamedInOneBox) {
    start_with(QUOTARA_SESSION_PROBE);
    add_in_dialog("16", "35", "15", IDC_DLONCE, "");
    // Entries changed by hand: a date that does not exist, a rule nobody knows, and a second
    // entry at a moment that is taken.
    HINI hini = PrfOpenProfile(Parm.hab, "quotara.ini");
    PrfWriteProfileString(hini, "Quotara Schedule", "7",
                          "02/30/1994 16:35\tOnce\t16:35\tkeys.txt\t/bin/true\t");
    PrfWriteProfileString(hini, "Quotara Schedule", "8",
                          "03/16/1994 16:35\tWeekly\t16:35\tkeys.txt\t/bin/true\t");
    PrfWriteProfileString(hini, "Quotara Schedule", "9",
                          "03/15/1994 16:35\tOnce\t16:35\tother.txt\t/bin/true\t");
    PrfCloseProfile(hini);

    testing::internal::CaptureStderr();
    restart();
    const std::string errors = testing::internal::GetCapturedStderr();
    for (const char* line : {"[Quotara Schedule] 7 dropped: ERROR_TS_DATETIME",
                             "[Quotara Schedule] 8 dropped: no repeat rule",
                             "[Quotara Schedule] 9 dropped: Error: Duplicate schedule"})
        EXPECT_NE(errors.find(line), std::string::npos) << errors;
    ASSERT_EQ(m_user.boxes().size(), 1u);
    EXPECT_EQ(m_user.boxes()[0].text,
              "These scheduled downloads could not be read and were dropped:\n"
              "7: 02/30/1994 16:35 Once 16:35 keys.txt /bin/true \n"
              "8: 03/16/1994 16:35 Weekly 16:35 keys.txt /bin/true \n"
              "9: 03/15/1994 16:35 Once 16:35 other.txt /bin/true ");
    // The good entry stays and is armed; the profile keeps only it.
    ASSERT_EQ(usNumOfDLSchedule, 1);
    EXPECT_EQ(setDL[0].lTime, moment(16, 35, 15));
    EXPECT_TRUE(DLIsArmed());
    EXPECT_EQ(stored_keys(), (std::vector<std::string>{"1"}));
}

TEST_F(ScheduleKept, DeleteDownloadRemovesExactlyTheChosenEntry) {
    start_with(QUOTARA_SESSION_PROBE);
    // With no entry there is nothing to choose from.
    const std::size_t dialogs_before = m_user.dialogs().size();
    command(IDM_DELETEDL);
    ASSERT_TRUE(testkit::pump_until([&] { return !m_user.texts().empty(); }));
    EXPECT_EQ(m_user.boxes()[0].text, "None on the record!");
    EXPECT_EQ(m_user.dialogs().size(), dialogs_before);

    add_in_dialog("16", "35", "15", IDC_DLONCE, "");
    add_in_dialog("16", "40", "15", IDC_DLDAILY, "");
    add_in_dialog("16", "45", "15", IDC_DLONCE, "");
    command(IDM_STARTAUTODL);
    command(IDM_VIEWDL);
    ASSERT_TRUE(testkit::pump_until([] { return DLIsArmed() && ulShowChart == PICTURE_SCHEDULE; }));

    // Cancel changes nothing.
    with_dialog(IDM_DELETEDL, [](DialogHands& hands) {
        hands.choose_item(IDC_DELDLBOX, "Tue Mar 15 16:35:00 1994  keys.txt");
        hands.click(DID_CANCEL);
    });
    EXPECT_EQ(usNumOfDLSchedule, 3);

    testkit::SeenDialog seen;
    with_dialog(IDM_DELETEDL, [&](DialogHands& hands) {
        seen = hands.see();
        hands.choose_item(IDC_DELDLBOX, "Tue Mar 15 16:35:00 1994  keys.txt");
        hands.press_key(testkit::Key::Down); // the next row, from the keyboard
        hands.press_enter(DID_OK);
    });
    EXPECT_EQ(seen.title, "Delete Download");
    const testkit::SeenControl* box = seen.control(IDC_DELDLBOX);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->items,
              (std::vector<std::string>{"Tue Mar 15 16:35:00 1994  keys.txt",
                                        "Tue Mar 15 16:40:00 1994  keys.txt (Every day)",
                                        "Tue Mar 15 16:45:00 1994  keys.txt"}));
    ASSERT_NE(seen.control(DID_OK), nullptr);
    ASSERT_NE(seen.control(DID_CANCEL), nullptr);
    ASSERT_NE(seen.control(IDC_HELPBUTTON), nullptr);
    EXPECT_TRUE(seen.control(IDC_HELPBUTTON)->is_help);

    ASSERT_EQ(usNumOfDLSchedule, 2);
    EXPECT_EQ(setDL[0].lTime, moment(16, 35, 15));
    EXPECT_EQ(setDL[1].lTime, moment(16, 45, 15));
    EXPECT_EQ(stored_keys().size(), 2u);
    DRAWINPUTS di{};
    CopyDrawInputs(&Parm, &di);
    EXPECT_EQ(di.dlListing.usCount, 2);

    // Removing the armed entry arms the next.
    with_dialog(IDM_DELETEDL, [](DialogHands& hands) {
        hands.choose_item(IDC_DELDLBOX, "Tue Mar 15 16:35:00 1994  keys.txt");
        hands.click(DID_OK);
    });
    ASSERT_EQ(usNumOfDLSchedule, 1);
    EXPECT_EQ(lDownloadTime, moment(16, 45, 15));
    EXPECT_TRUE(DLIsArmed());
}

} // namespace
