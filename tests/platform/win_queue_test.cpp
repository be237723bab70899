// Message queues: posting and reading order, peeking by range, timers that never pile up,
// paint messages made only when the queue is otherwise empty, wake-ups across threads and
// sending to another thread's window.
#include "doscalls.h"
#include "pmwin.h"
#include "virtual_clock.h"
#include "watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

std::vector<ULONG>* g_log = nullptr;

MRESULT logging_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (g_log != nullptr && msg != WM_CREATE)
        g_log->push_back(msg);
    if (msg == WM_USER + 50)
        return MRFROMLONG(LONGFROMMP(mp1) * 2);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class QueueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_hab = WinInitialize(0);
        ASSERT_NE(m_hab, 0u);
        m_hmq = WinCreateMsgQueue(m_hab, 0);
        ASSERT_NE(m_hmq, 0u);
        WinRegisterClass(m_hab, "QueueTestWindow", logging_proc, 0, 8);
        m_hwnd = WinCreateWindow(HWND_DESKTOP, "QueueTestWindow", "", 0, 0, 0, 10, 10, 0, 0, 1,
                                 nullptr, nullptr);
        ASSERT_NE(m_hwnd, 0u);
        g_log = &m_log;
    }
    void TearDown() override {
        g_log = nullptr;
        WinDestroyWindow(m_hwnd);
        WinDestroyMsgQueue(m_hmq);
        WinTerminate(m_hab);
    }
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
    HAB m_hab = 0;
    HMQ m_hmq = 0;
    HWND m_hwnd = 0;
    std::vector<ULONG> m_log;
};

TEST_F(QueueTest, PostedMessagesComeInOrderAndPeekByRangeLeavesThem) {
    WinPostMsg(m_hwnd, WM_USER + 1, nullptr, nullptr);
    WinPostMsg(m_hwnd, WM_USER + 5, nullptr, nullptr);
    WinPostMsg(m_hwnd, WM_USER + 3, nullptr, nullptr);
    QMSG msg;
    ASSERT_TRUE(WinPeekMsg(m_hab, &msg, 0, WM_USER + 3, WM_USER + 5, PM_NOREMOVE));
    EXPECT_EQ(msg.msg, WM_USER + 5);
    EXPECT_FALSE(WinPeekMsg(m_hab, &msg, 0, WM_USER + 6, WM_USER + 9, PM_NOREMOVE));
    EXPECT_EQ(drain(), (std::vector<ULONG>{WM_USER + 1, WM_USER + 5, WM_USER + 3}));
    EXPECT_TRUE(drain().empty());
}

TEST_F(QueueTest, GetMsgReturnsFalseOnQuitAndDispatchCallsTheProcedure) {
    WinPostMsg(m_hwnd, WM_USER + 7, MPFROMLONG(3), nullptr);
    WinPostMsg(m_hwnd, WM_QUIT, nullptr, nullptr);
    QMSG msg;
    ASSERT_TRUE(WinGetMsg(m_hab, &msg, 0, 0, 0));
    WinDispatchMsg(m_hab, &msg);
    EXPECT_EQ(m_log, (std::vector<ULONG>{WM_USER + 7}));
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
    EXPECT_EQ(drain(), (std::vector<ULONG>{WM_TIMER}));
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
    WinPostMsg(m_hwnd, WM_USER + 1, nullptr, nullptr);
    WinInvalidateRect(m_hwnd, nullptr, FALSE);
    WinPostMsg(m_hwnd, WM_USER + 2, nullptr, nullptr);
    std::vector<ULONG> order;
    QMSG msg;
    while (WinPeekMsg(m_hab, &msg, 0, 0, 0, PM_REMOVE)) {
        order.push_back(msg.msg);
        WinDispatchMsg(m_hab, &msg);
    }
    EXPECT_EQ(order, (std::vector<ULONG>{WM_USER + 1, WM_USER + 2, WM_PAINT}));
}

TEST_F(QueueTest, PostFromAnotherThreadWakesAWaitingReader) {
    std::thread poster([this] {
        DosSleep(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        WinPostMsg(m_hwnd, WM_USER + 9, nullptr, nullptr);
    });
    QMSG msg;
    ASSERT_TRUE(WinGetMsg(m_hab, &msg, 0, WM_USER, WM_USER + 100));
    EXPECT_EQ(msg.msg, WM_USER + 9);
    poster.join();
}

TEST_F(QueueTest, BareQueueOfAWorkerThreadReceivesQueueMessages) {
    std::atomic<HMQ> worker_queue{0};
    std::atomic<ULONG> received{0};
    std::thread worker([&] {
        HAB hab = WinInitialize(0);
        worker_queue = WinCreateMsgQueue(hab, 0);
        QMSG msg;
        while (WinGetMsg(hab, &msg, 0, 0, 0))
            received = msg.msg;
        WinDestroyMsgQueue(worker_queue);
        WinTerminate(hab);
    });
    while (worker_queue == 0)
        std::this_thread::yield();
    EXPECT_TRUE(WinPostQueueMsg(worker_queue, WM_USER + 8, nullptr, nullptr));
    EXPECT_TRUE(WinPostQueueMsg(worker_queue, WM_QUIT, nullptr, nullptr));
    worker.join();
    EXPECT_EQ(received, WM_USER + 8);
    EXPECT_FALSE(WinPostQueueMsg(worker_queue, WM_USER, nullptr, nullptr));
}

TEST_F(QueueTest, SendFromAnotherThreadRunsOnTheWindowsThread) {
    std::atomic<ULONG> answer{0};
    std::thread sender(
        [&] { answer = LONGFROMMR(WinSendMsg(m_hwnd, WM_USER + 50, MPFROMLONG(21), nullptr)); });
    QMSG msg;
    // The handed-over call runs while this thread reads its queue.
    while (answer == 0)
        WinPeekMsg(m_hab, &msg, 0, 0, 0, PM_NOREMOVE);
    sender.join();
    EXPECT_EQ(answer, 42u);
    EXPECT_EQ(m_log, (std::vector<ULONG>{WM_USER + 50}));
}

} // namespace
