// Bounds collection: the world-coordinate box of everything drawn, with or without a device.
#include "gpi_test_support.h"

using namespace gpi_test;

namespace {

// Draws known figures with DCTL_BOUNDARY switched on and compares the collected box with extremes
// worked out by hand. Collection has to be on before the drawing starts, and the box grows with
// each call until GpiResetBoundaryData empties it. The helpers are static and take the
// presentation space, so one drawing can be repeated on several spaces and give the same answer.
class GpiBoundsTest : public GpiTest {
  protected:
    // The -1 values are markers: a query that reports success without filling the rectangle would
    // be caught by the comparison.
    static RECTL bounds(HPS hps) {
        RECTL r{-1, -1, -1, -1};
        EXPECT_TRUE(GpiQueryBoundaryData(hps, &r));
        return r;
    }
    static void expect_rect(const RECTL& r, LONG left, LONG bottom, LONG right, LONG top) {
        EXPECT_EQ(r.xLeft, left);
        EXPECT_EQ(r.yBottom, bottom);
        EXPECT_EQ(r.xRight, right);
        EXPECT_EQ(r.yTop, top);
    }
    // The same drawing on every presentation space the test looks at.
    static void draw_chart(HPS hps) {
        // The edges come from different calls: bottom -5 from the line, right 70 and top 100000
        // from the polyline, left -300 from the box. Losing one of the three changes the result.
        const POINTL start{10, 10};
        GpiMove(hps, &start);
        const POINTL end{50, -5};
        GpiLine(hps, &end);
        const POINTL poly[] = {{70, 30}, {40, 100000}};
        GpiPolyLine(hps, 2, poly);
        const POINTL box_from{-300, 200};
        GpiMove(hps, &box_from);
        const POINTL corner{-250, 260};
        GpiBox(hps, DRO_OUTLINEFILL, &corner, 20, 20);
    }
};

TEST_F(GpiBoundsTest, LinesAndBoxesGiveInclusiveWorldExtremes) {
    const HPS hps = make_ps();
    EXPECT_EQ(GpiQueryDrawControl(hps, DCTL_BOUNDARY), DCTL_OFF);
    ASSERT_TRUE(GpiSetDrawControl(hps, DCTL_BOUNDARY, DCTL_ON));
    EXPECT_EQ(GpiQueryDrawControl(hps, DCTL_BOUNDARY), DCTL_ON);
    EXPECT_EQ(GpiQueryDrawControl(hps, 99), DCTL_ERROR);
    RECTL r{};
    // An empty box is reported as FALSE, not as a rectangle of zeros.
    EXPECT_FALSE(GpiQueryBoundaryData(hps, &r)) << "nothing drawn yet";
    const POINTL far{9999, 9999};
    GpiMove(hps, &far); // a move draws nothing
    EXPECT_FALSE(GpiQueryBoundaryData(hps, &r));
    draw_chart(hps);
    expect_rect(bounds(hps), -300, -5, 70, 100000);
}

TEST_F(GpiBoundsTest, BoundsAreWorldCoordinatesWhateverTheMatrixOrDevice) {
    testkit::Surface surface(50, 50);
    const HPS on_window = make_ps(surface.hdc());
    const HPS detached = make_ps();
    const HPS reassociated = make_ps(surface.hdc());
    // This space had a device and lost it, unlike detached, which was made without one. Both must
    // still collect.
    ASSERT_TRUE(GpiAssociate(reassociated, 0));
    for (HPS hps : {on_window, detached, reassociated}) {
        // Scale 0x3000 is 0.1875, so in device units the height of 100000 would become about
        // 18750, far beyond the 50 by 50 surface. The box must show neither the scaling nor any
        // clipping.
        const MATRIXLF m = fit_matrix(hps, 0x3000, {100, 100}, {-40, 7});
        ASSERT_TRUE(GpiSetDefaultViewMatrix(hps, 9, &m, TRANSFORM_REPLACE));
        ASSERT_TRUE(GpiSetDrawControl(hps, DCTL_BOUNDARY, DCTL_ON));
        draw_chart(hps);
        expect_rect(bounds(hps), -300, -5, 70, 100000);
    }
    EXPECT_EQ(GpiQueryDevice(detached), 0u);
    EXPECT_EQ(GpiQueryDevice(reassociated), 0u);
    EXPECT_EQ(GpiQueryDevice(on_window), surface.hdc());
    ASSERT_TRUE(GpiAssociate(reassociated, surface.hdc()));
    EXPECT_EQ(GpiQueryDevice(reassociated), surface.hdc());
}

// The move to (-20, 5) counts because a line starts there. The one to (1000, 1000) is followed by
// no line and leaves the box alone.
TEST_F(GpiBoundsTest, InvisibleLinesCountAndMovesDoNot) {
    const HPS hps = make_ps();
    ASSERT_TRUE(GpiSetDrawControl(hps, DCTL_BOUNDARY, DCTL_ON));
    ASSERT_TRUE(GpiSetLineType(hps, LINETYPE_INVISIBLE));
    const POINTL a{-20, 5};
    GpiMove(hps, &a);
    const POINTL b{30, 40};
    GpiLine(hps, &b);
    const POINTL c{1000, 1000};
    GpiMove(hps, &c);
    expect_rect(bounds(hps), -20, 5, 30, 40);
}

TEST_F(GpiBoundsTest, TextCountsWithItsTextBox) {
    const HPS hps = make_ps();
    ASSERT_TRUE(GpiSetDrawControl(hps, DCTL_BOUNDARY, DCTL_ON));
    const char text[] = "Hello";
    POINTL box[TXTBOX_COUNT];
    ASSERT_TRUE(GpiQueryTextBox(hps, 5, text, TXTBOX_COUNT, box));
    // box[0] lies below the baseline, so its y is negative and the sign is turned. box[1] gives
    // the height above the baseline and box[2] the right edge.
    const LONG descent = -box[0].y;
    const LONG ascent = box[1].y;
    const LONG width = box[2].x;
    ASSERT_GT(descent, 0);
    ASSERT_GT(ascent, descent);
    ASSERT_GT(width, 0);
    const POINTL at{100, 200};
    ASSERT_EQ(GpiCharStringAt(hps, &at, 5, text), GPI_OK);
    // The text box is relative to the start point: with a descent of 4 the bottom would be 200 - 4
    // = 196.
    expect_rect(bounds(hps), 100, 200 - descent, 100 + width, 200 + ascent);
    POINTL now{};
    ASSERT_TRUE(GpiQueryCurrentPosition(hps, &now));
    // The position advances along the baseline by box[4].x, which need not equal the width of the
    // box.
    EXPECT_EQ(now.x, 100 + box[4].x);
    EXPECT_EQ(now.y, 200);
}

TEST_F(GpiBoundsTest, ResetAndOffStopCollecting) {
    const HPS hps = make_ps();
    ASSERT_TRUE(GpiSetDrawControl(hps, DCTL_BOUNDARY, DCTL_ON));
    draw_chart(hps);
    // This empties the box but leaves collecting on, as the next line drawn shows.
    ASSERT_TRUE(GpiResetBoundaryData(hps));
    RECTL r{};
    EXPECT_FALSE(GpiQueryBoundaryData(hps, &r));

    const POINTL a{1, 2};
    GpiMove(hps, &a);
    const POINTL b{3, 4};
    GpiLine(hps, &b);
    expect_rect(bounds(hps), 1, 2, 3, 4);

    // Resetting the presentation space keeps collecting; its position is back at the origin.
    ASSERT_TRUE(GpiResetPS(hps, GRES_ALL));
    // Starts at (9, 9), so the zeros below must have been written by the query.
    POINTL now{9, 9};
    ASSERT_TRUE(GpiQueryCurrentPosition(hps, &now));
    EXPECT_EQ(now.x, 0);
    EXPECT_EQ(now.y, 0);
    const POINTL c{-6, 3};
    GpiLine(hps, &c);
    // The line runs from the origin to (-6, 3) and supplies left and bottom. Right 3 and top 4
    // come from the line before, so the box survived GpiResetPS.
    expect_rect(bounds(hps), -6, 0, 3, 4);

    ASSERT_TRUE(GpiSetDrawControl(hps, DCTL_BOUNDARY, DCTL_OFF));
    // The box is emptied after switching off. Otherwise the old extremes could answer the query
    // and hide whether anything new was collected.
    ASSERT_TRUE(GpiResetBoundaryData(hps));
    draw_chart(hps);
    EXPECT_FALSE(GpiQueryBoundaryData(hps, &r));
}

TEST_F(GpiBoundsTest, AreasCountEveryVertex) {
    const HPS hps = make_ps();
    ASSERT_TRUE(GpiSetDrawControl(hps, DCTL_BOUNDARY, DCTL_ON));
    ASSERT_TRUE(GpiBeginArea(hps, BA_BOUNDARY | BA_ALTERNATE));
    const POINTL start{0, 0};
    GpiMove(hps, &start);
    const POINTL poly[] = {{40, -10}, {35, 60}, {-2, 20}};
    GpiPolyLine(hps, 3, poly);
    ASSERT_EQ(GpiEndArea(hps), GPI_OK);
    // Left comes from (-2, 20), bottom and right from (40, -10), top from (35, 60). Each vertex of
    // the polyline therefore decides at least one edge.
    expect_rect(bounds(hps), -2, -10, 40, 60);
}

} // namespace
