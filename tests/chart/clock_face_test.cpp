/*
 * Checks the clock's arithmetic on plain points first, then the marks and hands it draws on a
 * recorded surface. HandPositions turns the hour into one of 60 dial positions, RotatePoint turns
 * a point from 12 o'clock to such a position, and ScalePoint fits it to the clock square. The
 * drawing tests start after the first step: they give Clock and MoveHands hours that already are
 * dial positions, so 15 means 3 o'clock. Expected coordinates are cut toward zero, hence -79 where
 * exact geometry gives -80.
 */
#include "clock_face.h"
#include "pmgpi.h"
#include "recording.h"
#include "test_surface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Found by argument lookup for the global POINTL.
static bool operator==(const POINTL& a, const POINTL& b) {
    return a.x == b.x && a.y == b.y;
}
// Lets a failed comparison print coordinates instead of the raw bytes of the structure.
static void PrintTo(const POINTL& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}

namespace {

using testkit::Primitive;

struct HandTimeCase {
    int hours, minutes, seconds;
    // On the 60-step dial: five steps an hour plus one for each full twelve minutes, so 3:59 gives
    // 15 + 4 = 19.
    int hour_position;
};

class HourHand : public ::testing::TestWithParam<HandTimeCase> {};

TEST_P(HourHand, MovesOneStepEveryTwelveMinutes) {
    const HandTimeCase& c = GetParam();
    DATETIME dt = {};
    dt.hours = static_cast<UCHAR>(c.hours);
    dt.minutes = static_cast<UCHAR>(c.minutes);
    dt.seconds = static_cast<UCHAR>(c.seconds);
    // Rewrites the hour in place; minutes and seconds already are dial positions and must come
    // back unchanged.
    HandPositions(&dt);
    EXPECT_EQ(dt.hours, c.hour_position);
    EXPECT_EQ(dt.minutes, c.minutes);
    EXPECT_EQ(dt.seconds, c.seconds);
}

// 3:11 and 3:12 sit on either side of a step; 12 and 23 show the hour taken modulo 12, and
// 11:59:59 reaches the last position, 55 + 4 = 59.
INSTANTIATE_TEST_SUITE_P(Times, HourHand,
                         ::testing::Values(HandTimeCase{3, 0, 0, 15}, HandTimeCase{3, 59, 0, 19},
                                           HandTimeCase{3, 11, 0, 15}, HandTimeCase{3, 12, 0, 16},
                                           HandTimeCase{23, 0, 0, 55}, HandTimeCase{0, 0, 0, 0},
                                           HandTimeCase{12, 0, 0, 0}, HandTimeCase{11, 59, 59, 59}),
                         [](const auto& info) {
                             const HandTimeCase& c = info.param;
                             // The letters keep the numbers apart, so each time gets a distinct
                             // name made only of characters the framework accepts.
                             return "At" + std::to_string(c.hours) + "h" +
                                    std::to_string(c.minutes) + "m" + std::to_string(c.seconds) +
                                    "s";
                         });

TEST(RotatePoint, QuarterTurnTakesTheHourHandToThree) {
    // A closed hand outline pointing at 12: tail, side, tip, side and the tail again. The drawing
    // tests also find the tip at index 2.
    POINTL aptl[] = {{0, -15}, {10, 0}, {0, 60}, {-10, 0}, {0, -15}};
    RotatePoint(aptl, 5, 15);
    EXPECT_EQ(aptl[2], (POINTL{60, 0}));  // the tip
    EXPECT_EQ(aptl[1], (POINTL{0, -10})); // the sides
    EXPECT_EQ(aptl[3], (POINTL{0, 10}));
    EXPECT_EQ(aptl[0], (POINTL{-15, 0}));
}

TEST(RotatePoint, UsesTheSineTableForSineAndCosine) {
    // Positions 10 and 20 take 866 as their sine, 5 and 55 as their cosine.
    struct {
        // The cosine equals the sine 15 positions on: 5 takes the 866 of position 20, and 55 wraps
        // round to that of position 10.
        LONG position;
        POINTL expected;
    } cases[] = {{10, {866, 500}}, {20, {866, -499}}, {5, {500, 866}}, {55, {-499, 866}}};
    for (const auto& c : cases) {
        POINTL ptl = {0, 1000};
        RotatePoint(&ptl, 1, c.position);
        EXPECT_EQ(ptl, c.expected) << "position " << c.position;
    }
}

TEST(RotatePoint, TruncatesTowardZero) {
    POINTL ptl = {0, 90};
    RotatePoint(&ptl, 1, 30); // cosine -999: -89.91 becomes -89
    EXPECT_EQ(ptl, (POINTL{0, -89}));
}

TEST(ScalePoint, ScalesByTheClockSquare) {
    WINSIZE w = {640, 480, 300, 298};
    POINTL aptl[] = {{3, 3}, {1, 1}, {-100, 200}};
    // The last two sizes scale x and y separately, over 200: 3 x 300 / 200 = 4.5 and 3 x 298 / 200
    // = 4.47 both become 4.
    ScalePoint(aptl, 3, &w);
    EXPECT_EQ(aptl[0], (POINTL{4, 4}));
    EXPECT_EQ(aptl[1], (POINTL{1, 1}));
    EXPECT_EQ(aptl[2], (POINTL{-150, 298}));
}

// A presentation space on a free-standing surface, recorded.
class ClockDrawing : public ::testing::Test {
  protected:
    ClockDrawing() : m_surface(400, 400) {
        SIZEL page = {400, 400};
        m_hps = GpiCreatePS(0, m_surface.hdc(), &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
        m_recording = std::make_unique<testkit::Recording>(m_hps);
    }
    ~ClockDrawing() override {
        // The recording watches the presentation space, so it goes first; the surface, a member,
        // outlives both because members are destroyed after this body.
        m_recording.reset();
        GpiDestroyPS(m_hps);
    }
    // Hands are recorded as polylines, so colour alone tells them apart: dark blue for hour and
    // minute, dark gray for seconds, background for erased ones. Drawing order is kept.
    std::vector<Primitive> areas_in(LONG color) const {
        std::vector<Primitive> result;
        for (const auto& p : m_recording->of_kind(Primitive::Kind::PolyLine))
            if (p.color == color)
                result.push_back(p);
        return result;
    }

    testkit::Surface m_surface;
    HPS m_hps = 0;
    std::unique_ptr<testkit::Recording> m_recording;
};

// Nothing armed, a 200-pel clock square, the hands at 12.
DRAWINPUTS inputs_at(DATETIME hands) {
    DRAWINPUTS di = {};
    // A square of 200 scales by exactly one, so expected coordinates can be read as unscaled clock
    // units.
    di.wi = {400, 400, 200, 200};
    di.dtHands = hands;
    return di;
}

TEST_F(ClockDrawing, MarksSitOnTheCircle) {
    DRAWINPUTS di = inputs_at({});
    ASSERT_TRUE(m_recording->is_attached());
    ASSERT_EQ(Clock(m_hps, &di), 1);

    auto boxes = m_recording->of_kind(Primitive::Kind::Box);
    ASSERT_EQ(boxes.size(), 60u);
    for (const auto& box : boxes)
        EXPECT_EQ(box.color, CLR_DARKBLUE);
    // Hour marks are 3 units (scaled by a 200-pel square: 3), the others 1.
    struct {
        int index;
        // A mark's corner lies half its size, cut to an integer, below and left of its centre.
        // Mark 0 is centred on (0, 90) with size 3: 90 - 1 = 89, and 89 + 3 = 92.
        POINTL lower_left, upper_right;
    } marks[] = {{0, {-1, 89}, {2, 92}},
                 {15, {89, -1}, {92, 2}},
                 {30, {-1, -90}, {2, -87}},
                 {1, {9, 89}, {10, 90}}};
    for (const auto& m : marks) {
        const auto& box = boxes[m.index];
        ASSERT_EQ(box.points.size(), 2u);
        EXPECT_EQ(box.points[0], m.lower_left) << "mark " << m.index;
        EXPECT_EQ(box.points[1], m.upper_right) << "mark " << m.index;
        LONG size = m.upper_right.x - m.lower_left.x;
        EXPECT_EQ(box.h_round, size);
        EXPECT_EQ(box.v_round, size);
        EXPECT_EQ(box.control, static_cast<LONG>(DRO_OUTLINEFILL));
    }
}

TEST_F(ClockDrawing, FaceShowsTheHandsOfTheLastTick) {
    DATETIME hands = {};
    hands.hours = 15; // 3 o'clock
    hands.minutes = 30;
    hands.seconds = 45;
    DRAWINPUTS di = inputs_at(hands);
    Clock(m_hps, &di);

    auto blue = areas_in(CLR_DARKBLUE);
    ASSERT_EQ(blue.size(), 2u);                     // hour and minute hand
    EXPECT_EQ(blue[0].points[2], (POINTL{60, 0}));  // hour tip at 3
    EXPECT_EQ(blue[1].points[2], (POINTL{0, -79})); // minute tip at 30 (cosine -999)
    auto grey = areas_in(CLR_DARKGRAY);
    ASSERT_EQ(grey.size(), 1u);
    EXPECT_EQ(grey[0].points.back(), (POINTL{-79, 0}));       // second hand at 45
    EXPECT_EQ(m_recording->count(Primitive::Kind::Text), 0u); // nothing armed
}

TEST_F(ClockDrawing, TickErasesOnlyTheSecondHandWithinAMinute) {
    DATETIME old_time = {};
    old_time.hours = 15;
    old_time.minutes = 7;
    old_time.seconds = 20;
    DATETIME new_time = old_time;
    new_time.seconds = 21;
    MoveHands(m_hps, &old_time, &new_time);

    auto erased = areas_in(CLR_BACKGROUND);
    ASSERT_EQ(erased.size(), 1u);
    // Tip (0, 80) at 20: sine 866, cosine -499; at 21: sine 809, cosine -587.
    EXPECT_EQ(erased[0].points.back(), (POINTL{69, -39}));
    // Both are drawn again although neither moved nor was erased.
    EXPECT_EQ(areas_in(CLR_DARKBLUE).size(), 2u);
    ASSERT_EQ(areas_in(CLR_DARKGRAY).size(), 1u);
    EXPECT_EQ(areas_in(CLR_DARKGRAY)[0].points.back(), (POINTL{64, -46}));
}

TEST_F(ClockDrawing, TickErasesAllHandsWhenTheMinuteChanges) {
    DATETIME old_time = {};
    old_time.hours = 15;
    old_time.minutes = 7;
    old_time.seconds = 59;
    DATETIME new_time = old_time;
    new_time.minutes = 8;
    new_time.seconds = 0;
    MoveHands(m_hps, &old_time, &new_time);

    auto erased = areas_in(CLR_BACKGROUND);
    ASSERT_EQ(erased.size(), 3u); // second, hour and minute hand at the old positions
    // Minute tip (0, 80) at 7: sine 669, cosine 743.
    EXPECT_EQ(erased[2].points[2], (POINTL{53, 59}));
    EXPECT_EQ(areas_in(CLR_DARKBLUE).size(), 2u);
}

} // namespace
