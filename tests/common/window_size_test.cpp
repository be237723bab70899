/*
 * Checks how CalcSquare fits the largest physical square into a client area whose resolution may
 * differ across and down. Sizes are in pels and resolutions in pels per metre, so the sides of a
 * true square differ in pels when the resolutions do.
 */
#include "win_size.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SquareCase {
    SHORT cx, cy;
    LONG x_ppm, y_ppm;
    SHORT square_cx, square_cy;
};

class SquareOfClient : public ::testing::TestWithParam<SquareCase> {};

TEST_P(SquareOfClient, IsTheLargestPhysicalSquare) {
    const SquareCase& c = GetParam();
    WINSIZE w = {};
    CalcSquare(c.cx, c.cy, c.x_ppm, c.y_ppm, &w);
    EXPECT_EQ(w.cxClient, c.cx);
    EXPECT_EQ(w.cyClient, c.cy);
    EXPECT_EQ(w.cxSquare, c.square_cx);
    EXPECT_EQ(w.cySquare, c.square_cy);
}

// In the 2000 by 1000 case, 400 pels across are 200 mm and 300 pels down are 300 mm. The side is
// 200 mm, which is 400 pels across and 200 down.
INSTANTIATE_TEST_SUITE_P(Examples, SquareOfClient,
                         ::testing::Values(
                             // 300 mm high is the smaller side.
                             SquareCase{400, 300, 1000, 1000, 300, 300},
                             // The side truncates to 79 mm, which is 298 pels.
                             SquareCase{400, 300, 3780, 3780, 298, 298},
                             // 200 mm wide is the smaller side: wider in pels than high.
                             SquareCase{400, 300, 2000, 1000, 400, 200},
                             // A tie takes the height.
                             SquareCase{300, 300, 1000, 1000, 300, 300},
                             SquareCase{300, 600, 1000, 2000, 300, 600},
                             SquareCase{0, 0, 3780, 3780, 0, 0}),
                         [](const auto& info) {
                             // Test names must be unique, and three cases share the 400 by 300
                             // client, so the resolutions go in too.
                             const SquareCase& c = info.param;
                             return "Client" + std::to_string(c.cx) + "x" + std::to_string(c.cy) +
                                    "At" + std::to_string(c.x_ppm) + "x" + std::to_string(c.y_ppm) +
                                    "PelsPerMetre";
                         });

} // namespace
