// Threads: start with a parameter, small requested stacks raised, waiting, ending a thread
// alone or the whole process, ended threads joined, priorities recorded.
#include "doscalls.h"
#include "watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Threads receive a ULONG: they find their state through it as an index.
struct Slot {
    std::atomic<ULONG> param{0};
    std::atomic<bool> may_end{true};
    std::atomic<bool> has_ended{false};
    std::atomic<bool> after_exit{false};
    std::atomic<bool> destructor_ran{false};
};
Slot g_slots[4];

void record_param(ULONG_PTR param) {
    g_slots[param].param = param + 100;
    g_slots[param].may_end.wait(false);
    g_slots[param].has_ended = true;
}

void use_half_a_megabyte_of_stack(ULONG_PTR param) {
    volatile char buffer[512 * 1024];
    for (std::size_t i = 0; i < sizeof buffer; i += 256)
        buffer[i] = static_cast<char>(i);
    g_slots[param].has_ended = buffer[256] == static_cast<char>(256);
}

struct SetOnDestroy {
    std::atomic<bool>& flag;
    ~SetOnDestroy() { flag = true; }
};

void exit_early(ULONG_PTR param) {
    SetOnDestroy guard{g_slots[param].destructor_ran};
    DosExit(EXIT_THREAD, 3);
    g_slots[param].after_exit = true;
}

void reset_slots() {
    for (Slot& slot : g_slots) {
        slot.param = 0;
        slot.may_end = true;
        slot.has_ended = false;
        slot.after_exit = false;
        slot.destructor_ran = false;
    }
}

} // namespace

TEST(DosThreads, ThreadRunsWithItsParamAndIsAwaited) {
    testkit::Watchdog watchdog(20);
    reset_slots();
    g_slots[1].may_end = false;
    TID first = 0;
    TID second = 0;
    ASSERT_EQ(DosCreateThread(&first, record_param, 1, CREATE_READY | STACK_COMMITTED, 8192),
              NO_ERROR);
    ASSERT_EQ(DosCreateThread(&second, record_param, 2, CREATE_READY, 8192), NO_ERROR);
    EXPECT_GE(first, 2u); // 1 is the main thread
    EXPECT_NE(first, second);
    EXPECT_LT(second, 10'000u);

    TID tid = first;
    EXPECT_NE(DosWaitThread(&tid, DCWW_NOWAIT), NO_ERROR); // still running
    g_slots[1].may_end = true;
    g_slots[1].may_end.notify_all();
    EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
    EXPECT_TRUE(g_slots[1].has_ended);
    EXPECT_EQ(g_slots[1].param, 101u);
    EXPECT_NE(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR); // already gone

    tid = 0; // any thread
    EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
    EXPECT_EQ(tid, second);
    EXPECT_EQ(g_slots[2].param, 102u);

    EXPECT_EQ(DosWaitThread(nullptr, DCWW_WAIT), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosCreateThread(&tid, nullptr, 0, 0, 8192), ERROR_INVALID_PARAMETER);
}

TEST(DosThreads, SmallRequestedStackIsRaised) {
    testkit::Watchdog watchdog(20);
    reset_slots();
    TID tid = 0;
    ASSERT_EQ(DosCreateThread(&tid, use_half_a_megabyte_of_stack, 0, 0, 8192), NO_ERROR);
    ASSERT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
    EXPECT_TRUE(g_slots[0].has_ended);
}

TEST(DosThreads, ExitThreadEndsOnlyTheCallingThread) {
    testkit::Watchdog watchdog(20);
    reset_slots();
    TID tid = 0;
    ASSERT_EQ(DosCreateThread(&tid, exit_early, 3, 0, 8192), NO_ERROR);
    ASSERT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
    EXPECT_TRUE(g_slots[3].destructor_ran);
    EXPECT_FALSE(g_slots[3].after_exit);
}

// Thread-local state whose teardown waits until the test lets it go on and then takes a while,
// as a host library's caches may.
HEV g_teardown_may_finish = 0;
std::atomic<bool> g_teardown_finished{false};
struct SlowTeardown {
    ~SlowTeardown() {
        DosWaitEventSem(g_teardown_may_finish, SEM_INDEFINITE_WAIT);
        std::this_thread::sleep_for(50ms);
        g_teardown_finished = true;
    }
};

void keep_thread_local_state(ULONG_PTR) {
    thread_local SlowTeardown state;
    (void)state;
}

void do_nothing(ULONG_PTR) {}

TEST(DosThreads, AThreadThatEndedIsJoinedBeforeTheNextStarts) {
    testkit::Watchdog watchdog(20);
    ASSERT_EQ(DosCreateEventSem(nullptr, &g_teardown_may_finish, 0, FALSE), NO_ERROR);
    TID tid = 0;
    ASSERT_EQ(DosCreateThread(&tid, keep_thread_local_state, 0, 0, 8192), NO_ERROR);
    ASSERT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR); // its function has returned
    DosPostEventSem(g_teardown_may_finish);
    TID next = 0;
    ASSERT_EQ(DosCreateThread(&next, do_nothing, 0, 0, 8192), NO_ERROR);
    // The ended thread's teardown is complete before the new thread is made (and so before a
    // process exit could pull its memory away from under it).
    EXPECT_TRUE(g_teardown_finished);
    ASSERT_EQ(DosWaitThread(&next, DCWW_WAIT), NO_ERROR);
    DosCloseEventSem(g_teardown_may_finish);
}

TEST(DosThreads, ExitProcessEndsWithTheResultCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(DosExit(EXIT_PROCESS, 7), ::testing::ExitedWithCode(7), "");
}

TEST(DosThreads, PriorityIsRecorded) {
    EXPECT_EQ(DosSetPriority(PRTYS_THREAD, PRTYC_IDLETIME, 0, 0), NO_ERROR);
    EXPECT_EQ(DosSetPriority(PRTYS_THREAD, PRTYC_REGULAR, 31, 0), NO_ERROR);
    EXPECT_EQ(DosSetPriority(PRTYS_THREAD, PRTYC_NOCHANGE, 0, 0), NO_ERROR);
}
