// Mutex and event semaphores: owner semantics, return codes, and timed waits that follow the
// layer clock (a virtual clock wakes them only when advanced past their deadline).
#include "clock.h"
#include "doscalls.h"
#include "thread_probe.h"
#include "virtual_clock.h"
#include "watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Runs f on another thread and returns its result.
template <class F> auto on_other_thread(F f) {
    // The explicit launch policy matters: a deferred call would run on the calling thread inside
    // get(), and the ownership checks would then see the owner itself. Waiting for the result here
    // also keeps whatever f captured by reference alive while it runs.
    return std::async(std::launch::async, f).get();
}

// Once the waiter is blocked on the semaphore: advancing the virtual clock to one
// millisecond before its limit leaves it waiting, the last millisecond ends the wait.
APIRET advance_past_limit(ULONG hsem, std::future<APIRET>& waiter, std::int64_t limit_ms) {
    // The waiter must be blocked before the clock moves. With a limit of 1000, a waiter that
    // started only after the 999 ms step would have its deadline at 1999, and the final
    // millisecond would not end its wait.
    EXPECT_TRUE(testkit::await_sem_waiters(hsem));
    platform::clock::advance_ms(limit_ms - 1);
    EXPECT_TRUE(testkit::await_sem_waiters(hsem)); // still (or again) waiting
    // A poll in real time, not virtual time: it only asks whether the thread has already returned.
    EXPECT_EQ(waiter.wait_for(0ms), std::future_status::timeout);
    platform::clock::advance_ms(1);
    // Blocks until the waiter returns and uses up the future, so each waiter can be passed here
    // only once.
    return waiter.get();
}

// Starts wait on another thread and hands it back once it is blocked on the semaphore.
template <class Wait> std::future<APIRET> blocked_waiter(ULONG hsem, Wait wait) {
    // The callables passed in capture the test's locals by reference, so those must outlive the
    // wait. A future from std::async also blocks in its destructor until its thread is done, so
    // each test has to end the wait it started.
    auto waiter = std::async(std::launch::async, wait);
    EXPECT_TRUE(testkit::await_sem_waiters(hsem));
    return waiter;
}

// Every case runs under a watchdog: a wait that never wakes fails it instead of the run.
class DosSemaphores : public ::testing::Test {
  protected:
    // GoogleTest's ASSERT macros cannot be used in a function that returns a value. A failed
    // creation is therefore recorded and the handle stays 0.
    static HMTX new_mutex(BOOL is_owned) {
        HMTX mutex = 0;
        EXPECT_EQ(DosCreateMutexSem(nullptr, &mutex, 0, is_owned), NO_ERROR);
        return mutex;
    }
    static HEV new_event() {
        HEV event = 0;
        EXPECT_EQ(DosCreateEventSem(nullptr, &event, 0, FALSE), NO_ERROR);
        return event;
    }

    testkit::Watchdog m_watchdog{20};
};

} // namespace

TEST_F(DosSemaphores, MutexIsRecursiveAndOwnedByItsThread) {
    HMTX mutex = 0;
    ASSERT_EQ(DosCreateMutexSem(nullptr, &mutex, DC_SEM_SHARED, FALSE), NO_ERROR);
    ASSERT_NE(mutex, 0u);
    // Creating a mutex without initial ownership does not make the creator its owner.
    EXPECT_EQ(DosReleaseMutexSem(mutex), ERROR_NOT_OWNER);
    EXPECT_EQ(DosRequestMutexSem(mutex, SEM_INDEFINITE_WAIT), NO_ERROR);
    // The owner's second request succeeds at once and is counted, so two releases are needed
    // before another thread can get the mutex.
    EXPECT_EQ(DosRequestMutexSem(mutex, SEM_IMMEDIATE_RETURN), NO_ERROR);

    EXPECT_EQ(on_other_thread([&] { return DosRequestMutexSem(mutex, SEM_IMMEDIATE_RETURN); }),
              ERROR_TIMEOUT);
    EXPECT_EQ(on_other_thread([&] { return DosReleaseMutexSem(mutex); }), ERROR_NOT_OWNER);

    EXPECT_EQ(DosReleaseMutexSem(mutex), NO_ERROR);
    // Still held once.
    EXPECT_EQ(on_other_thread([&] { return DosRequestMutexSem(mutex, SEM_IMMEDIATE_RETURN); }),
              ERROR_TIMEOUT);
    EXPECT_EQ(DosReleaseMutexSem(mutex), NO_ERROR);
    EXPECT_EQ(DosReleaseMutexSem(mutex), ERROR_NOT_OWNER);

    // Request and release share one call because each call gets its own thread, and only the
    // thread that took the mutex may release it. The first error, if there is one, is the result.
    EXPECT_EQ(on_other_thread([&] {
                  const APIRET rc = DosRequestMutexSem(mutex, SEM_IMMEDIATE_RETURN);
                  return rc != NO_ERROR ? rc : DosReleaseMutexSem(mutex);
              }),
              NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(mutex), NO_ERROR);
    EXPECT_EQ(DosRequestMutexSem(mutex, SEM_IMMEDIATE_RETURN), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosCloseMutexSem(mutex), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosCreateMutexSem(nullptr, nullptr, 0, FALSE), ERROR_INVALID_PARAMETER);
}

TEST_F(DosSemaphores, InitiallyOwnedMutexPassesToAWaiterOnRelease) {
    // Owned by the test thread from the start, so the waiter below has to block.
    const HMTX mutex = new_mutex(TRUE);
    std::atomic<bool> has_mutex{false};
    auto waiter = blocked_waiter(mutex, [&] {
        const APIRET rc = DosRequestMutexSem(mutex, SEM_INDEFINITE_WAIT);
        has_mutex = true;
        return rc == NO_ERROR ? DosReleaseMutexSem(mutex) : rc;
    });
    // Reliable without a delay: the waiter is known to be blocked, and this thread still holds the
    // mutex.
    EXPECT_FALSE(has_mutex);
    EXPECT_EQ(DosReleaseMutexSem(mutex), NO_ERROR);
    // The result is collected before the mutex is closed, so the close cannot cut off the waiter's
    // own request or release.
    EXPECT_EQ(waiter.get(), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(mutex), NO_ERROR);
}

TEST_F(DosSemaphores, TimedMutexRequestOnRealClockTimesOut) {
    const HMTX mutex = new_mutex(TRUE);
    // Taken before the other thread starts, so the measured time includes the whole wait. Only the
    // lower bound is checked, since a busy machine can make it longer.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(on_other_thread([&] { return DosRequestMutexSem(mutex, 40); }), ERROR_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 40ms);
    EXPECT_EQ(DosReleaseMutexSem(mutex), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(mutex), NO_ERROR);
}

TEST_F(DosSemaphores, TimedMutexRequestFollowsTheVirtualClock) {
    // Installed before any wait begins, so that the deadlines below are counted on the virtual
    // clock.
    testkit::VirtualClock virtual_clock(2024, 1, 2, 10, 0, 0);
    const HMTX mutex = new_mutex(TRUE);
    auto waiter = std::async(std::launch::async, [&] { return DosRequestMutexSem(mutex, 1000); });
    EXPECT_EQ(advance_past_limit(mutex, waiter, 1000), ERROR_TIMEOUT);

    // A release during the wait hands the mutex over before the deadline.
    auto second = blocked_waiter(mutex, [&] {
        // The clock is not advanced during this wait, so the 60,000 ms limit cannot be reached and
        // only the release can end it. The test thread still owns the mutex here, because the
        // first waiter timed out without getting it.
        const APIRET rc = DosRequestMutexSem(mutex, 60'000);
        return rc == NO_ERROR ? DosReleaseMutexSem(mutex) : rc;
    });
    EXPECT_EQ(DosReleaseMutexSem(mutex), NO_ERROR);
    EXPECT_EQ(second.get(), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(mutex), NO_ERROR);
}

TEST_F(DosSemaphores, EventPostAndResetReportTheirState) {
    HEV event = 0;
    ASSERT_EQ(DosCreateEventSem(nullptr, &event, DC_SEM_SHARED, FALSE), NO_ERROR);
    // A start value other than 0 shows that the reset writes the count even when it reports that
    // the event was already reset.
    ULONG count = 99;
    EXPECT_EQ(DosResetEventSem(event, &count), ERROR_ALREADY_RESET);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(DosWaitEventSem(event, SEM_IMMEDIATE_RETURN), ERROR_TIMEOUT);
    EXPECT_EQ(DosPostEventSem(event), NO_ERROR);
    // The second post changes nothing for waiters but is still counted, which is why the reset
    // below reports 2.
    EXPECT_EQ(DosPostEventSem(event), ERROR_ALREADY_POSTED);
    EXPECT_EQ(DosWaitEventSem(event, SEM_IMMEDIATE_RETURN), NO_ERROR);
    EXPECT_EQ(DosWaitEventSem(event, SEM_INDEFINITE_WAIT), NO_ERROR); // stays posted
    EXPECT_EQ(DosResetEventSem(event, &count), NO_ERROR);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(DosCloseEventSem(event), NO_ERROR);
    EXPECT_EQ(DosPostEventSem(event), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosWaitEventSem(event, 0), ERROR_INVALID_HANDLE);

    // Created in the posted state, which counts as one post: the first wait passes at once and the
    // reset reports 1.
    ASSERT_EQ(DosCreateEventSem(nullptr, &event, 0, TRUE), NO_ERROR);
    EXPECT_EQ(DosWaitEventSem(event, SEM_IMMEDIATE_RETURN), NO_ERROR);
    EXPECT_EQ(DosResetEventSem(event, &count), NO_ERROR);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(DosCloseEventSem(event), NO_ERROR);
    EXPECT_EQ(DosCreateEventSem(nullptr, nullptr, 0, FALSE), ERROR_INVALID_PARAMETER);
}

TEST_F(DosSemaphores, EventWaitEndsOnPostFromAnotherThread) {
    const HEV event = new_event();
    auto waiter =
        blocked_waiter(event, [&] { return DosWaitEventSem(event, SEM_INDEFINITE_WAIT); });
    // The wait has no limit and is already blocked, so this post is what ends it.
    EXPECT_EQ(DosPostEventSem(event), NO_ERROR);
    EXPECT_EQ(waiter.get(), NO_ERROR);
    EXPECT_EQ(DosCloseEventSem(event), NO_ERROR);
}

TEST_F(DosSemaphores, TimedEventWaitFollowsTheVirtualClock) {
    testkit::VirtualClock virtual_clock(2024, 1, 2, 10, 0, 0);
    const HEV event = new_event();

    auto waiter = std::async(std::launch::async, [&] { return DosWaitEventSem(event, 20'000); });
    EXPECT_EQ(advance_past_limit(event, waiter, 20'000), ERROR_TIMEOUT);

    // A sleep on the virtual clock is an advance too.
    auto sleeper_woken = blocked_waiter(event, [&] { return DosWaitEventSem(event, 500); });
    // Sleeping on this thread moves the shared clock by exactly the waiter's 500 ms, so a deadline
    // that is just reached already counts as a timeout. The waiter had to be blocked first, or its
    // limit would start after the sleep.
    DosSleep(500);
    EXPECT_EQ(sleeper_woken.get(), ERROR_TIMEOUT);

    // The event has not been posted so far, so this wait really blocks. The clock stands still
    // during it, which leaves the post as the only way to end it.
    auto posted = blocked_waiter(event, [&] { return DosWaitEventSem(event, 20'000); });
    EXPECT_EQ(DosPostEventSem(event), NO_ERROR);
    EXPECT_EQ(posted.get(), NO_ERROR);
    EXPECT_EQ(DosCloseEventSem(event), NO_ERROR);
}

TEST_F(DosSemaphores, CloseWakesWaiters) {
    const HEV event = new_event();
    auto waiter =
        blocked_waiter(event, [&] { return DosWaitEventSem(event, SEM_INDEFINITE_WAIT); });
    // Closing with a thread still waiting is the case under test: the waiter must return with an
    // invalid handle instead of waiting forever on an event that can no longer be posted.
    EXPECT_EQ(DosCloseEventSem(event), NO_ERROR);
    EXPECT_EQ(waiter.get(), ERROR_INVALID_HANDLE);
}
