// Pels on a free-standing surface: y up from the bottom row, inclusive lines and fills,
// exclusive window rectangles, erase, text upright; and the recording of world coordinates.
#include "gpi_test_support.h"
#include "recording.h"

#include <algorithm>

using namespace gpi_test;
using Kind = testkit::Primitive::Kind;

namespace {

// Draws on a small surface and reads single pels back, mostly by exact colour and count. Page
// coordinates have y going up while image rows go down, so at() flips the row and the tests stay
// in page terms. Later tests also attach a recording, which keeps the calls in world coordinates,
// and compare it with the pels. Pels, position and line type carry over from one call to the next,
// so a test that draws twice refills the surface in between.
constexpr int W = 40;
constexpr int H = 30;
constexpr unsigned int white = 0xFFFFFF;

class GpiDrawTest : public GpiTest {
  protected:
    testkit::Surface surface{W, H};
    HPS hps = 0;
    // The base class is set up first. Then the space is made on the surface, so each test draws
    // into a fresh image.
    void SetUp() override {
        GpiTest::SetUp();
        hps = make_ps(surface.hdc());
    }
    // The pel of page (x, y): image row H - 1 - y.
    unsigned int at(int x, int y) const { return surface.pixel(x, H - 1 - y); }
    // Pels of colour rgb inside the page rectangle [l, r] x [b, t], inclusive.
    int count_in(unsigned int rgb, int l, int b, int r, int t) const {
        // Each comparison adds 0 or 1. The bounds are inclusive, so (0, 5) to (39, 5) looks at 40
        // pels, and a rectangle with l > r or b > t gives 0.
        int n = 0;
        for (int y = b; y <= t; ++y)
            for (int x = l; x <= r; ++x)
                n += at(x, y) == rgb;
        return n;
    }
};

TEST_F(GpiDrawTest, HorizontalLineLandsOnItsYUpRow) {
    const POINTL from{0, 5};
    const POINTL to{W - 1, 5};
    ASSERT_TRUE(GpiMove(hps, &from));
    ASSERT_EQ(GpiLine(hps, &to), GPI_OK);
    EXPECT_EQ(count_in(black, 0, 5, W - 1, 5), W);
    // Equal to the count in row 5, so no pel landed elsewhere. In the image that row is 30 - 1 - 5
    // = 24.
    EXPECT_EQ(surface.count(black), static_cast<std::size_t>(W));
    POINTL now{};
    ASSERT_TRUE(GpiQueryCurrentPosition(hps, &now));
    EXPECT_EQ(now.x, W - 1);
    EXPECT_EQ(now.y, 5);
    EXPECT_GE(surface.change_count(), 1);
    EXPECT_TRUE(surface.were_changes_reported_unlocked());
}

TEST_F(GpiDrawTest, FilledAreaCoversItsCornersAndHonoursAlternate) {
    ASSERT_TRUE(GpiSetColor(hps, CLR_RED));
    ASSERT_TRUE(GpiBeginArea(hps, BA_NOBOUNDARY | BA_ALTERNATE));
    const POINTL outer_start{5, 5};
    GpiMove(hps, &outer_start);
    const POINTL outer[] = {{25, 5}, {25, 20}, {5, 20}};
    GpiPolyLine(hps, 3, outer);
    const POINTL inner_start{10, 10};
    // The move also ends the outer figure, which was given without its closing side from (5, 20)
    // to (5, 5).
    GpiMove(hps, &inner_start); // a second figure: with alternate filling, a hole
    const POINTL inner[] = {{20, 10}, {20, 15}, {10, 15}};
    GpiPolyLine(hps, 3, inner);
    EXPECT_EQ(surface.count(red), 0u) << "the area is filled at its end";
    ASSERT_EQ(GpiEndArea(hps), GPI_OK);

    EXPECT_EQ(at(5, 5), red);
    EXPECT_EQ(at(25, 20), red);
    EXPECT_EQ(at(7, 18), red);
    // Going out from (15, 12) crosses the inner and the outer outline: an even count, so it stays
    // empty. Both figures run the same way round, so winding fill would have coloured it.
    EXPECT_EQ(at(15, 12), white) << "inside the hole";
    // These three points lie one pel outside the left, right and top edges. Together with the
    // filled corners they fix the edges exactly.
    EXPECT_EQ(at(4, 5), white);
    EXPECT_EQ(at(26, 20), white);
    EXPECT_EQ(at(5, 21), white);
    EXPECT_EQ(count_in(red, 0, 0, W - 1, 4), 0);
}

TEST_F(GpiDrawTest, BoxesFillInclusiveAndRoundToAnEllipse) {
    ASSERT_TRUE(GpiSetColor(hps, CLR_BLUE));
    const POINTL from{2, 2};
    GpiMove(hps, &from);
    const POINTL corner{9, 6};
    ASSERT_EQ(GpiBox(hps, DRO_FILL, &corner, 0, 0), GPI_OK);
    // Both corners belong to the box: x from 2 to 9 is 8 pels and y from 2 to 6 is 5, so 40. The
    // next check places them all inside that rectangle.
    EXPECT_EQ(surface.count(blue), 8u * 5u);
    EXPECT_EQ(count_in(blue, 2, 2, 9, 6), 40);

    surface.fill(white);
    const POINTL e_from{10, 5};
    GpiMove(hps, &e_from);
    const POINTL e_corner{30, 25};
    // The rounding of 20 by 20 equals the size of the box, 30 - 10 and 25 - 5, so the corner arcs
    // meet and form a full ellipse.
    ASSERT_EQ(GpiBox(hps, DRO_OUTLINEFILL, &e_corner, 20, 20), GPI_OK);
    EXPECT_EQ(at(20, 15), blue) << "centre";
    EXPECT_EQ(at(10, 15), blue) << "left end of the ellipse";
    // From the centre (20, 15) this pel is 9 away in both directions: 81 + 81 = 162, beyond the
    // squared radius of 100.
    EXPECT_EQ(at(11, 6), white) << "a rounded-off corner";
    EXPECT_EQ(at(29, 24), white) << "a rounded-off corner";
}

TEST_F(GpiDrawTest, WinFillRectExcludesRightAndTop) {
    const RECTL r{2, 3, 7, 5};
    ASSERT_TRUE(WinFillRect(hps, &r, CLR_RED));
    // Right and top are left out: x from 2 to 6 and y from 3 to 4 give 5 * 2 = 10 pels. A GpiBox
    // with the same corners would cover 6 * 3 = 18.
    EXPECT_EQ(surface.count(red), 10u);
    EXPECT_EQ(count_in(red, 2, 3, 6, 4), 10);
    EXPECT_FALSE(WinFillRect(hps, &r, 12345)) << "no such colour";
}

TEST_F(GpiDrawTest, EraseClearsEverythingToTheBackground) {
    // A colour unlike the background, so that erasing has something to remove.
    surface.fill(0x123456);
    ASSERT_TRUE(GpiErase(hps));
    EXPECT_EQ(surface.count(testkit::Surface::background_rgb()), static_cast<std::size_t>(W * H));
}

TEST_F(GpiDrawTest, PaletteColours) {
    // Several constants share a result: CLR_NEUTRAL, CLR_DEFAULT and CLR_TRUE give black, while
    // CLR_FALSE, CLR_BACKGROUND and SYSCLR_WINDOW give the surface background.
    const struct {
        LONG color;
        unsigned int rgb;
    } cases[] = {{CLR_BLACK, 0x000000},
                 {CLR_WHITE, 0xFFFFFF},
                 {CLR_BLUE, 0x0000FF},
                 {CLR_RED, 0xFF0000},
                 {CLR_PINK, 0xFF00FF},
                 {CLR_GREEN, 0x00FF00},
                 {CLR_CYAN, 0x00FFFF},
                 {CLR_YELLOW, 0xFFFF00},
                 {CLR_DARKGRAY, 0x808080},
                 {CLR_DARKBLUE, 0x000080},
                 {CLR_DARKRED, 0x800000},
                 {CLR_DARKPINK, 0x800080},
                 {CLR_DARKGREEN, 0x008000},
                 {CLR_DARKCYAN, 0x008080},
                 {CLR_BROWN, 0x808000},
                 {CLR_PALEGRAY, 0xCCCCCC},
                 {CLR_NEUTRAL, 0x000000},
                 {CLR_DEFAULT, 0x000000},
                 {CLR_TRUE, 0x000000},
                 {CLR_FALSE, testkit::Surface::background_rgb()},
                 {CLR_BACKGROUND, testkit::Surface::background_rgb()},
                 {SYSCLR_WINDOW, testkit::Surface::background_rgb()}};
    for (const auto& c : cases) {
        // Refilled for each case with a colour that is not among the fixed ones in the table, so a
        // fill that drew nothing cannot pass on the result of the case before.
        surface.fill(0x123456);
        // With right and top excluded this rectangle is the single pel (0, 0).
        const RECTL r{0, 0, 1, 1};
        ASSERT_TRUE(WinFillRect(hps, &r, c.color));
        EXPECT_EQ(at(0, 0), c.rgb) << "colour " << c.color;
    }
}

TEST_F(GpiDrawTest, DottedLinesLeaveGapsAndInvisibleOnesOnlyMove) {
    ASSERT_TRUE(GpiSetLineType(hps, LINETYPE_DOT));
    const POINTL from{0, 10};
    const POINTL to{W - 1, 10};
    GpiMove(hps, &from);
    GpiLine(hps, &to);
    const int dots = count_in(black, 0, 10, W - 1, 10);
    // The limits are loose, 6 to 34 of the 40 pels, so the exact dot pattern may change without
    // breaking the test.
    EXPECT_GT(dots, 5);
    EXPECT_LT(dots, W - 5);

    surface.fill(white);
    ASSERT_TRUE(GpiSetLineType(hps, LINETYPE_INVISIBLE));
    const POINTL end{3, 3};
    // An invisible line still succeeds and moves the current position, but leaves every pel white.
    EXPECT_EQ(GpiLine(hps, &end), GPI_OK);
    EXPECT_EQ(surface.count(white), static_cast<std::size_t>(W * H));
    POINTL now{};
    GpiQueryCurrentPosition(hps, &now);
    EXPECT_EQ(now.x, 3);
    EXPECT_FALSE(GpiSetLineType(hps, 99));
}

TEST_F(GpiDrawTest, RecordingKeepsWorldCoordinatesAndChangesNothing) {
    // Used twice on the same space, first plain and then recorded. It sets its own matrix, colours
    // and starting point, so the second run does not depend on the first.
    auto draw = [](HPS h) {
        const MATRIXLF m = fit_matrix(h, 0x8000, {0, 0}, {2, 1});
        GpiSetDefaultViewMatrix(h, 9, &m, TRANSFORM_REPLACE);
        GpiSetColor(h, CLR_RED);
        const POINTL a{10, 10};
        GpiMove(h, &a);
        const POINTL b{60, 40};
        GpiLine(h, &b);
        const POINTL corner{20, 50};
        GpiBox(h, DRO_OUTLINE, &corner, 6, 4);
        GpiSetColor(h, CLR_BLUE);
        const POINTL at{4, 30};
        GpiCharStringAt(h, &at, 3, "A\xC4z");
    };
    draw(hps);
    const auto plain = surface.pixels();

    // Puts the surface back to the white it started with. Otherwise the two images would not be
    // comparable.
    surface.fill(white);
    testkit::Recording recording(hps);
    draw(hps);
    EXPECT_EQ(surface.pixels(), plain);
    // 10 * 0.5 + 2 = 7 and 10 * 0.5 + 1 = 6. The pels are scaled while the recorded points below
    // keep the 10.
    EXPECT_EQ(at(7, 6), red) << "world (10, 10) at half scale, shifted by (2, 1)";

    const auto all = recording.primitives();
    // Setting the matrix or a colour adds no entry of its own; the colour is stored with each
    // primitive. The text is a single entry too, with no move before it.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].kind, Kind::Move);
    EXPECT_EQ(all[1].kind, Kind::Line);
    ASSERT_EQ(all[1].points.size(), 2u);
    EXPECT_EQ(all[1].points[0].x, 10);
    EXPECT_EQ(all[1].points[1].x, 60);
    EXPECT_EQ(all[1].points[1].y, 40);
    EXPECT_EQ(all[1].color, CLR_RED);
    EXPECT_EQ(all[2].kind, Kind::Box);
    EXPECT_EQ(all[2].points[0].x, 60) << "a box starts at the current position";
    EXPECT_EQ(all[2].points[1].y, 50);
    EXPECT_EQ(all[2].h_round, 6);
    EXPECT_EQ(all[2].v_round, 4);
    EXPECT_EQ(all[2].control, static_cast<LONG>(DRO_OUTLINE));
    EXPECT_EQ(all[3].kind, Kind::Text);
    EXPECT_EQ(all[3].color, CLR_BLUE);
    EXPECT_EQ(all[3].points[0].y, 30);
    // The text is kept byte for byte: 0xC4 lies outside ASCII and is not converted. The escape
    // ends before z, which is not a hex digit.
    EXPECT_EQ(recording.texts(), std::vector<std::string>{"A\xC4z"});
    recording.clear();
    EXPECT_TRUE(recording.primitives().empty());
}

} // namespace

namespace {

// Disjoint lines draw, bound and record exactly as a Move and a Line for each pair: solid and
// dotted, through a scaling view, with lines of no length and lines that meet in one pel.
TEST_F(GpiDrawTest, DisjointLinesAreTheirMovesAndLines) {
    // Two points make a line. (10, 7) twice has no length, (30, 28) to (2, 28) runs right to left,
    // and the first two lines cross at x = 5. The last point, (33, 4), is where the position must
    // end.
    const std::vector<POINTL> pairs = {{0, 0},   {39, 29}, {5, 2},  {5, 20}, {10, 7}, {10, 7},
                                       {30, 28}, {2, 28},  {20, 3}, {21, 3}, {7, 25}, {33, 4}};
    for (LONG line_type : {LINETYPE_SOLID, LINETYPE_DOT}) {
        // Full size and 0x6000, which is 0.375. At the smaller scale the line from (20, 3) to (21,
        // 3) spans less than half a pel.
        for (FIXED scale : {FIXED{0x10000}, FIXED{0x6000}}) {
            SCOPED_TRACE(line_type * 1000 + scale);
            struct Result {
                std::vector<unsigned int> pels;
                std::vector<testkit::Primitive> primitives;
                RECTL bounds;
                POINTL position;
            };
            // One run in either form. Surface, view, line type, colour and bounds are set anew, so
            // the two results differ only if the calls themselves do.
            auto draw = [&](bool is_disjoint) {
                surface.fill(white);
                const MATRIXLF m = fit_matrix(hps, scale, {0, 0}, {1, 1});
                GpiSetDefaultViewMatrix(hps, 9, &m, TRANSFORM_REPLACE);
                GpiSetLineType(hps, line_type);
                GpiSetColor(hps, CLR_RED);
                // Emptied before collecting starts, or the box of the previous run would be
                // included.
                GpiResetBoundaryData(hps);
                GpiSetDrawControl(hps, DCTL_BOUNDARY, DCTL_ON);
                testkit::Recording recording(hps);
                if (is_disjoint) {
                    EXPECT_EQ(
                        GpiPolyLineDisjoint(hps, static_cast<LONG>(pairs.size()), pairs.data()),
                        GPI_OK);
                } else {
                    for (std::size_t i = 0; i < pairs.size(); i += 2) {
                        GpiMove(hps, &pairs[i]);
                        GpiLine(hps, &pairs[i + 1]);
                    }
                }
                // Pels and primitives are copied while the recording is still alive, since it ends
                // with this lambda. Bounds and position are filled in just after.
                Result r{surface.pixels(), recording.primitives(), {}, {}};
                GpiQueryBoundaryData(hps, &r.bounds);
                GpiSetDrawControl(hps, DCTL_BOUNDARY, DCTL_OFF);
                GpiQueryCurrentPosition(hps, &r.position);
                return r;
            };
            const Result lines = draw(false);
            const Result disjoint = draw(true);
            EXPECT_EQ(disjoint.pels, lines.pels);
            // Two blank images would be equal as well, so this makes sure that something was
            // drawn.
            EXPECT_GT(std::count(disjoint.pels.begin(), disjoint.pels.end(), red), 10);
            // An assertion, as the loop indexes both lists by the length of one. The point lists
            // below are guarded in the same way.
            ASSERT_EQ(disjoint.primitives.size(), lines.primitives.size());
            for (std::size_t i = 0; i < lines.primitives.size(); ++i) {
                EXPECT_EQ(disjoint.primitives[i].kind, lines.primitives[i].kind);
                EXPECT_EQ(disjoint.primitives[i].color, lines.primitives[i].color);
                EXPECT_EQ(disjoint.primitives[i].line_type, lines.primitives[i].line_type);
                ASSERT_EQ(disjoint.primitives[i].points.size(), lines.primitives[i].points.size());
                for (std::size_t k = 0; k < lines.primitives[i].points.size(); ++k) {
                    EXPECT_EQ(disjoint.primitives[i].points[k].x, lines.primitives[i].points[k].x);
                    EXPECT_EQ(disjoint.primitives[i].points[k].y, lines.primitives[i].points[k].y);
                }
            }
            EXPECT_EQ(disjoint.bounds.xLeft, lines.bounds.xLeft);
            EXPECT_EQ(disjoint.bounds.yBottom, lines.bounds.yBottom);
            EXPECT_EQ(disjoint.bounds.xRight, lines.bounds.xRight);
            EXPECT_EQ(disjoint.bounds.yTop, lines.bounds.yTop);
            EXPECT_EQ(disjoint.position.x, 33);
            EXPECT_EQ(disjoint.position.y, 4);
        }
    }
    // The third point has no partner, so the call is refused. A count of 0 is valid, even with a
    // null array.
    EXPECT_EQ(GpiPolyLineDisjoint(hps, 3, pairs.data()), GPI_ERROR) << "an odd count";
    EXPECT_EQ(GpiPolyLineDisjoint(hps, 0, nullptr), GPI_OK);
}

} // namespace
