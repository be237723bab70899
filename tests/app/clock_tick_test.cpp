#include "clock_timer.h"
#include "draw_inputs.h"
#include "main_window.h"
#include "pmgpi.h"
#include "recording.h"
#include "running_program.h"

namespace {

using quotara_test::RunningProgram;
using testkit::Primitive;

std::size_t polylines_in(const testkit::Recording& recording, LONG color) {
    std::size_t n = 0;
    for (const auto& p : recording.of_kind(Primitive::Kind::PolyLine))
        n += p.color == color;
    return n;
}

class ClockTick : public RunningProgram {
  protected:
    explicit ClockTick(int minute = 0, int second = 0) : RunningProgram(15, minute, second) {}
    void SetUp() override {
        ASSERT_EQ(start(), 1);
        ASSERT_TRUE(wait_for_picture());
        ASSERT_TRUE(settle());
    }
    // The hands' time as the drawing inputs hold it.
    static DATETIME hands() {
        DRAWINPUTS inputs;
        CopyDrawInputs(&Parm, &inputs);
        return inputs.dtHands;
    }
    // One second on the clock, and the tick it makes: the hands' time moves on. (A repaint
    // of the face also draws a grey second hand, so the recording cannot tell the tick.)
    void tick() {
        ASSERT_TRUE(settle());
        const DATETIME before = hands();
        m_clock.advance_ms(1000);
        ASSERT_TRUE(testkit::pump_until([&] { return hands().seconds != before.seconds; }));
    }
};

TEST_F(ClockTick, FaceStartsAtTheTimeOfCreation) {
    EXPECT_EQ(dtPrevious.hours, 15); // 15:00 puts the hour hand at 3 o'clock
    EXPECT_EQ(dtPrevious.minutes, 0);
    EXPECT_EQ(dtPrevious.seconds, 0);
}

TEST_F(ClockTick, WithinAMinuteOnlyTheSecondHandIsErased) {
    testkit::Recording recording(Parm.hpsClient);
    ASSERT_TRUE(recording.is_attached());
    tick();
    EXPECT_EQ(polylines_in(recording, CLR_BACKGROUND), 1u);
    EXPECT_EQ(polylines_in(recording, CLR_DARKBLUE), 2u);
    EXPECT_EQ(dtPrevious.seconds, 1);
    EXPECT_EQ(recording.count(Primitive::Kind::Box), 0u); // the face is not redrawn
}

class ClockTickAtMinuteEnd : public ClockTick {
  protected:
    ClockTickAtMinuteEnd() : ClockTick(0, 59) {}
};

TEST_F(ClockTickAtMinuteEnd, ANewMinuteErasesAllHands) {
    testkit::Recording recording(Parm.hpsClient);
    tick();
    EXPECT_EQ(polylines_in(recording, CLR_BACKGROUND), 3u);
    EXPECT_EQ(dtPrevious.minutes, 1);
    EXPECT_EQ(dtPrevious.seconds, 0);
}

} // namespace
