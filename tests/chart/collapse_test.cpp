// The draw thread's queue discipline: which commands a newer picture or a stop makes useless,
// and which of those taken go ahead, checked as message sequences.
#include "draw_thread.h"
#include "message_log.h"
#include "parm.h"
#include "pmwin.h"
#include "watchdog.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using testkit::Expect;
using testkit::MessageLog;
using testkit::Sequence;

// A command as the draw thread takes it, with its go-ahead decision in mp1.
Expect taken(ULONG msg, bool is_go_ahead) {
    return testkit::sent_or_posted(msg).with_mp1(is_go_ahead ? 1 : 0);
}

// Posts the commands to a bare queue of a fresh thread, then takes them as the draw thread
// does: take one, collapse, decide the go-ahead; each taken command is logged.
void run_queue(const std::vector<ULONG>& posted, MessageLog& log) {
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
            log.record(0, qmsg.msg, MPFROMLONG(!DrawCommandWaits(hab)), 0);
        }
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    });
    worker.join();
}

struct CollapseCase {
    const char* name;
    std::vector<ULONG> posted;
    Sequence taken;
};

void PrintTo(const CollapseCase& c, std::ostream* os) {
    *os << c.name;
}

class Collapse : public ::testing::TestWithParam<CollapseCase> {
  protected:
    static void SetUpTestSuite() {
        testkit::add_message_names({{UM_QUIT, "UM_QUIT"},
                                    {UM_NEWPICTURE, "UM_NEWPICTURE"},
                                    {UM_DRAW, "UM_DRAW"},
                                    {UM_REFIT, "UM_REFIT"},
                                    {UM_STOP, "UM_STOP"},
                                    {UM_SHOWMESSAGE, "UM_SHOWMESSAGE"}});
    }
};

TEST_P(Collapse, DropsWhatANewerPictureOrStopMakesUseless) {
    testkit::Watchdog watchdog(30, "collapse");
    MessageLog log;
    run_queue(GetParam().posted, log);
    EXPECT_TRUE(log.matches(GetParam().taken));
}

constexpr bool go = true;
constexpr bool skip = false;

INSTANTIATE_TEST_SUITE_P(
    Queues, Collapse,
    ::testing::Values(CollapseCase{"SingleDraw", {UM_DRAW}, {taken(UM_DRAW, go)}},
                      // A draw with a re-fit behind it is skipped; the re-fit goes ahead.
                      CollapseCase{"DrawBeforeRefitIsSkipped",
                                   {UM_DRAW, UM_REFIT},
                                   {taken(UM_DRAW, skip), taken(UM_REFIT, go)}},
                      // Two size changes queued before the thread wakes: one re-fit.
                      CollapseCase{"TwoSizeChanges",
                                   {UM_STOP, UM_REFIT, UM_STOP, UM_REFIT},
                                   {taken(UM_STOP, skip), taken(UM_REFIT, go)}},
                      // A stop or a new picture drops the commands before it.
                      CollapseCase{
                          "NewPictureDropsOlderCommands",
                          {UM_DRAW, UM_STOP, UM_REFIT, UM_NEWPICTURE, UM_DRAW},
                          {taken(UM_STOP, skip), taken(UM_NEWPICTURE, skip), taken(UM_DRAW, go)}},
                      // Shutdown: the stop before the quit is taken, the quit still arrives.
                      CollapseCase{"StopThenQuit",
                                   {UM_DRAW, UM_STOP, UM_QUIT},
                                   {taken(UM_STOP, skip), taken(UM_QUIT, go)}},
                      CollapseCase{"MessageCommandIsNoDrawCommand",
                                   {UM_SHOWMESSAGE, UM_DRAW},
                                   {taken(UM_SHOWMESSAGE, skip), taken(UM_DRAW, go)}},
                      CollapseCase{"StopAloneGoesAhead", {UM_STOP}, {taken(UM_STOP, go)}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
