// quotara-track download: one download without a window, on the program's own sequence and the
// layer's real pseudo-terminal. In-process on the virtual clock: the three delays of the speed,
// the same bytes as the window's download types (the recording probe as the program), the
// follow-up and each exit status: 0, the follow-up's status, 3 for a hang-up at the limit (the
// probe ignoring SIGHUP), 2 for a key file that types nothing, 1 for a program that cannot be
// started, and the transcript. As a process: usage errors, and a whole download with no display.
#include "clock.h"
#include "dl_sequence.h"
#include "dossession.h"
#include "gui_user.h"
#include "parm.h"
#include "pmwin.h"
#include "scripted_user.h"
#include "session_screen.h"
#include "tool_process.h"
#include "track_download.h"
#include "virtual_clock.h"
#include "watchdog.h"
#include "working_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

using quotara_track::DownloadRequest;
using tool_test::run_tool;

constexpr int kDelayMs = 5000; // speed 9
constexpr int kPasteIntervalMs = 5;
constexpr int kEndCheckMs = 10000;

class TrackDownload : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SESSION_PROBE_RECORD", (m_folder.path() / "typed.txt").c_str(), 1);
        unsetenv("SESSION_PROBE_MODE");
        unsetenv("SESSION_PROBE_EXIT");
        Parm.hab = WinInitialize(0);
        Parm.hmq = WinCreateMsgQueue(Parm.hab, 0);
    }
    void TearDown() override {
        end();
        WinDestroyMsgQueue(Parm.hmq);
        WinTerminate(Parm.hab);
        Parm.hmq = 0;
        Parm.hab = 0;
        unsetenv("SESSION_PROBE_RECORD");
        unsetenv("SESSION_PROBE_MODE");
        unsetenv("SESSION_PROBE_EXIT");
    }
    // Ends the download; a session still there is hung up and, past the grace, gone.
    void end() {
        const ULONG id = DLSessionId();
        quotara_track::end_download();
        if (id != 0 && testkit::session_has_child(id)) {
            m_clock.advance_ms(60 * 1000);
            testkit::pump_until([&] { return !testkit::session_has_child(id); });
        }
    }
    DownloadRequest request(const std::string& command = "") const {
        DownloadRequest r;
        r.program = QUOTARA_SESSION_PROBE;
        r.keys = "keys.txt";
        r.speed = 9;
        r.command = command;
        return r;
    }
    std::string typed() const {
        return m_folder.exists("typed.txt") ? m_folder.read("typed.txt") : "";
    }
    HWND session() const { return DosQuerySessionWindow(DLSessionId()); }
    // The probe has drawn its screen, as Prodigy would have loaded.
    bool probe_ready() const {
        return testkit::pump_until(
            [&] { return session() && testkit::session_row_text(session(), 4) == "         XY"; });
    }
    // Three delays of the speed, then the paste, one key per interval.
    bool keys_typed(const std::string& prefix) {
        if (!probe_ready())
            return false;
        for (int delay = 0; delay < 3; delay++) {
            if (typed() != "")
                return false; // nothing before the third delay has passed
            m_clock.advance_ms(kDelayMs);
            testkit::pump_until([] { return DLPhase() >= DLPHASE_LOADING; }, 100);
        }
        for (int i = 0; i < 200 && typed().rfind(prefix, 0) != 0; i++) {
            m_clock.advance_ms(kPasteIntervalMs);
            testkit::pump_until([&] { return typed().size() > prefix.size(); }, 50);
        }
        return typed().rfind(prefix, 0) == 0;
    }
    // The end checks, every 10 s, until the download's status is known.
    int status_after_the_end() {
        for (int i = 0; i < 10 && quotara_track::download_status() < 0; i++) {
            m_clock.advance_ms(kEndCheckMs);
            testkit::pump_until([] { return quotara_track::download_status() >= 0; }, 2000);
        }
        return quotara_track::download_status();
    }

    testkit::Watchdog m_watchdog{90, "quotara-track download test"};
    testkit::WorkingFolder m_folder;
    testkit::VirtualClock m_clock{1994, 3, 18, 16, 35, 0};
    testkit::ScriptedUser m_user;
};

TEST_F(TrackDownload, TypesTheWindowsBytesRunsTheFollowUpAndEndsWithItsStatus) {
    struct {
        const char* command;
        const char* probe_exit; // the program's own status is not the download's
        int status;
    } cases[] = {
        {"", "7", 0},
        {"echo \"$PWD\" > followup.txt", "7", 0},
        {"exit 5", nullptr, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        m_folder.write("keys.txt", "abc\r\nde\x04");
        if (c.probe_exit)
            setenv("SESSION_PROBE_EXIT", c.probe_exit, 1);
        else
            unsetenv("SESSION_PROBE_EXIT");
        ASSERT_EQ(quotara_track::start_download(request(c.command)), -1);
        // The same bytes as the window's download gives the program.
        ASSERT_TRUE(keys_typed("abc\n\rde\x04")) << typed();
        EXPECT_EQ(status_after_the_end(), c.status);
        end();
    }
    EXPECT_EQ(m_folder.read("followup.txt"), m_folder.path().string() + "\n");
}

TEST_F(TrackDownload, ASessionHungUpAtItsLimitEndsWithThree) {
    setenv("SESSION_PROBE_MODE", "ignore-hup", 1);
    m_folder.write("keys.txt", "login");
    DownloadRequest r = request("touch followup-ran");
    r.limit_minutes = 1;
    ASSERT_EQ(quotara_track::start_download(r), -1);
    ASSERT_TRUE(keys_typed("login\r"));
    // A minute after the start the session is hung up; the probe ignores it and is killed
    // after the grace period; the end check then sees the window gone.
    testing::internal::CaptureStderr();
    m_clock.advance_ms(60 * 1000 - 3 * kDelayMs);
    ASSERT_TRUE(testkit::pump_until([&] { return session() == 0; }));
    EXPECT_EQ(status_after_the_end(), quotara_track::exit_download_hung_up);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Download session hung up: it ran longer than 1 minutes"),
              std::string::npos)
        << errors;
    // Hung up (the end of its terminal may hang it up once more).
    EXPECT_EQ(m_folder.read("typed.txt.hup").substr(0, 3), "HUP");
    EXPECT_TRUE(m_folder.exists("followup-ran")); // the follow-up runs as in the window
}

TEST_F(TrackDownload, AKeyFileThatTypesNothingOrAMissingProgramStopsBeforeAnySession) {
    m_folder.write("long.txt", std::string(128, 'k'));
    struct {
        const char* keys;
        const char* program;
        int status;
        const char* box;
    } cases[] = {
        {"missing.txt", QUOTARA_SESSION_PROBE, 2, "Could not open file: missing.txt"},
        {"long.txt", QUOTARA_SESSION_PROBE, 2,
         "Don't support more than 128 keys in this version of Quotara"},
    };
    for (const auto& c : cases) {
        m_user.clear();
        DownloadRequest r = request();
        r.keys = c.keys;
        r.program = c.program;
        EXPECT_EQ(quotara_track::start_download(r), c.status) << c.keys;
        ASSERT_FALSE(m_user.texts().empty()) << c.keys;
        EXPECT_EQ(m_user.texts()[0], c.box);
        EXPECT_EQ(DLPhase(), DLPHASE_IDLE);
    }
    m_folder.write("keys.txt", "x");
    DownloadRequest r = request("touch followup-ran");
    r.program = (m_folder.path() / "no-such-program").string();
    ASSERT_EQ(quotara_track::start_download(r), -1);
    ASSERT_TRUE(testkit::pump_until([] { return quotara_track::download_status() >= 0; }));
    EXPECT_EQ(quotara_track::download_status(), quotara_track::exit_download_failed);
    EXPECT_FALSE(m_folder.exists("followup-ran"));
}

TEST_F(TrackDownload, TheTranscriptIsOwnerOnlyAndNeverHoldsTheKeys) {
    m_folder.write("keys.txt", "s3cr3t\x04");
    DownloadRequest r = request("exit 0");
    r.transcript = "run.txt";
    ASSERT_EQ(quotara_track::start_download(r), -1);
    ASSERT_TRUE(keys_typed("s3cr3t\x04"));
    EXPECT_EQ(status_after_the_end(), 0);
    struct stat st {};
    ASSERT_EQ(stat((m_folder.path() / "run.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string transcript = m_folder.read("run.txt");
    EXPECT_NE(transcript.find("session start: " QUOTARA_SESSION_PROBE " (unattended download)"),
              std::string::npos)
        << transcript;
    EXPECT_NE(transcript.find("8 keys pasted"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("follow-up command exit status: 0"), std::string::npos);
    EXPECT_EQ(transcript.find("s3cr3t"), std::string::npos) << transcript;
}

TEST(TrackDownloadTool, UsageErrorsExitTwoWithoutADisplay) {
    testkit::WorkingFolder folder;
    folder.write("keys.txt", "x");
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"download"}, "download needs --program PATH and --keys FILE"},
        {{"download", "--keys", "keys.txt"}, "download needs --program PATH and --keys FILE"},
        {{"download", "--program", "/bin/true", "--keys"}, "download: --keys needs a value"},
        {{"download", "--program", "/bin/true", "--keys", "keys.txt", "--speed", "10"},
         "--speed takes 0 (slowest) to 9 (fastest)"},
        {{"download", "--program", "/bin/true", "--keys", "keys.txt", "--limit", "0"},
         "--limit takes 1 to 10080 minutes"},
        {{"download", "--program", "/bin/true", "--keys", "keys.txt", "--fast", "1"},
         "unknown option \"--fast\""},
        {{"download", "--program", "/bin/true", "--keys", "missing.txt"},
         "Could not open file: missing.txt"},
    };
    for (const auto& c : cases) {
        const auto run =
            run_tool(c.args, {0,
                              true,
                              {},
                              QUOTARA_TRACK,
                              {{"DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt}}});
        EXPECT_EQ(run.exit_code, quotara_track::exit_download_usage) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST(TrackDownloadTool, ADownloadRunsAsAProcessWithoutADisplay) {
    testkit::WorkingFolder folder;
    folder.write("keys.txt", "abc\r\nde\x04");
    const std::string record = (folder.path() / "typed.txt").string();
    const auto run = run_tool({"download", "--program", QUOTARA_SESSION_PROBE, "--keys", "keys.txt",
                               "--speed", "9", "--command", "exit 4"},
                              {0,
                               true,
                               {},
                               QUOTARA_TRACK,
                               {{"DISPLAY", std::nullopt},
                                {"WAYLAND_DISPLAY", std::nullopt},
                                {"QT_QPA_PLATFORM", std::nullopt},
                                {"SESSION_PROBE_RECORD", record}}});
    EXPECT_EQ(run.exit_code, 4) << run.err;
    EXPECT_EQ(folder.read("typed.txt").substr(0, 8), "abc\n\rde\x04");
    EXPECT_NE(run.err.find("Follow-up command exit status = 4"), std::string::npos) << run.err;
}

} // namespace
