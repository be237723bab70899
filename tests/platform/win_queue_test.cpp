// Message queues: posting and reading order, peeking by range, timers that never pile up,
// paint messages made only when the queue is otherwise empty, wake-ups across threads, sending
// to another thread's window, and sends to a queue that is destroyed before it takes them.
#include "doscalls.h"
#include "message_log.h"
#include "pmwin.h"
#include "thread_probe.h"
#include "virtual_clock.h"
#include "watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace {

using testkit::posted;
using testkit::sent;

constexpr ULONG kDouble = WM_USER + 50; // answers twice its first parameter

MRESULT answering_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == kDouble)
        return MRFROMLONG(LONGFROMMP(mp1) * 2);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// A thread with its own queue and window that serves nothing until it is told what to do.
class QueueThread {
  public:
    template <class Body> explicit QueueThread(Body body) {
        std::promise<std::pair<HMQ, HWND>> made;
        auto ready = made.get_future();
        m_thread = std::thread([body, made = std::move(made)]() mutable {
            HAB hab = WinInitialize(0);
            HMQ hmq = WinCreateMsgQueue(hab, 0);
            WinRegisterClass(hab, "QueueThreadWindow", answering_proc, 0, 0);
            HWND hwnd = WinCreateWindow(HWND_DESKTOP, "QueueThreadWindow", "", 0, 0, 0, 10, 10, 0,
                                        0, 1, nullptr, nullptr);
            made.set_value({hmq, hwnd});
            body(hmq, hwnd);
            WinDestroyWindow(hwnd);
            WinDestroyMsgQueue(hmq); // a second destroy after the body's is harmless
            WinTerminate(hab);
        });
        std::tie(m_hmq, m_hwnd) = ready.get();
    }
    ~QueueThread() { m_thread.join(); }
    HMQ hmq() const { return m_hmq; }
    HWND hwnd() const { return m_hwnd; }

  private:
    std::thread m_thread;
    HMQ m_hmq = 0;
    HWND m_hwnd = 0;
};

class QueueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_hab = WinInitialize(0);
        ASSERT_NE(m_hab, 0u);
        m_hmq = WinCreateMsgQueue(m_hab, 0);
        ASSERT_NE(m_hmq, 0u);
        WinRegisterClass(m_hab, "QueueTestWindow", answering_proc, 0, 8);
        m_hwnd = WinCreateWindow(HWND_DESKTOP, "QueueTestWindow", "", 0, 0, 0, 10, 10, 0, 0, 1,
                                 nullptr, nullptr);
        ASSERT_NE(m_hwnd, 0u);
        m_log.watch(m_hwnd);
    }
    void TearDown() override {
        WinDestroyWindow(m_hwnd);
        WinDestroyMsgQueue(m_hmq);
        WinTerminate(m_hab);
    }
    // Reads and dispatches what the queue holds; returns the numbers read.
    std::vector<ULONG> drain() {
        std::vector<ULONG> taken;
        QMSG msg;
        while (WinPeekMsg(m_hab, &msg, 0, 0, 0, PM_REMOVE)) {
            taken.push_back(msg.msg);
            WinDispatchMsg(m_hab, &msg); // a paint stays until it is validated
        }
        return taken;
    }

    testkit::Watchdog m_watchdog{30};
    testkit::MessageLog m_log;
    HAB m_hab = 0;
    HMQ m_hmq = 0;
    HWND m_hwnd = 0;
};

TEST_F(QueueTest, PostedMessagesComeInOrderAndPeekByRangeLeavesThem) {
    WinPostMsg(m_hwnd, WM_USER + 1, nullptr, nullptr);
    WinPostMsg(m_hwnd, WM_USER + 5, nullptr, nullptr);
    WinPostMsg(m_hwnd, WM_USER + 3, nullptr, nullptr);
    QMSG msg;
    ASSERT_TRUE(WinPeekMsg(m_hab, &msg, 0, WM_USER + 3, WM_USER + 5, PM_NOREMOVE));
    EXPECT_EQ(msg.msg, WM_USER + 5);
    EXPECT_FALSE(WinPeekMsg(m_hab, &msg, 0, WM_USER + 6, WM_USER + 9, PM_NOREMOVE));
    drain();
    EXPECT_TRUE(m_log.matches({posted(WM_USER + 1), posted(WM_USER + 5), posted(WM_USER + 3)}));
    EXPECT_TRUE(drain().empty());
}

TEST_F(QueueTest, GetMsgReturnsFalseOnQuitAndDispatchCallsTheProcedure) {
    WinPostMsg(m_hwnd, WM_USER + 7, MPFROMLONG(3), nullptr);
    WinPostMsg(m_hwnd, WM_QUIT, nullptr, nullptr);
    QMSG msg;
    ASSERT_TRUE(WinGetMsg(m_hab, &msg, 0, 0, 0));
    WinDispatchMsg(m_hab, &msg);
    EXPECT_TRUE(m_log.matches({posted(WM_USER + 7).with_mp1(3)}));
    EXPECT_FALSE(WinGetMsg(m_hab, &msg, 0, 0, 0));
    EXPECT_EQ(msg.msg, WM_QUIT);
}

TEST_F(QueueTest, TimerMakesOneMessageWhateverTheTicksMissed) {
    testkit::VirtualClock clock(2026, 12, 20, 10, 0, 0);
    WinStartTimer(m_hab, m_hwnd, 4, 1000);
    EXPECT_TRUE(drain().empty());
    clock.advance_ms(10500);
    QMSG msg;
    ASSERT_TRUE(WinPeekMsg(m_hab, &msg, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.msg, WM_TIMER);
    EXPECT_EQ(SHORT1FROMMP(msg.mp1), 4);
    drain();
    EXPECT_TRUE(m_log.matches({posted(WM_TIMER).with_short1(4)}));
    clock.advance_ms(999);
    EXPECT_TRUE(drain().empty());
    clock.advance_ms(1);
    EXPECT_EQ(drain(), (std::vector<ULONG>{WM_TIMER}));
    // Starting it again sets the new period from now.
    WinStartTimer(m_hab, m_hwnd, 4, 5000);
    clock.advance_ms(4999);
    EXPECT_TRUE(drain().empty());
    clock.advance_ms(1);
    EXPECT_EQ(drain(), (std::vector<ULONG>{WM_TIMER}));
    EXPECT_TRUE(WinStopTimer(m_hab, m_hwnd, 4));
    clock.advance_ms(60000);
    EXPECT_TRUE(drain().empty());
}

TEST_F(QueueTest, PaintComesAfterPostedMessagesAndOnlyWhileInvalid) {
    WinShowWindow(m_hwnd, TRUE);
    drain(); // showing invalidates; the default procedure validates
    m_log.clear();
    WinPostMsg(m_hwnd, WM_USER + 1, nullptr, nullptr);
    WinInvalidateRect(m_hwnd, nullptr, FALSE);
    WinPostMsg(m_hwnd, WM_USER + 2, nullptr, nullptr);
    drain();
    EXPECT_TRUE(m_log.matches({posted(WM_USER + 1), posted(WM_USER + 2), posted(WM_PAINT)}));
}

TEST_F(QueueTest, SendWithinTheThreadCallsTheProcedureAtOnce) {
    EXPECT_EQ(LONGFROMMR(WinSendMsg(m_hwnd, kDouble, MPFROMLONG(4), nullptr)), 8);
    EXPECT_TRUE(m_log.matches({sent(kDouble).with_mp1(4)}));
    EXPECT_TRUE(drain().empty());
}

TEST_F(QueueTest, PostFromAnotherThreadWakesAWaitingReader) {
    // The reader blocks first: the poster waits until this thread's read is under way.
    HEV reading = 0;
    ASSERT_EQ(DosCreateEventSem(nullptr, &reading, 0, FALSE), NO_ERROR);
    std::thread poster([&] {
        DosWaitEventSem(reading, SEM_INDEFINITE_WAIT);
        WinPostMsg(m_hwnd, WM_USER + 9, nullptr, nullptr);
    });
    DosPostEventSem(reading);
    QMSG msg;
    ASSERT_TRUE(WinGetMsg(m_hab, &msg, 0, WM_USER, WM_USER + 100));
    EXPECT_EQ(msg.msg, WM_USER + 9);
    poster.join();
    DosCloseEventSem(reading);
}

TEST_F(QueueTest, BareQueueOfAWorkerThreadReceivesQueueMessages) {
    std::promise<HMQ> made;
    std::atomic<ULONG> received{0};
    std::thread worker([&] {
        HAB hab = WinInitialize(0);
        HMQ hmq = WinCreateMsgQueue(hab, 0);
        made.set_value(hmq);
        QMSG msg;
        while (WinGetMsg(hab, &msg, 0, 0, 0))
            received = msg.msg;
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    });
    const HMQ worker_queue = made.get_future().get();
    EXPECT_TRUE(WinPostQueueMsg(worker_queue, WM_USER + 8, nullptr, nullptr));
    EXPECT_TRUE(WinPostQueueMsg(worker_queue, WM_QUIT, nullptr, nullptr));
    worker.join();
    EXPECT_EQ(received, WM_USER + 8);
    EXPECT_FALSE(WinPostQueueMsg(worker_queue, WM_USER, nullptr, nullptr));
}

TEST_F(QueueTest, SendFromAnotherThreadRunsOnTheWindowsThread) {
    auto answer = std::async(std::launch::async, [&] {
        return LONGFROMMR(WinSendMsg(m_hwnd, kDouble, MPFROMLONG(21), nullptr));
    });
    // The handed-over call runs while this thread reads its queue: the message it answers is
    // posted after the send, so reading it means the send was served first.
    ASSERT_TRUE(testkit::await_sends_waiting(m_hmq));
    WinPostMsg(m_hwnd, WM_USER + 2, nullptr, nullptr);
    QMSG msg;
    ASSERT_TRUE(WinGetMsg(m_hab, &msg, 0, 0, 0));
    WinDispatchMsg(m_hab, &msg);
    EXPECT_EQ(answer.get(), 42);
    EXPECT_TRUE(m_log.matches({sent(kDouble).with_mp1(21), posted(WM_USER + 2)}));
}

// The thread of the window waits on a semaphore; the waits the program uses keep serving calls
// sent to it meanwhile, on the real clock and on a virtual one.
TEST(QueueWaits, SemaphoreWaitsOfAQueueThreadServeSendsMeanwhile) {
    testkit::Watchdog watchdog(30);
    HEV event = 0;
    HMTX mutex = 0;
    ASSERT_EQ(DosCreateEventSem(nullptr, &event, 0, FALSE), NO_ERROR);
    ASSERT_EQ(DosCreateMutexSem(nullptr, &mutex, 0, TRUE), NO_ERROR);
    std::promise<APIRET> event_rc;
    std::promise<APIRET> mutex_rc;
    {
        QueueThread owner([&](HMQ, HWND) {
            event_rc.set_value(WinWaitEventSem(event, SEM_INDEFINITE_WAIT));
            mutex_rc.set_value(WinRequestMutexSem(mutex, 60'000));
            DosReleaseMutexSem(mutex);
        });
        ASSERT_TRUE(testkit::await_sem_waiters(event));
        EXPECT_EQ(LONGFROMMR(WinSendMsg(owner.hwnd(), kDouble, MPFROMLONG(5), nullptr)), 10);
        DosPostEventSem(event);
        EXPECT_EQ(event_rc.get_future().get(), NO_ERROR);
        ASSERT_TRUE(testkit::await_sem_waiters(mutex));
        EXPECT_EQ(LONGFROMMR(WinSendMsg(owner.hwnd(), kDouble, MPFROMLONG(6), nullptr)), 12);
        DosReleaseMutexSem(mutex);
        EXPECT_EQ(mutex_rc.get_future().get(), NO_ERROR);
    }
    DosCloseEventSem(event);
    DosCloseMutexSem(mutex);
}

TEST(QueueWaits, TimedQueueThreadWaitsFollowTheLayerClock) {
    testkit::Watchdog watchdog(30);
    HEV event = 0;
    ASSERT_EQ(DosCreateEventSem(nullptr, &event, 0, FALSE), NO_ERROR);
    {
        // Real clock: the wait ends by itself, never early.
        std::promise<APIRET> rc;
        std::promise<std::chrono::steady_clock::duration> took;
        QueueThread owner([&](HMQ, HWND) {
            const auto start = std::chrono::steady_clock::now();
            rc.set_value(WinWaitEventSem(event, 40));
            took.set_value(std::chrono::steady_clock::now() - start);
        });
        EXPECT_EQ(rc.get_future().get(), ERROR_TIMEOUT);
        EXPECT_GE(took.get_future().get(), std::chrono::milliseconds(40));
    }
    {
        // Virtual clock: only an advance to the deadline ends it, and a send is served before.
        testkit::VirtualClock clock(2026, 12, 20, 10, 0, 0);
        std::promise<APIRET> rc;
        auto ended = rc.get_future();
        QueueThread owner([&](HMQ, HWND) { rc.set_value(WinWaitEventSem(event, 20'000)); });
        ASSERT_TRUE(testkit::await_sem_waiters(event));
        clock.advance_ms(19'999);
        EXPECT_EQ(LONGFROMMR(WinSendMsg(owner.hwnd(), kDouble, MPFROMLONG(7), nullptr)), 14);
        EXPECT_EQ(ended.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
        clock.advance_ms(1);
        EXPECT_EQ(ended.get(), ERROR_TIMEOUT);
    }
    DosCloseEventSem(event);
}

TEST(QueueWaits, SendToAQueueDestroyedBeforeItTakesTheCallFails) {
    testkit::Watchdog watchdog(30);
    HEV destroy = 0;
    ASSERT_EQ(DosCreateEventSem(nullptr, &destroy, 0, FALSE), NO_ERROR);
    QueueThread owner([&](HMQ hmq, HWND) {
        DosWaitEventSem(destroy, SEM_INDEFINITE_WAIT); // serves nothing meanwhile
        WinDestroyMsgQueue(hmq);
    });
    // A sender with a queue of its own and one without: both are answered with failure.
    auto with_queue = std::async(std::launch::async, [&] {
        HAB hab = WinInitialize(0);
        HMQ hmq = WinCreateMsgQueue(hab, 0);
        const MRESULT result = WinSendMsg(owner.hwnd(), kDouble, MPFROMLONG(1), nullptr);
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
        return result;
    });
    auto without_queue = std::async(std::launch::async, [&] {
        return WinSendMsg(owner.hwnd(), kDouble, MPFROMLONG(2), nullptr);
    });
    ASSERT_TRUE(testkit::await_sends_waiting(owner.hmq(), 2));
    DosPostEventSem(destroy);
    EXPECT_EQ(with_queue.get(), nullptr);
    EXPECT_EQ(without_queue.get(), nullptr);
    // Sends after the queue is gone fail at once.
    EXPECT_EQ(WinSendMsg(owner.hwnd(), kDouble, MPFROMLONG(3), nullptr), nullptr);
    DosCloseEventSem(destroy);
}

} // namespace
