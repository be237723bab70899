// An outline font's point size turned into its character box at the screen's font resolution:
// the division by 72 comes before the multiplication, so 12 points at 96 dpi falls just short
// of 16 pixels.
#include "pmwin.h"
#include "resolution_pin.h"
#include "vector_font_size.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

namespace {

struct BoxCase {
    FIXED fxPoints;
    long dpi;
    FIXED fxPels;
    LONG lWhole;
};

class VectorFontSize : public ::testing::TestWithParam<BoxCase> {
  protected:
    static void SetUpTestSuite() {
        static const HAB hab = WinInitialize(0);
        (void)hab;
    }
};

TEST_P(VectorFontSize, BoxAndRecordFollowTheScreensFontResolution) {
    const BoxCase c = GetParam();
    const testkit::ResolutionPin pin(c.dpi);
    FATTRS fat = {};
    std::strcpy(fat.szFacename, "DejaVu Sans");
    fat.fsFontUse = FATTR_FONTUSE_OUTLINE;
    SIZEF box = {-1, -1};
    ConvertVectorFontSize(c.fxPoints, &fat, &box);
    EXPECT_EQ(box.cx, c.fxPels);
    EXPECT_EQ(box.cy, c.fxPels);
    EXPECT_EQ(fat.lMaxBaselineExt, c.lWhole);
    EXPECT_EQ(fat.lAveCharWidth, c.lWhole);
    EXPECT_STREQ(fat.szFacename, "DejaVu Sans");
    EXPECT_EQ(fat.fsFontUse, FATTR_FONTUSE_OUTLINE);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, VectorFontSize,
    ::testing::Values(BoxCase{12 << 16, 96, 1048512, 15}, // 786432 / 72 = 10922, x 96
                      BoxCase{12 << 16, 120, 1310640, 19},
                      BoxCase{(21 << 16) / 2, 96, 917472, 13}, // 10.5 points
                      BoxCase{72 << 16, 96, 96 * 65536, 96},
                      // A size no dialog offers stays the largest box instead of wrapping.
                      BoxCase{std::numeric_limits<FIXED>::max(), 96,
                              std::numeric_limits<FIXED>::max(), 32767}),
    [](const auto& info) {
        const BoxCase& c = info.param;
        const long hundredths = (c.fxPoints & 0xFFFF) * 100L / 65536;
        return "Points" + std::to_string(c.fxPoints >> 16) + "_" + std::to_string(hundredths) +
               "At" + std::to_string(c.dpi) + "Dpi";
    });

} // namespace
