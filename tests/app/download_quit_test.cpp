// F3 during a download: the program ends, and with it the session's program (one that ignores
// the hang-up, or one that floods its window) and the child it started, which ignores the
// hang-up too; the end waits out the hang-up's grace period at most. The session's program is
// the session tests' probe.
#include "dl_sequence.h"
#include "dossession.h"
#include "pmwin.h"
#include "process_end.h"
#include "resources.h"
#include "running_program.h"
#include "session_screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using quotara_test::RunningProgram;

struct QuitCase {
    const char* name;
    const char* probe_mode;
    const char* first_row; // what the probe's screen starts with once it runs
};

void PrintTo(const QuitCase& c, std::ostream* os) {
    *os << c.name;
}

class DownloadQuit : public RunningProgram, public ::testing::WithParamInterface<QuitCase> {
  protected:
    void SetUp() override {
        setenv("SESSION_PROBE_RECORD", (m_folder.path() / "typed.txt").c_str(), 1);
        setenv("SESSION_PROBE_MODE", GetParam().probe_mode, 1);
        setenv("SESSION_PROBE_CHILD", "1", 1);
    }
    void TearDown() override {
        RunningProgram::TearDown();
        for (const char* name :
             {"SESSION_PROBE_RECORD", "SESSION_PROBE_MODE", "SESSION_PROBE_CHILD"})
            unsetenv(name);
    }
};

TEST_P(DownloadQuit, F3EndsTheSessionsProgramAndWhatItStarted) {
    ASSERT_TRUE(start(Options{true, 0, {"-P" QUOTARA_SESSION_PROBE, "-Kkeys.txt"}}));
    ASSERT_TRUE(wait_for_picture());
    m_folder.write("keys.txt", "x\n");
    ASSERT_TRUE(DLStartManual(Parm.hwndClient, "keys.txt"));
    ASSERT_TRUE(testkit::pump_until([] { return DosQuerySessionWindow(DLSessionId()) != 0; }));
    const HWND session = DosQuerySessionWindow(DLSessionId());
    ASSERT_TRUE(testkit::pump_until(
        [&] { return testkit::session_row_text(session, 0).starts_with(GetParam().first_row); }));
    const auto child = static_cast<pid_t>(std::stol(m_folder.read("typed.txt.child")));
    const pid_t program = process_test::parent_of(child);
    ASSERT_GT(program, 0);

    testkit::press_key(Parm.hwndFrame, VK_F3, 0, true);
    MainLoop(); // the watchdog guards a window thread that no longer serves its keys
    const auto start = std::chrono::steady_clock::now();
    EndProgram();
    const auto took = std::chrono::steady_clock::now() - start;
    m_is_started = false;
    EXPECT_TRUE(process_test::ends_within(program, 0));
    EXPECT_TRUE(process_test::ends_within(child, 2000));
    EXPECT_LT(took, std::chrono::milliseconds(4500));
}

INSTANTIATE_TEST_SUITE_P(Programs, DownloadQuit,
                         ::testing::Values(QuitCase{"IgnoresHangUp", "ignore-hup", "READY"},
                                           QuitCase{"Floods", "flood", "flood "}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
