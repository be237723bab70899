#include "draw_thread.h"
#include "pmwin.h"
#include "watchdog.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct Handled {
    ULONG msg;
    bool is_go_ahead;
    bool operator==(const Handled&) const = default;
};

void PrintTo(const Handled& h, std::ostream* os) {
    *os << "{" << h.msg << (h.is_go_ahead ? ", go" : ", skip") << "}";
}

// Posts the commands to a bare queue of a fresh thread, then takes them as the draw thread
// does: take one, collapse, decide fGoAhead. Returns what was handled, in order.
std::vector<Handled> run_queue(const std::vector<ULONG>& posted) {
    std::vector<Handled> handled;
    std::thread worker([&] {
        HAB hab = WinInitialize(0);
        HMQ hmq = WinCreateMsgQueue(hab, 0);
        for (ULONG msg : posted)
            WinPostQueueMsg(hmq, msg, 0, 0);
        QMSG qmsg;
        QMSG peeked;
        while (WinPeekMsg(hab, &peeked, 0, 0, 0, PM_NOREMOVE)) {
            WinGetMsg(hab, &qmsg, 0, 0, 0);
            CollapseCommands(hab, &qmsg);
            handled.push_back({qmsg.msg, !DrawCommandWaits(hab)});
        }
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    });
    worker.join();
    return handled;
}

struct CollapseCase {
    const char* name;
    std::vector<ULONG> posted;
    std::vector<Handled> handled;
};

void PrintTo(const CollapseCase& c, std::ostream* os) {
    *os << c.name;
}

class Collapse : public ::testing::TestWithParam<CollapseCase> {};

TEST_P(Collapse, DropsWhatANewerPictureOrStopMakesUseless) {
    testkit::Watchdog watchdog(30, "collapse");
    EXPECT_EQ(run_queue(GetParam().posted), GetParam().handled);
}

INSTANTIATE_TEST_SUITE_P(
    Queues, Collapse,
    ::testing::Values(
        CollapseCase{"SingleDraw", {4101}, {{4101, true}}},
        // A draw with a re-fit behind it is skipped; the re-fit goes ahead.
        CollapseCase{"DrawBeforeRefitIsSkipped", {4101, 4102}, {{4101, false}, {4102, true}}},
        // Two size changes queued before the thread wakes: one re-fit.
        CollapseCase{"TwoSizeChanges", {4104, 4102, 4104, 4102}, {{4104, false}, {4102, true}}},
        // A stop or a new picture drops the commands before it.
        CollapseCase{"NewPictureDropsOlderCommands",
                     {4101, 4104, 4102, 4100, 4101},
                     {{4104, false}, {4100, false}, {4101, true}}},
        // Shutdown: the stop before the quit is taken, the quit still arrives.
        CollapseCase{"StopThenQuit", {4101, 4104, 4099}, {{4104, false}, {4099, true}}},
        CollapseCase{"MessageCommandIsNoDrawCommand", {4113, 4101}, {{4113, false}, {4101, true}}},
        CollapseCase{"StopAloneGoesAhead", {4104}, {{4104, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
