// The download sequence in the running program, on the virtual clock: arming entry 0, the
// strict moment test, the three delays before the paste, the paste into the started session
// only (from the private clipboard item), the end when the session window is gone, the
// follow-up command with its exit status, removal of the entry that ran and the next arming;
// one download at a time; the test key file's life; a session that cannot start; transcripts
// and the session time limit. The session's program is the session tests' recording probe.
#include "demo_key_file.h"
#include "dl_options.h"
#include "dl_transcript.h"
#include "download_run.h"
#include "draw_inputs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

using quotara_test::DownloadSequence;
using quotara_test::kDelayMs;

TEST_F(DownloadSequence, ScheduledEntryRunsPastesEndsRunsItsCommandAndGoes) {
    start_with(QUOTARA_SESSION_PROBE);
    m_folder.write("keys.txt", "abc\r\nde\x04");
    const LONGLONG moment = add_entry(15, 1, "keys.txt", "echo \"$PWD\" > followup.txt; exit 3");
    command(IDM_STARTAUTODL);
    ASSERT_TRUE(testkit::pump_until([&] { return DLIsArmed() && lDownloadTime == moment; }));

    // The moment test is strict: at 15:01:00 nothing starts, at 15:01:01 the session does.
    for (int second = 1; second <= 60; second++)
        next_arm_check();
    EXPECT_EQ(DLPhase(), DLPHASE_IDLE);
    next_arm_check();
    ASSERT_TRUE(wait_phase(DLPHASE_STARTING));
    ASSERT_TRUE(testkit::pump_until([&] { return session_window_open(); }));
    const HWND session = DosQuerySessionWindow(DLSessionId());
    char title[64] = {};
    WinQueryWindowText(session, sizeof title, title);
    EXPECT_STREQ(title, "Download Session");

    wait_probe_ready();
    // The user works in the main window meanwhile: the keys still go to the session.
    WinFocusChange(HWND_DESKTOP, Parm.hwndClient, 0);
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), Parm.hwndClient);

    // Two delays (the start delay, then the session timer), then the third before the paste;
    // the main window serves its messages all along.
    advance(kDelayMs);
    settle();
    EXPECT_EQ(DLPhase(), DLPHASE_STARTING);
    advance(kDelayMs);
    ASSERT_TRUE(wait_phase(DLPHASE_LOADING));
    advance(kDelayMs - 1);
    settle();
    EXPECT_EQ(typed(), "");
    advance(1);
    ASSERT_TRUE(wait_phase(DLPHASE_PLAYING));
    // The script went to the session only, through the private item: the desktop's clipboard
    // never saw it, and nothing is left on the layer's.
    EXPECT_FALSE(testkit::clipboard_holds_text(nullptr));
    EXPECT_EQ(testkit::desktop_clipboard_text(), "the user's clipboard");
    ASSERT_TRUE(wait_typed("abc\n\rde\x04")) << typed();
    ASSERT_TRUE(testkit::pump_until([&] { return !session_window_open(); }));

    // The end test every 10 seconds from the session timer on sees the window gone.
    testing::internal::CaptureStderr();
    advance(ENDCHECK_MS);
    ASSERT_TRUE(testkit::pump_until([&] { return DLPhase() == DLPHASE_IDLE; }, 20000));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Follow-up command exit status = 3"), std::string::npos) << errors;
    EXPECT_EQ(m_folder.read("followup.txt"), m_folder.path().string() + "\n");
    EXPECT_EQ(usNumOfDLSchedule, 0);
    ASSERT_TRUE(testkit::pump_until([&] {
        return !box_texts().empty() &&
               box_texts().back() == "Downloading completed successfully...";
    }));
    EXPECT_EQ(lDownloadTime, 0);
    EXPECT_FALSE(DLIsArmed());
    EXPECT_EQ(ulShowChart, PICTURE_CLOCK);
}

TEST_F(DownloadSequence, ArmedMomentFollowsEntryZeroAndTheEntryThatRanIsRemoved) {
    start_with(QUOTARA_SESSION_PROBE);
    m_folder.write("keys.txt", "\x04");
    const LONGLONG later = add_entry(16, 0, "late.txt", "");
    command(IDM_STARTAUTODL);
    ASSERT_TRUE(testkit::pump_until([&] { return lDownloadTime == later; }));
    const LONGLONG sooner = add_entry(15, 0, "keys.txt", "");
    EXPECT_EQ(lDownloadTime, sooner);
    EXPECT_STREQ(szKeyFileName, "keys.txt");

    next_arm_check();
    ASSERT_TRUE(wait_phase(DLPHASE_STARTING));
    // An entry added while the download runs becomes entry 0; the one that runs still leaves.
    const LONGLONG added = add_entry(15, 30, "middle.txt", "");
    ASSERT_NO_FATAL_FAILURE(run_session_to_its_end());
    advance(ENDCHECK_MS);
    ASSERT_TRUE(testkit::pump_until([&] { return lDownloadTime == added; }));
    ASSERT_EQ(usNumOfDLSchedule, 2);
    EXPECT_EQ(setDL[0].lTime, added);
    EXPECT_EQ(setDL[1].lTime, later);
    EXPECT_TRUE(DLIsArmed());
}

TEST_F(DownloadSequence, OneDownloadAtATimeAndADueEntryWaitsForTheEnd) {
    start_with(QUOTARA_SESSION_PROBE);
    m_folder.write("keys.txt", "x");
    m_folder.write("manual.txt", "m");
    add_entry(15, 0, "keys.txt", "touch scheduled-ran");
    command(IDM_STARTAUTODL);
    ASSERT_TRUE(testkit::pump_until([] { return DLIsArmed(); }));

    // A manual start while armed is taken; the due entry then waits.
    ASSERT_TRUE(DLStartManual(Parm.hwndClient, "manual.txt"));
    ASSERT_TRUE(wait_phase(DLPHASE_STARTING));
    next_arm_check();
    next_arm_check();
    EXPECT_TRUE(bManualDL);
    EXPECT_TRUE(DLIsArmed());

    // A second start is refused with a message and changes nothing.
    command(IDM_AUTOSTARTDL);
    ASSERT_TRUE(testkit::pump_until([&] {
        return !box_texts().empty() &&
               box_texts().back() == "A download is running. Start another one when it has ended.";
    }));
    EXPECT_TRUE(bManualDL);
    EXPECT_EQ(DLPhase(), DLPHASE_STARTING);

    pass_three_delays();
    ASSERT_TRUE(wait_typed("m\r"));
    // The user closes the session window: the manual download ends without a command.
    WinDestroyWindow(DosQuerySessionWindow(DLSessionId()));
    advance(ENDCHECK_MS);
    ASSERT_TRUE(testkit::pump_until([] { return !bManualDL; }));
    EXPECT_FALSE(m_folder.exists("scheduled-ran"));
    EXPECT_EQ(usNumOfDLSchedule, 1);

    // Now idle, the held entry starts at the next check.
    next_arm_check();
    ASSERT_TRUE(wait_phase(DLPHASE_STARTING));
    EXPECT_FALSE(bManualDL);
}

TEST_F(DownloadSequence, TestKeyFileIsOwnerOnlyAndGoneOnEveryPath) {
    start_with(QUOTARA_SESSION_PROBE, "DEMOKEYS.TXT");
    const auto demo = m_folder.path() / "demokeys.txt";
    auto mode_of = [&] {
        struct stat st {};
        return lstat(demo.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };

    // Read by the download, then gone.
    ASSERT_TRUE(CreateDemoKeyFile("ABC", "pass"));
    EXPECT_EQ(mode_of(), 0600u);
    EXPECT_EQ(std::filesystem::file_size(demo), 26u);
    ASSERT_TRUE(DLStartManual(Parm.hwndClient, pszDemoKeyFileRead));
    ASSERT_TRUE(wait_phase(DLPHASE_STARTING));
    pass_three_delays();
    EXPECT_FALSE(std::filesystem::exists(demo));
    ASSERT_TRUE(wait_typed("ABC\tpass\rj\rquote track\re\r\r\r")) << typed();

    // Refused while this download runs: the new file goes at once.
    ASSERT_TRUE(CreateDemoKeyFile("ABC", "other"));
    EXPECT_FALSE(DLStartManual(Parm.hwndClient, pszDemoKeyFileRead));
    EXPECT_FALSE(std::filesystem::exists(demo));
    WinDestroyWindow(DosQuerySessionWindow(DLSessionId()));
    advance(ENDCHECK_MS);
    ASSERT_TRUE(wait_phase(DLPHASE_IDLE));

    // Another key file takes its place: it goes when that download starts.
    ASSERT_TRUE(CreateDemoKeyFile("ABC", "pass"));
    m_folder.write("keys.txt", "\x04");
    ASSERT_TRUE(DLStartManual(Parm.hwndClient, "keys.txt"));
    ASSERT_TRUE(wait_phase(DLPHASE_STARTING));
    EXPECT_FALSE(std::filesystem::exists(demo));

    // Left for the program's end: the end removes it (and hangs the session up).
    ASSERT_TRUE(CreateDemoKeyFile("ABC", "pass"));
    EndProgram();
    m_is_started = false;
    EXPECT_FALSE(std::filesystem::exists(demo));

    // A link planted under the name is replaced, not written through.
    m_folder.write("elsewhere.txt", "kept");
    std::filesystem::create_symlink(m_folder.path() / "elsewhere.txt", demo);
    ASSERT_TRUE(CreateDemoKeyFile("ABC", "pass"));
    EXPECT_EQ(m_folder.read("elsewhere.txt"), "kept");
    EXPECT_EQ(mode_of(), 0600u);
    DeleteDemoKeyFile();
}

TEST_F(DownloadSequence, SessionThatCannotStartSkipsItsCommandAndTheRoundSaysSo) {
    start_with(QUOTARA_SESSION_PROBE);
    m_folder.write("keys.txt", "\x04");
    add_entry(15, 0, "keys.txt", "touch must-not-run", "c:\\missing.exe");
    const LONGLONG next = add_entry(15, 5, "keys.txt", "");
    command(IDM_STARTAUTODL);
    ASSERT_TRUE(testkit::pump_until([] { return DLIsArmed(); }));
    testing::internal::CaptureStdout();
    next_arm_check();
    ASSERT_TRUE(testkit::pump_until([&] { return lDownloadTime == next && DLIsArmed(); }));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("DosStartSession error: return code = 2\n"), std::string::npos) << output;
    EXPECT_FALSE(m_folder.exists("must-not-run"));
    ASSERT_EQ(usNumOfDLSchedule, 1);
    EXPECT_EQ(testkit::visible_top_level_windows(), 1); // no session window opened

    // The next entry runs as usual; the end of the round names the failure.
    advance(5 * 60 * 1000);
    next_arm_check();
    ASSERT_TRUE(wait_phase(DLPHASE_STARTING));
    ASSERT_NO_FATAL_FAILURE(run_session_to_its_end());
    advance(ENDCHECK_MS);
    ASSERT_TRUE(testkit::pump_until([&] {
        return !box_texts().empty() &&
               box_texts().back().find("1 scheduled download(s) could not be started") !=
                   std::string::npos;
    }));
}

TEST_F(DownloadSequence, TranscriptRecordsTheRunButNeverTheKeys) {
    m_folder.write("quotara.ini", "[Quotara]\nQUOTARA_TRANSCRIPTS = \"1\"\n"
                                  "QUOTARA_SESSION_LIMIT = \"1\"\n");
    start_with(QUOTARA_SESSION_PROBE);
    m_folder.write("keys.txt", "ABC\tsecretpw\n"); // no Ctrl+D: the probe stays
    ASSERT_TRUE(DLStartManual(Parm.hwndClient, nullptr));
    ASSERT_TRUE(wait_phase(DLPHASE_STARTING));
    pass_three_delays();
    ASSERT_TRUE(wait_typed("ABC\tsecretpw\n\r"));

    // Past the session limit the session is hung up and the run ends as usual.
    advance(60 * 1000 - 3 * kDelayMs);
    ASSERT_TRUE(testkit::pump_until([&] { return !session_window_open(); }));
    advance(ENDCHECK_MS);
    ASSERT_TRUE(wait_phase(DLPHASE_IDLE));

    const std::string name = TranscriptFileName();
    ASSERT_FALSE(name.empty());
    struct stat st {};
    ASSERT_EQ(lstat((m_folder.path() / name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    const std::string transcript = m_folder.read(name);
    for (const char* line : {"session start: ", "output: READY", "14 keys pasted",
                             "session hung up after 1 minutes", "session end"})
        EXPECT_NE(transcript.find(line), std::string::npos) << line << "\n" << transcript;
    EXPECT_EQ(transcript.find("secretpw"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("\x1b"), std::string::npos) << transcript;
}

TEST_F(DownloadSequence, TheAutomaticStartRunsThirtySecondsAfterCreationAtTheSlowestSpeed) {
    m_folder.write("keys.txt", "\x04");
    ASSERT_TRUE(
        start(Options{true, 0, {std::string("-P") + QUOTARA_SESSION_PROBE, "-Kkeys.txt", "-A"}}));
    ASSERT_TRUE(wait_for_picture());
    EXPECT_EQ(ulHardwareDelay, 20000u);
    advance(AUTOSTART_MS - 1);
    settle();
    EXPECT_EQ(DLPhase(), DLPHASE_IDLE);
    advance(1);
    ASSERT_TRUE(wait_phase(DLPHASE_STARTING));
    EXPECT_TRUE(bManualDL);
    wait_probe_ready();
    // Three delays of 20 seconds each before the keys.
    for (int delay = 0; delay < 3; delay++) {
        advance(20000);
        settle();
    }
    ASSERT_TRUE(wait_phase(DLPHASE_PLAYING));
    ASSERT_TRUE(wait_typed("\x04"));
}

TEST_F(DownloadSequence, ASessionLimitOutOfRangeCountsAsSixtyMinutes) {
    for (const char* value : {"0", "10081", "ten", "5x"}) {
        m_folder.write("quotara.ini",
                       std::string("[Quotara]\nQUOTARA_SESSION_LIMIT = \"") + value + "\"\n");
        testing::internal::CaptureStderr();
        LoadDLOptions();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(dlOptions.ulSessionLimitMinutes, 60u) << value;
        EXPECT_NE(errors.find("QUOTARA_SESSION_LIMIT"), std::string::npos) << value;
    }
    m_folder.write("quotara.ini", "[Quotara]\nQUOTARA_SESSION_LIMIT = \"90\"\n");
    LoadDLOptions();
    EXPECT_EQ(dlOptions.ulSessionLimitMinutes, 90u);
    EXPECT_FALSE(dlOptions.fTranscripts);
}

} // namespace

namespace {

TEST_F(DownloadSequence, AKeyFileThatCannotBeOpenedIsNamedInItsLinuxForm) {
    start_with(QUOTARA_SESSION_PROBE);
    add_entry(15, 0, "c:\\prodigy\\nokeys.txt", "");
    command(IDM_STARTAUTODL);
    ASSERT_TRUE(testkit::pump_until([] { return DLIsArmed(); }));
    next_arm_check();
    ASSERT_TRUE(wait_phase(DLPHASE_STARTING));
    wait_probe_ready();
    advance(kDelayMs);
    settle();
    advance(kDelayMs);
    ASSERT_TRUE(wait_phase(DLPHASE_LOADING));
    advance(kDelayMs);
    const std::string expected =
        "Could not open file: " + (m_folder.path() / "prodigy/nokeys.txt").string();
    ASSERT_TRUE(testkit::pump_until([&] {
        const auto texts = box_texts();
        return std::find(texts.begin(), texts.end(), expected) != texts.end();
    })) << ::testing::PrintToString(box_texts());
}

} // namespace
