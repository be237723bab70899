// Where windows are and where the pointer is, asked from the GUI thread and from a worker
// (the draw thread asks both during a sizing pass), and the wait pointer that such a pass sets
// and takes back only while the pointer is inside the client.
#include "gui_user.h"
#include "pmwin.h"
#include "watchdog.h"

#include <gtest/gtest.h>

#include <future>
#include <utility>

namespace {

MRESULT plain_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

template <class F> auto on_worker(F f) {
    return std::async(std::launch::async, f).get();
}

POINTL client_to_desktop(HWND client, POINTL point) {
    WinMapWindowPoints(client, HWND_DESKTOP, &point, 1);
    return point;
}

// Points compared and printed as (x, y).
std::pair<LONG, LONG> xy(const POINTL& point) {
    return {point.x, point.y};
}

// What the draw thread does around a sizing pass: the shape changes only while the pointer is
// inside the client.
void set_pointer_if_inside(HWND client, HPOINTER pointer) {
    POINTL at;
    RECTL rect;
    WinQueryPointerPos(HWND_DESKTOP, &at);
    WinMapWindowPoints(HWND_DESKTOP, client, &at, 1);
    WinQueryWindowRect(client, &rect);
    if (WinPtInRect(0, &rect, &at))
        WinSetPointer(HWND_DESKTOP, pointer);
}

class PointerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_hab = WinInitialize(0);
        m_hmq = WinCreateMsgQueue(m_hab, 0);
        WinRegisterClass(m_hab, "PointerTestClient", plain_proc, 0, 0);
        ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER;
        m_frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "PointerTestClient",
                                     "Pointer", WS_VISIBLE, 0, 0, &m_client);
        ASSERT_NE(m_frame, 0u);
        move_frame(120, 90);
        // The pointer enters and leaves only a window the window system shows.
        ASSERT_TRUE(testkit::pump_until([&] { return testkit::is_on_screen(m_frame); }));
    }
    void TearDown() override {
        WinDestroyWindow(m_frame);
        WinDestroyMsgQueue(m_hmq);
        WinTerminate(m_hab);
    }
    // Moves the frame and waits until the window system has moved it.
    void move_frame(LONG x, LONG y) {
        WinSetWindowPos(m_frame, 0, x, y, 0, 0, SWP_MOVE);
        ASSERT_TRUE(testkit::pump_until([&] { return frame_pos().x == x; }));
    }
    SWP frame_pos() const {
        SWP swp{};
        WinQueryWindowPos(m_frame, &swp);
        return swp;
    }
    POINTL client_centre() const {
        RECTL rect;
        WinQueryWindowRect(m_client, &rect);
        return client_to_desktop(m_client, {rect.xRight / 2, rect.yTop / 2});
    }

    testkit::Watchdog m_watchdog{30};
    HAB m_hab = 0;
    HMQ m_hmq = 0;
    HWND m_frame = 0;
    HWND m_client = 0;
};

TEST_F(PointerTest, PointsMapAlikeOnEveryThread) {
    for (const POINTL place : {POINTL{60, 90}, POINTL{300, 200}}) {
        move_frame(place.x, place.y);
        const POINTL corner = client_to_desktop(m_client, {0, 0});
        // The client lies inside its frame, wherever that was put.
        const SWP frame = frame_pos();
        EXPECT_GE(corner.x, frame.x);
        EXPECT_GE(corner.y, frame.y);
        EXPECT_LE(corner.x, frame.x + frame.cx);
        EXPECT_LE(corner.y, frame.y + frame.cy);
        EXPECT_EQ(xy(on_worker([&] { return client_to_desktop(m_client, {0, 0}); })), xy(corner));
        const POINTL back = on_worker([&] {
            POINTL point = corner;
            WinMapWindowPoints(HWND_DESKTOP, m_client, &point, 1);
            return point;
        });
        EXPECT_EQ(xy(back), xy(POINTL{0, 0}));
    }
}

TEST_F(PointerTest, WorkerSeesWhereThePointerIs) {
    const POINTL centre = client_centre();
    testkit::move_pointer(centre);
    const POINTL seen = on_worker([] {
        POINTL at;
        WinQueryPointerPos(HWND_DESKTOP, &at);
        return at;
    });
    EXPECT_EQ(xy(seen), xy(centre));
}

TEST_F(PointerTest, WaitPointerEndsEvenWhenThePointerLeftTheClientMeanwhile) {
    struct Case {
        const char* what;
        bool leaves;  // the pointer leaves the client during the pass
        bool returns; // and comes back before the pass ends
    };
    for (const Case c : {Case{"stays inside", false, false}, Case{"leaves", true, false},
                         Case{"leaves and returns", true, true}}) {
        SCOPED_TRACE(c.what);
        testkit::move_pointer(client_centre());
        on_worker([&] { set_pointer_if_inside(m_client, WinQuerySysPointer(0, SPTR_WAIT, 0)); });
        ASSERT_TRUE(testkit::pump_until([] { return testkit::is_wait_pointer_shown(); }));
        if (c.leaves) {
            RECTL rect;
            WinQueryWindowRect(m_client, &rect);
            testkit::move_pointer(client_to_desktop(m_client, {rect.xRight + 40, rect.yTop / 2}));
        }
        if (c.returns)
            testkit::move_pointer(client_centre());
        on_worker([&] { set_pointer_if_inside(m_client, WinQuerySysPointer(0, SPTR_ARROW, 0)); });
        // The arrow is back once the handed-over pointer changes have run.
        EXPECT_TRUE(testkit::pump_until([] { return !testkit::is_wait_pointer_shown(); }));
    }
}

} // namespace
