// The stop mark: set from another thread while a drawing holds the presentation space, it
// makes the rest of the drawing produce nothing until it is cleared.
#include "gpi_test_support.h"
#include "host/gpi_recorder.h"
#include "recording.h"
#include "watchdog.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

using namespace gpi_test;
using Kind = testkit::Primitive::Kind;

namespace {

// Sets and clears the stop mark of a presentation space and checks which drawing calls take
// effect, by their return values, the pels on the surface and the recorded primitives. One test
// runs a shared table of calls twice, first marked and then cleared. Another parks a drawing
// thread inside the record hook so that the main thread can set the mark in the middle of a call.
// The last lets two threads fill alternate rows of one space and checks that no call is lost.
class GpiStopDrawTest : public GpiTest {};

// Every drawing call the program makes, each reporting whether it drew.
const std::vector<std::pair<const char*, std::function<bool(HPS)>>> drawing_calls = {
    {"GpiMove",
     [](HPS h) {
         // The order of the table counts, as each call starts at the current position the one
         // before it left: the line runs from (5,5) to (20,5), the polyline ends at (5,20), and
         // the box spans from there to (15,15).
         const POINTL p{5, 5};
         return GpiMove(h, &p) == TRUE;
     }},
    {"GpiLine",
     [](HPS h) {
         const POINTL p{20, 5};
         return GpiLine(h, &p) == GPI_OK;
     }},
    {"GpiPolyLine",
     [](HPS h) {
         const POINTL p[] = {{20, 20}, {5, 20}};
         return GpiPolyLine(h, 2, p) == GPI_OK;
     }},
    {"GpiBox",
     [](HPS h) {
         const POINTL p{15, 15};
         return GpiBox(h, DRO_FILL, &p, 0, 0) == GPI_OK;
     }},
    {"GpiBeginArea", [](HPS h) { return GpiBeginArea(h, BA_NOBOUNDARY) == TRUE; }},
    {"GpiCharStringAt",
     [](HPS h) {
         const POINTL p{2, 8};
         return GpiCharStringAt(h, &p, 3, "abc") == GPI_OK;
     }},
    {"GpiCharString", [](HPS h) { return GpiCharString(h, 3, "abc") == GPI_OK; }},
    {"WinFillRect",
     [](HPS h) {
         const RECTL r{0, 0, 10, 10};
         return WinFillRect(h, &r, CLR_RED) == TRUE;
     }},
    {"GpiErase", [](HPS h) { return GpiErase(h) == TRUE; }},
};

TEST_F(GpiStopDrawTest, EveryDrawingCallIsSuppressedUntilCleared) {
    testkit::Surface surface(30, 30, 0x123456);
    const HPS hps = make_ps(surface.hdc());
    testkit::Recording recording(hps);
    ASSERT_TRUE(recording.is_attached());
    ASSERT_TRUE(GpiSetStopDraw(hps, SDW_ON));
    EXPECT_EQ(GpiQueryStopDraw(hps), SDW_ON);
    for (const auto& [name, call] : drawing_calls)
        EXPECT_FALSE(call(hps)) << name;
    // Kept out of the table because it closes the area that the table's GpiBeginArea opens, so it
    // has to run after the loop.
    EXPECT_EQ(GpiEndArea(hps), GPI_ERROR);
    EXPECT_EQ(surface.count(0x123456), 30u * 30u) << "nothing reached the surface";
    EXPECT_TRUE(recording.primitives().empty());
    EXPECT_TRUE(GpiSetColor(hps, CLR_BLUE)) << "attributes still change";

    ASSERT_TRUE(GpiSetStopDraw(hps, SDW_OFF));
    EXPECT_EQ(GpiQueryStopDraw(hps), SDW_OFF);
    for (const auto& [name, call] : drawing_calls)
        EXPECT_TRUE(call(hps)) << name;
    EXPECT_EQ(GpiEndArea(hps), GPI_OK);
    // The nine calls of the table and the closing GpiEndArea make ten records; GpiMove is among
    // them although it paints nothing.
    EXPECT_EQ(recording.primitives().size(), drawing_calls.size() + 1);
    // GpiErase is last in the table, so it wipes whatever the earlier calls left as well as the
    // background colour.
    EXPECT_EQ(surface.count(0x123456), 0u) << "the erase reached the surface";
}

TEST_F(GpiStopDrawTest, MarkFromAnotherThreadGetsThroughWhileADrawingHoldsTheSpace) {
    testkit::Watchdog watchdog(30, "stop mark while drawing");
    testkit::Surface surface(40, 40);
    const HPS hps = make_ps(surface.hdc());

    // The hook runs inside the drawing call, with the presentation space locked: hold the
    // first line there until the other thread has set the mark.
    std::mutex mutex;
    // One condition variable serves both directions: is_inside tells the main thread that the
    // drawer is in the hook, and is_marked lets the drawer go on. Both flags are guarded by mutex.
    std::condition_variable cv;
    bool is_inside = false;
    bool is_marked = false;
    ASSERT_TRUE(platform::host::set_gpi_record_hook(hps, [&](const platform::host::GpiRecord& r) {
        // Moves reach the hook too, and only a line may park the drawer.
        if (r.kind != platform::host::GpiRecord::Kind::Line)
            return;
        std::unique_lock lock(mutex);
        // Once the mark is set, a later line must pass straight through.
        if (is_marked)
            return;
        is_inside = true;
        cv.notify_all();
        cv.wait(lock, [&] { return is_marked; });
    }));

    std::atomic<int> drawn{0};
    std::atomic<int> refused{0};
    std::thread drawer([&] {
        for (LONG y = 0; y < 40; ++y) {
            const POINTL from{0, y};
            const POINTL to{39, y};
            GpiMove(hps, &from);
            if (GpiLine(hps, &to) == GPI_OK)
                ++drawn;
            else
                ++refused;
        }
    });
    {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return is_inside; });
    }
    // The drawer is still inside GpiLine here and waits for is_marked, which is set only further
    // down. If setting or querying the mark waited for the space's lock, neither thread could move
    // and the watchdog would have to step in.
    ASSERT_TRUE(GpiSetStopDraw(hps, SDW_ON));
    EXPECT_EQ(GpiQueryStopDraw(hps), SDW_ON);
    {
        std::lock_guard lock(mutex);
        // Changed under the mutex, so the drawer cannot miss the wake-up between testing the flag
        // and going to sleep.
        is_marked = true;
    }
    cv.notify_all();
    drawer.join();
    // The hook refers to locals of this test, so it is removed before they go out of scope, and
    // only after the drawer has finished.
    platform::host::set_gpi_record_hook(hps, {});

    EXPECT_EQ(drawn.load(), 1) << "only the line already under way";
    EXPECT_EQ(refused.load(), 39);
    EXPECT_EQ(surface.count(black), 40u);

    ASSERT_TRUE(GpiSetStopDraw(hps, SDW_OFF));
    const POINTL from{0, 20};
    const POINTL to{39, 20};
    GpiMove(hps, &from);
    EXPECT_EQ(GpiLine(hps, &to), GPI_OK);
    // Row 20 was among the refused ones, so it adds 40 new pels to the 40 of row 0.
    EXPECT_EQ(surface.count(black), 80u);
}

TEST_F(GpiStopDrawTest, TwoThreadsDrawingOneSpaceAreSerialised) {
    testkit::Watchdog watchdog(60, "two threads on one presentation space");
    testkit::Surface surface(64, 64);
    const HPS hps = make_ps(surface.hdc());
    testkit::Recording recording(hps);
    auto draw_rows = [hps](LONG first) {
        for (int round = 0; round < 20; ++round)
            for (LONG y = first; y < 64; y += 2) {
                // Rectangles carry their own position, so the threads' calls may interleave.
                const RECTL row{0, y, 64, y + 1};
                // The right and top edges of a rectangle are not filled, so this covers exactly
                // one row of 64 pels.
                WinFillRect(hps, &row, CLR_BLACK);
            }
    };
    std::thread a(draw_rows, 0);
    std::thread b(draw_rows, 1);
    a.join();
    b.join();
    // Two threads, 20 rounds and 32 rows each make 1280 records. Later rounds repaint the same
    // rows, so the pels alone could not show a lost call.
    EXPECT_EQ(recording.count(Kind::FillRect), 2u * 20u * 32u);
    EXPECT_EQ(surface.count(black), 64u * 64u);
}

} // namespace
