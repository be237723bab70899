// The download sequence's fixture: the whole program on the virtual clock with the session
// tests' recording probe as the Prodigy program, the fastest hardware delay, and helpers that
// add schedule entries, pass the three delays, type the pasted keys and read what the probe
// recorded.
#pragma once

#include "dl_schedule.h"
#include "dl_sequence.h"
#include "dl_time.h"
#include "dossession.h"
#include "hardware_speed.h"
#include "main_window.h"
#include "pmwin.h"
#include "res_ids.h"
#include "running_program.h"
#include "session_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace quotara_test {

inline constexpr ULONG kDelayMs = 5000; // the fastest hardware setting
inline constexpr int kPasteIntervalMs = 5;

class DownloadSequence : public RunningProgram {
  protected:
    DownloadSequence() : RunningProgram(15, 0, 0) {}

    void SetUp() override {
        m_record = (m_folder.path() / "typed.txt").string();
        setenv("SESSION_PROBE_RECORD", m_record.c_str(), 1);
    }
    void TearDown() override {
        RunningProgram::TearDown();
        unsetenv("SESSION_PROBE_RECORD");
    }

    void start_with(const std::string& program, const std::string& key_file = "keys.txt") {
        ASSERT_TRUE(start(Options{true, 0, {"-P" + program, "-K" + key_file}}));
        ASSERT_TRUE(wait_for_picture());
        testkit::set_desktop_clipboard_text("the user's clipboard");
        command(IDM_HW486);
        ASSERT_TRUE(testkit::pump_until([] { return ulHardwareDelay == kDelayMs; }));
    }
    void command(USHORT id) {
        WinPostMsg(Parm.hwndFrame, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_OTHER, 0));
    }

    // An entry as the Set Download dialog makes it.
    LONGLONG add_entry(int hour, int minute, const char* key_file, const char* cmd,
                       const std::string& program = QUOTARA_SESSION_PROBE) {
        DLSCHEDULE dl{};
        std::snprintf(dl.szHour, sizeof dl.szHour, "%d", hour);
        std::snprintf(dl.szMinute, sizeof dl.szMinute, "%d", minute);
        std::strcpy(dl.szDay, "15");
        std::strcpy(dl.szMonth, "3");
        std::strcpy(dl.szYear, "1994");
        std::strcpy(dl.szKeyFile, key_file);
        std::strcpy(dl.szCmd, cmd);
        std::snprintf(dl.szPath, sizeof dl.szPath, "%s", program.c_str());
        EXPECT_TRUE(SetDLMoment(&dl));
        EXPECT_EQ(AddDLSchedule(&Parm, &dl), DLADD_ADDED);
        DLScheduleChanged(Parm.hwndClient);
        return dl.lTime;
    }

    // One check of the armed moment a second later.
    void next_arm_check() {
        const USHORT before = DLArmChecks();
        m_clock.advance_ms(1000);
        ASSERT_TRUE(testkit::pump_until([&] { return DLArmChecks() != before; }));
    }
    void advance(std::int64_t ms) { m_clock.advance_ms(ms); }
    void wait_probe_ready() {
        if (const HWND session = DosQuerySessionWindow(DLSessionId())) {
            ASSERT_TRUE(testkit::pump_until(
                [&] { return testkit::session_row_text(session, 4) == "         XY"; }));
        }
    }
    // The start delay, the session timer and the load delay, each a timer of its own. The
    // virtual delays pass at once: the probe is first given the time to set up its terminal,
    // as the real delays give Prodigy.
    void pass_three_delays(bool is_probe = true) {
        if (is_probe)
            wait_probe_ready();
        advance(kDelayMs);
        settle();
        advance(kDelayMs);
        ASSERT_TRUE(wait_phase(DLPHASE_LOADING));
        advance(kDelayMs);
        ASSERT_TRUE(wait_phase(DLPHASE_PLAYING));
    }
    // A session from its start to its end: the three delays pass, the probe is typed the key
    // file's Ctrl+D, which ends it, and its window closes.
    void run_session_to_its_end() {
        pass_three_delays();
        ASSERT_TRUE(wait_typed("\x04"));
        ASSERT_TRUE(testkit::pump_until([&] { return !session_window_open(); }));
    }
    bool wait_phase(DLPHASE phase) {
        return testkit::pump_until([&] { return DLPhase() == phase; });
    }
    std::string typed() const {
        return m_folder.exists("typed.txt") ? m_folder.read("typed.txt") : "";
    }
    // Types the pasted keys, one per interval, until the probe has recorded what is expected.
    bool wait_typed(const std::string& prefix) {
        for (int i = 0; i < 200 && typed().rfind(prefix, 0) != 0; i++) {
            advance(kPasteIntervalMs);
            testkit::pump_until([&] { return typed().size() > prefix.size(); }, 50);
        }
        return typed().rfind(prefix, 0) == 0;
    }
    bool session_window_open() const { return DosQuerySessionWindow(DLSessionId()) != 0; }
    std::vector<std::string> box_texts() const { return m_user.texts(); }

    std::string m_record;
};

} // namespace quotara_test
