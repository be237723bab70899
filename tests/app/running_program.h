// A test fixture that runs the whole program in-process and headless: a fresh working folder
// (with the help library unless a test leaves it out), a scripted user for the message boxes,
// a virtual clock standing at a fixed moment, and a watchdog. start() runs the command line and
// Initialize; TearDown runs EndProgram once.
#pragma once

#include "command_line.h"
#include "doscalls.h"
#include "draw_flags.h"
#include "file_bytes.h"
#include "gui_user.h"
#include "parm.h"
#include "pmwin.h"
#include "program.h"
#include "scripted_user.h"
#include "thread_probe.h"
#include "virtual_clock.h"
#include "watchdog.h"
#include "working_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace quotara_test {

inline std::filesystem::path help_library_path() {
    return std::filesystem::path(QUOTARA_TEST_DATA).parent_path().parent_path() / "data" /
           "QUOTARA.HLP";
}

// The draw flags as the program's threads read them.
inline DRAWFLAGS draw_flags() {
    DRAWFLAGS flags;
    CopyDrawFlags(&Parm, &flags);
    return flags;
}

class RunningProgram : public ::testing::Test {
  protected:
    struct Options {
        bool has_help_library = true;
        ULONG fail_step = 0;
        std::vector<std::string> arguments = {};
    };

    // The clock stands at Tuesday 15 March 1994, 15:00:00 unless a test sets another start.
    explicit RunningProgram(int hour = 15, int minute = 0, int second = 0)
        : m_clock(1994, 3, 15, hour, minute, second) {}

    BOOL start() { return start(Options{}); }
    BOOL start(const Options& options) {
        if (options.has_help_library)
            m_folder.write("QUOTARA.HLP", testkit::read_file(help_library_path()));
        std::vector<std::string> args = {"quotara"};
        args.insert(args.end(), options.arguments.begin(), options.arguments.end());
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        ReadCommandLine(static_cast<int>(argv.size()), argv.data());
        ulInitFailStep = options.fail_step;
        m_is_started = true;
        return Initialize();
    }

    // The draw thread has measured the first picture, drawn it and waits again.
    bool wait_for_picture() {
        return testkit::pump_until([] {
            const DRAWFLAGS flags = draw_flags();
            return Parm.fPictureActive && Parm.lDrawKind == 1 && !flags.fEraseBackground &&
                   flags.fDrawIdle;
        });
    }

    // The print item has been set from the default queue, which is looked up after the first
    // paint.
    bool wait_for_print_items() {
        return testkit::pump_until([] { return Parm.fPrintItemsSet != 0; });
    }

    // Serves the main queue until the program is idle: nothing waits in the main thread's
    // queue, and the draw and print threads wait for work with empty queues. The draw thread
    // may have just taken a command it has not begun, so a message it passes over is posted
    // behind everything first: once that has left the queue, what came before it is done.
    // A paint served in the last moment of that wait may have posted a command the draw
    // thread has just taken, so the wait is made twice: the second marker goes behind it.
    // Drawings that the main queue starts later still need a wait for the drawing itself.
    bool settle() {
        for (int round = 0; round < 2; ++round) {
            if (const HMQ hmq = std::atomic_ref<HMQ>(Parm.hmqDraw).load())
                WinPostQueueMsg(hmq, WM_NULL, 0, 0);
            const bool is_idle = testkit::pump_until([] {
                QMSG qmsg;
                if (WinPeekMsg(Parm.hab, &qmsg, 0, 0, 0, PM_NOREMOVE))
                    return false;
                return draw_flags().fDrawIdle &&
                       testkit::queue_is_empty(std::atomic_ref<HMQ>(Parm.hmqDraw).load()) &&
                       testkit::queue_is_empty(std::atomic_ref<HMQ>(Parm.hmqPrint).load());
            });
            if (!is_idle)
                return false;
        }
        return true;
    }

    void TearDown() override {
        if (m_is_started)
            EndProgram();
        ulInitFailStep = 0;
        testkit::reset_quit_seen();
    }

    testkit::Watchdog m_watchdog{60, "quotara program test"};
    testkit::WorkingFolder m_folder;
    testkit::VirtualClock m_clock;
    testkit::ScriptedUser m_user;
    bool m_is_started = false;
};

} // namespace quotara_test
