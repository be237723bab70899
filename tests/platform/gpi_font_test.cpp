// Fonts: metrics in world units, exact face match against substitution, the character box,
// code page 850 text, and text drawn upright and scaled with the view matrix.
#include "gpi_test_support.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

using namespace gpi_test;

namespace {

// Checks what the font calls report and paint, on presentation spaces from make_ps. A test that
// needs a particular face describes it with attrs, binds it to a local id with GpiCreateLogFont
// and selects that id with GpiSetCharSet. The order matters, because metrics and text_width report
// on whatever font and character box are current at that moment. Tests that look at pels then
// associate a surface, draw on it, and use ink to reduce the picture to a bounding box and a
// count.
constexpr unsigned int white = 0xFFFFFF;

class GpiFontTest : public GpiTest {
  protected:
    static FATTRS attrs(const char* face, bool is_outline, LONG max_baseline_ext = 0) {
        FATTRS fat{};
        fat.usRecordLength = sizeof fat;
        // Copies at most FACESIZE - 1 bytes into a zeroed structure, so even a name that is too
        // long ends in a null.
        std::strncpy(fat.szFacename, face, FACESIZE - 1);
        fat.usCodePage = 850;
        fat.lMaxBaselineExt = max_baseline_ext;
        fat.fsFontUse = is_outline ? FATTR_FONTUSE_OUTLINE : 0;
        return fat;
    }
    static FONTMETRICS metrics(HPS hps) {
        FONTMETRICS fm{};
        EXPECT_TRUE(GpiQueryFontMetrics(hps, sizeof fm, &fm));
        return fm;
    }
    // The box is 16.16 fixed point, so an em of 20 is passed as 20 << 16 = 1310720. A failed
    // ASSERT here returns from this helper only; the calling test carries on.
    static void set_box(HPS hps, LONG em) {
        const SIZEF box{em << 16, em << 16};
        ASSERT_TRUE(GpiSetCharBox(hps, &box));
    }
    static LONG text_width(HPS hps, const char* text) {
        POINTL box[TXTBOX_COUNT];
        EXPECT_TRUE(
            GpiQueryTextBox(hps, static_cast<LONG>(std::strlen(text)), text, TXTBOX_COUNT, box));
        // The fifth point is where a following string would start, so its x is the advance width
        // of the text and not the extent of its ink.
        return box[4].x;
    }
    // Columns and rows (image coordinates) holding ink.
    struct Ink {
        // The extremes start inverted, so the first pel found sets all four. With no ink they stay
        // inverted and mean nothing, so check count before using the edges.
        int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1, count = 0;
    };
    // Any pel that is not pure white counts, including the grey edges of smoothed glyphs, so this
    // needs a surface whose background is white.
    static Ink ink(const testkit::Surface& s) {
        Ink r;
        for (int row = 0; row < s.height(); ++row)
            for (int x = 0; x < s.width(); ++x)
                if (s.pixel(x, row) != white) {
                    r.left = std::min(r.left, x);
                    r.right = std::max(r.right, x);
                    r.top = std::min(r.top, row);
                    r.bottom = std::max(r.bottom, row);
                    ++r.count;
                }
        return r;
    }
};

TEST_F(GpiFontTest, DefaultFontHasSensibleMetricsInPels) {
    const HPS hps = make_ps();
    const FONTMETRICS fm = metrics(hps);
    EXPECT_GT(fm.lEmHeight, 6);
    EXPECT_LT(fm.lEmHeight, 40);
    EXPECT_GT(fm.lMaxAscender, 0);
    EXPECT_GT(fm.lMaxDescender, 0);
    EXPECT_NEAR(fm.lMaxBaselineExt, fm.lMaxAscender + fm.lMaxDescender, 1);
    EXPECT_GT(fm.lAveCharWidth, 0);
    EXPECT_GE(fm.lMaxCharInc, fm.lAveCharWidth);
    EXPECT_GT(fm.lXHeight, 0);
    EXPECT_EQ(fm.fsDefn & FM_DEFN_OUTLINE, 0);
    // The nominal size is in tenths of a point: 100 is ten points.
    EXPECT_EQ(fm.sNominalPointSize, 100);
    EXPECT_GT(std::strlen(fm.szFacename), 0u);
}

TEST_F(GpiFontTest, ExactFaceMatchesAndAMissingOneIsSubstituted) {
    const HPS hps = make_ps();
    const struct {
        const char* face;
        LONG expected;
    } cases[] = {{"DejaVu Sans", FONT_MATCH},
                 {"dejavu serif", FONT_MATCH},
                 {"Helv", FONT_DEFAULT},
                 {"No Such Face At All", FONT_DEFAULT},
                 {"", FONT_DEFAULT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        const FATTRS fat = attrs(c.face, true);
        // The list pairs faces expected to be found, one of them spelt in lower case, with names
        // that must fall back, the empty one included. Falling back is still success: the id can
        // be selected afterwards.
        EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 1, &fat), c.expected);
        ASSERT_TRUE(GpiSetCharSet(hps, 1));
        const FONTMETRICS fm = metrics(hps);
        EXPECT_EQ(fm.fsDefn & FM_DEFN_OUTLINE, FM_DEFN_OUTLINE);
        if (c.expected == FONT_MATCH) {
            // Only a match has to report the requested name, and case is ignored because the font
            // may spell it differently from the request.
            EXPECT_EQ(strcasecmp(fm.szFacename, c.face), 0);
        }
        EXPECT_GT(fm.lMaxAscender, 0) << "a substitute still draws";
        // Select the default font before deleting id 1, since GPI refuses to delete a set that is
        // in use. The deletion frees the id for the next case.
        ASSERT_TRUE(GpiSetCharSet(hps, 0));
        ASSERT_TRUE(GpiDeleteSetId(hps, 1));
    }
    const FATTRS fat = attrs("DejaVu Sans", true);
    // Id 0 stands for the default font and 255 is above the highest local id, 254, so neither can
    // be given to a logical font.
    EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 0, &fat), GPI_ERROR);
    EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 255, &fat), GPI_ERROR);
    EXPECT_FALSE(GpiSetCharSet(hps, 7)) << "no such font";
}

TEST_F(GpiFontTest, CharBoxSizesOutlineFontsInWorldUnits) {
    const HPS hps = make_ps();
    const FATTRS fat = attrs("DejaVu Sans", true);
    ASSERT_EQ(GpiCreateLogFont(hps, nullptr, 3, &fat), FONT_MATCH);
    ASSERT_TRUE(GpiSetCharSet(hps, 3));
    set_box(hps, 20);
    SIZEF box{};
    ASSERT_TRUE(GpiQueryCharBox(hps, &box));
    EXPECT_EQ(box.cy, 20 << 16);
    const FONTMETRICS small = metrics(hps);
    const LONG small_width = text_width(hps, "Quotes 1995");
    EXPECT_EQ(small.lEmHeight, 20);

    set_box(hps, 40);
    const FONTMETRICS big = metrics(hps);
    EXPECT_EQ(big.lEmHeight, 40);
    // The smaller ascender is already rounded to a whole unit, and doubling it doubles that error
    // too, hence the tolerance.
    EXPECT_NEAR(big.lMaxAscender, 2 * small.lMaxAscender, 1);
    EXPECT_NEAR(text_width(hps, "Quotes 1995"), 2 * small_width, 2);

    // World units: the view matrix does not change an outline font's metrics...
    const MATRIXLF m = fit_matrix(hps, 0x20000, {0, 0}, {0, 0});
    ASSERT_TRUE(GpiSetDefaultViewMatrix(hps, 9, &m, TRANSFORM_REPLACE));
    EXPECT_EQ(metrics(hps).lEmHeight, 40);
    // ...but a font of fixed page size is half as big in world units when pages are doubled.
    ASSERT_TRUE(GpiSetCharSet(hps, 0));
    // Read while the doubling matrix is still set. The reset below drops the matrix, so the next
    // reading is at one to one: an em of 13 pels would read as 6 or 7 here, and twice that is
    // within 1 of 13.
    const LONG default_em = metrics(hps).lEmHeight;
    ASSERT_TRUE(GpiResetPS(hps, GRES_ALL));
    EXPECT_NEAR(metrics(hps).lEmHeight, 2 * default_em, 1);
}

TEST_F(GpiFontTest, MaxBaselineExtentSizesOtherFonts) {
    const HPS hps = make_ps();
    const FATTRS fat = attrs("DejaVu Sans Mono", false, 30);
    ASSERT_EQ(GpiCreateLogFont(hps, nullptr, 9, &fat), FONT_MATCH);
    ASSERT_TRUE(GpiSetCharSet(hps, 9));
    const FONTMETRICS fm = metrics(hps);
    EXPECT_NEAR(fm.lMaxBaselineExt, 30, 1);
    EXPECT_EQ(fm.lAveCharWidth, fm.lMaxCharInc) << "a fixed-pitch face";
    // A box of 100 would more than triple the font if it were applied, so an extent still near 30
    // shows that it is ignored.
    set_box(hps, 100);
    EXPECT_NEAR(metrics(hps).lMaxBaselineExt, 30, 1) << "the character box is for outlines";
}

TEST_F(GpiFontTest, CodePage850BoxDrawingIsOneThinLine) {
    const HPS hps = make_ps();
    const FATTRS fat = attrs("DejaVu Sans Mono", true);
    ASSERT_EQ(GpiCreateLogFont(hps, nullptr, 2, &fat), FONT_MATCH);
    ASSERT_TRUE(GpiSetCharSet(hps, 2));
    set_box(hps, 30);
    testkit::Surface surface(60, 50);
    ASSERT_TRUE(GpiAssociate(hps, surface.hdc()));
    const POINTL at{5, 15};
    // Read as Latin-1, this byte would be a capital A with a diaeresis, so text that skipped the
    // code page conversion would show up as tall ink.
    ASSERT_EQ(GpiCharStringAt(hps, &at, 2, "\xC4\xC4"), GPI_OK);
    const Ink line = ink(surface);
    ASSERT_GT(line.count, 0);
    EXPECT_LE(line.bottom - line.top, 4) << "U+2500, not a tall letter";
    // One cell of this face at an em of 30 is about 18 pels wide, so a span of 25 needs both
    // characters with their strokes meeting.
    EXPECT_GE(line.right - line.left, 25) << "two cells joined";
}

TEST_F(GpiFontTest, TextIsUprightAndScalesWithTheViewMatrix) {
    const HPS hps = make_ps();
    const FATTRS fat = attrs("DejaVu Sans", true);
    ASSERT_EQ(GpiCreateLogFont(hps, nullptr, 4, &fat), FONT_MATCH);
    ASSERT_TRUE(GpiSetCharSet(hps, 4));
    set_box(hps, 30);

    testkit::Surface one(120, 100);
    ASSERT_TRUE(GpiAssociate(hps, one.hdc()));
    const POINTL at{10, 20};
    ASSERT_EQ(GpiCharStringAt(hps, &at, 1, "L"), GPI_OK);
    const Ink l = ink(one);
    ASSERT_GT(l.count, 0);
    // The glyph stands on its baseline (image row 99 - 20), above it.
    EXPECT_LE(l.bottom, 79 + 1);
    EXPECT_GE(l.bottom, 79 - 2);
    EXPECT_LT(l.top, 79 - 15);
    // An L: its foot is the widest row, at the bottom; its stem is on the left.
    int foot = 0;
    int head = 0;
    for (int x = l.left; x <= l.right; ++x) {
        // Both rows are taken one pel inside the ink box. In an upright L the lower one crosses
        // the whole foot and the upper one only the stem; upside down, the counts would swap.
        foot += one.pixel(x, l.bottom - 1) != white;
        head += one.pixel(x, l.top + 1) != white;
    }
    EXPECT_GT(foot, 2 * head) << "upside down?";
    // The top left of the box lies on the stem. In a mirrored L the stem is on the right and this
    // pel would be white.
    EXPECT_NE(one.pixel(l.left + 1, l.top + 1), white) << "mirrored?";

    testkit::Surface two(120, 100);
    ASSERT_TRUE(GpiAssociate(hps, two.hdc()));
    // The centre is the same point as the text's start, so the start stays put: 2 * (10 - 10) + 10
    // = 10. Only the distances from it double, such as the gap between the start and the left edge
    // of the ink.
    const MATRIXLF m = fit_matrix(hps, 0x20000, {10, 20}, {0, 0});
    ASSERT_TRUE(GpiSetDefaultViewMatrix(hps, 9, &m, TRANSFORM_REPLACE));
    ASSERT_EQ(GpiCharStringAt(hps, &at, 1, "L"), GPI_OK);
    const Ink big = ink(two);
    // Both edge rows belong to the glyph, hence the + 1: rows 58 to 79 are 22 rows, not 21.
    const double ratio = static_cast<double>(big.bottom - big.top + 1) / (l.bottom - l.top + 1);
    EXPECT_NEAR(ratio, 2.0, 0.2);
    EXPECT_NEAR(big.left - 10, 2 * (l.left - 10), 2) << "scaled about the start point";
}

} // namespace
