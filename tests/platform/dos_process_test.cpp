// Shell commands run without blocking: the text goes to /bin/sh -c as typed, standard input
// is /dev/null, the working folder is this process's, and the end arrives as a posted message
// with the exit status while the message loop keeps running.
#include "doscalls.h"
#include "dosprocess.h"
#include "gui_user.h"
#include "pmwin.h"
#include "process_state.h"
#include "watchdog.h"
#include "working_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr ULONG kEndedMessage = WM_USER + 7;

struct Ended {
    ULONG id;
    ULONG status;
};
std::vector<Ended> g_ended;

MRESULT recording_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == kEndedMessage) {
        g_ended.push_back(
            {static_cast<ULONG>(LONGFROMMP(mp1)), static_cast<ULONG>(LONGFROMMP(mp2))});
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class DosProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_ended.clear();
        m_hab = WinInitialize(0);
        m_hmq = WinCreateMsgQueue(m_hab, 0);
        WinRegisterClass(m_hab, "CommandTestWindow", recording_proc, 0, 0);
        m_hwnd = WinCreateWindow(HWND_DESKTOP, "CommandTestWindow", "", 0, 0, 0, 10, 10, 0, 0, 1,
                                 nullptr, nullptr);
        ASSERT_NE(m_hwnd, 0u);
    }
    void TearDown() override {
        WinDestroyWindow(m_hwnd);
        WinDestroyMsgQueue(m_hmq);
        WinTerminate(m_hab);
    }

    // Runs a command to its end; the status it ended with.
    ULONG run(const char* command) {
        ULONG id = 0;
        EXPECT_EQ(DosStartCommand(command, m_hwnd, kEndedMessage, &id), NO_ERROR);
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(testkit::pump_until([&] { return !g_ended.empty(); }, 20000)) << command;
        if (g_ended.empty())
            return 9999;
        EXPECT_EQ(g_ended.back().id, id);
        EXPECT_FALSE(DosQueryCommandRunning(id));
        const ULONG status = g_ended.back().status;
        g_ended.clear();
        return status;
    }

    testkit::Watchdog m_watchdog{60};
    testkit::WorkingFolder m_folder;
    HAB m_hab = 0;
    HMQ m_hmq = 0;
    HWND m_hwnd = 0;
};

TEST_F(DosProcessTest, TheShellRunsTheTextAsTypedInTheWorkingFolder) {
    m_folder.write("qtrack00.txt", "capture");
    EXPECT_EQ(run("mv -n qtrack00.txt \"renamed capture.txt\" && test -e 'renamed capture.txt'"),
              0u);
    EXPECT_FALSE(m_folder.exists("qtrack00.txt"));
    EXPECT_EQ(m_folder.read("renamed capture.txt"), "capture");
    EXPECT_EQ(run("exit 3"), 3u);
    EXPECT_EQ(run("kill -TERM $$"), 128u + 15u);
    // Nothing to read: a command that asks for input gets the end of the file at once.
    EXPECT_EQ(run("read line; echo \"$?[$line]\" > input.txt"), 0u);
    EXPECT_EQ(m_folder.read("input.txt"), "1[]\n");
}

TEST_F(DosProcessTest, TheLoopRunsWhileTheCommandDoes) {
    const std::string fifo = (m_folder.path() / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ULONG id = 0;
    // The command waits for a line that this test writes only after the loop has served it.
    ASSERT_EQ(DosStartCommand("read line < fifo; exit 4", m_hwnd, kEndedMessage, &id), NO_ERROR);
    WinPostMsg(m_hwnd, WM_USER + 8, 0, 0);
    QMSG qmsg{};
    ASSERT_TRUE(testkit::pump_until(
        [&] { return !WinPeekMsg(m_hab, &qmsg, m_hwnd, WM_USER + 8, WM_USER + 8, PM_NOREMOVE); }));
    EXPECT_TRUE(DosQueryCommandRunning(id));
    EXPECT_TRUE(g_ended.empty());
    {
        std::ofstream writer(fifo);
        writer << "go\n";
    }
    ASSERT_TRUE(testkit::pump_until([&] { return !g_ended.empty(); }, 20000));
    EXPECT_EQ(g_ended.back().id, id);
    EXPECT_EQ(g_ended.back().status, 4u);
}

// Output for a hook comes through a pipe, all of it before the end; a stop ends the command's
// whole process group, what it started in the background included.
TEST_F(DosProcessTest, OutputGoesToTheHookAndAStopEndsTheWholeGroup) {
    std::string output;
    const PFNCOMMANDOUTPUT collect = [](PVOID user, PCSZ bytes, ULONG cb) {
        static_cast<std::string*>(user)->append(bytes, cb);
    };
    ULONG id = 0;
    ASSERT_EQ(DosStartCommandWithOutput("echo out; echo err >&2; exit 2", m_hwnd, kEndedMessage,
                                        collect, &output, &id),
              NO_ERROR);
    ASSERT_TRUE(testkit::pump_until([&] { return !g_ended.empty(); }, 20000));
    EXPECT_EQ(output, "out\nerr\n");
    EXPECT_EQ(g_ended.back().status, 2u);
    g_ended.clear();
    output.clear();

    ASSERT_EQ(DosStartCommandWithOutput("sleep 120 & echo $!; wait", m_hwnd, kEndedMessage, collect,
                                        &output, &id),
              NO_ERROR);
    ASSERT_TRUE(testkit::pump_until([&] { return output.find('\n') != std::string::npos; }));
    const pid_t sleeper = std::stoi(output);
    EXPECT_EQ(DosStopCommand(id), NO_ERROR);
    ASSERT_TRUE(testkit::pump_until([&] { return !g_ended.empty(); }, 20000));
    EXPECT_EQ(g_ended.back().status, 128u + 9u);
    EXPECT_TRUE(testkit::wait_for_process_end(sleeper));
    EXPECT_EQ(DosStopCommand(id), ERROR_INVALID_PARAMETER);
}

TEST_F(DosProcessTest, BadRequestsStartNothing) {
    ULONG id = 7;
    EXPECT_EQ(DosStartCommand("", m_hwnd, kEndedMessage, &id), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(DosStartCommand(nullptr, m_hwnd, kEndedMessage, &id), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosStartCommand("true", 0, kEndedMessage, &id), ERROR_INVALID_PARAMETER);
}

} // namespace
