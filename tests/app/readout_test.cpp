// The readout of the day under the mouse pointer, as a user meets it: moving over either chart
// names the day drawn under the pointer, on any window size; leaving the client or showing
// the clock hides it; and it never becomes part of the picture the client draws.
#include "chart_geometry.h"
#include "dialogs.h"
#include "draw_inputs.h"
#include "held_mutex.h"
#include "pmgpi.h"
#include "readout_window.h"
#include "recording.h"
#include "res_ids.h"
#include "running_program.h"
#include "track_data.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using quotara_test::RunningProgram;
using testkit::DialogHands;

class Readout : public RunningProgram {
  protected:
    void SetUp() override {
        m_folder.write("quotara.ini", "[Quotara]\nQUOTARA_SHOW_LOGO = hex:00000000\n");
        fs::copy_file(fs::path(QUOTARA_TEST_DATA) / "quotes" / "IBM.QTS",
                      m_folder.path() / "IBM.QTS");
        ASSERT_EQ(start(), 1);
        ASSERT_TRUE(wait_for_picture());
        // The window at a size of its own, so that its fit no longer changes under the test.
        testkit::resize_client(Parm.hwndFrame, 640, 480);
        ASSERT_TRUE(wait_for_picture());
        settle();
    }
    void command(USHORT id) {
        WinPostMsg(Parm.hwndFrame, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, 0));
    }
    void show_chart(USHORT id) {
        m_user.on_next_dialog([](DialogHands& hands) {
            hands.type(IDC_SYMBOLBOX, "IBM");
            hands.click(DID_OK);
        });
        command(id);
        ASSERT_TRUE(testkit::pump_until([id] { return ulShowChart == id; }));
        ASSERT_TRUE(wait_for_picture());
        settle();
    }
    // Where the client's own view matrix drew day i of the loaded track.
    static LONG drawn_x(LONG day) {
        CHARTGEOMETRY cg{};
        const bool full = ulShowChart == PICTURE_FULLCHART;
        testkit::HeldMutex track(hmtxsemTrackData);
        const BOOL fits = CalcChartGeometry(lNumOfLines, full ? fMaxHigh : fMaxLast,
                                            full ? fMinLow : fMinLast, lMaxVolumn, &cg);
        track.release();
        EXPECT_TRUE(fits);
        POINTL p{DayX(&cg, day), 0};
        EXPECT_TRUE(GpiConvert(Parm.hpsClient, CVTC_WORLD, CVTC_PAGE, 1, &p));
        return p.x;
    }
    // The mean of the closes of days first to first + 20, as the 21-day average of day
    // first + 21 reads.
    static std::string average_text(int first) {
        float sum = 0.0f;
        for (int j = first; j < first + 21; ++j)
            sum += pafLast[j];
        char text[32];
        std::snprintf(text, sizeof text, "\n21 day avg $%.2f", sum / 21.0f);
        return text;
    }
    static testing::AssertionResult reads(const std::string& text) {
        if (testkit::pump_until([&] { return ReadoutText() == text; }, 3000))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the readout shows \"" << ReadoutText() << "\"";
    }
    static HWND readout() { return WinWindowFromID(Parm.hwndClient, ID_READOUT); }
    static HWND day_line() { return WinWindowFromID(Parm.hwndClient, ID_READOUT + 1); }
    // A box drawn in world units, in the client's page units.
    static RECTL on_page(const RECTL& world) {
        POINTL corners[2] = {{world.xLeft, world.yBottom}, {world.xRight, world.yTop}};
        EXPECT_TRUE(GpiConvert(Parm.hpsClient, CVTC_WORLD, CVTC_PAGE, 2, corners));
        return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }
    static RECTL window_box(HWND hwnd) {
        SWP swp{};
        WinQueryWindowPos(hwnd, &swp);
        return {swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
    }
};

TEST_F(Readout, TheClosingChartNamesTheDayUnderThePointerOnAnyWindowSize) {
    show_chart(IDM_SHOWCLOSING);
    ASSERT_TRUE(testkit::move_pointer(Parm.hwndClient, drawn_x(0), 200));
    EXPECT_TRUE(reads("01/03/1994\nClose $50.00\nVolume 1000000"));
    ASSERT_TRUE(testkit::move_pointer(Parm.hwndClient, drawn_x(25), 200));
    EXPECT_TRUE(reads("01/28/1994\nClose $56.75\nVolume 1025000" + average_text(4)));
    EXPECT_TRUE(WinIsWindowVisible(readout()));

    testkit::resize_client(Parm.hwndFrame, 437, 291);
    ASSERT_TRUE(wait_for_picture());
    settle();
    for (LONG day : {1L, 17L, 29L}) {
        SCOPED_TRACE(day);
        const LONG x = drawn_x(day);
        ASSERT_TRUE(testkit::move_pointer(Parm.hwndClient, x, 100));
        EXPECT_TRUE(testkit::pump_until([&] {
            return std::string(ReadoutText())
                       .rfind(std::string(pachDayDate + day * CB_DAYDATE) + "\n", 0) == 0;
        })) << ReadoutText();
    }
}

// The readout lies clear of the title and of the day it names, whichever day that is, and a
// thin line marks the day across both panels while it shows.
TEST_F(Readout, ItCoversNeitherTheTitleNorTheDayWhichALineMarks) {
    testkit::Recording recording(Parm.hpsClient);
    show_chart(IDM_SHOWCLOSING);
    RECTL title{};
    for (const testkit::Primitive& p : recording.of_kind(testkit::Primitive::Kind::Text))
        if (p.text.rfind("IBM (", 0) == 0)
            title = on_page(p.text_box);
    ASSERT_GT(title.xRight, title.xLeft);
    CHARTGEOMETRY cg{};
    DosRequestMutexSem(hmtxsemTrackData, SEM_INDEFINITE_WAIT);
    ASSERT_TRUE(CalcChartGeometry(lNumOfLines, fMaxLast, fMinLast, lMaxVolumn, &cg));
    DosReleaseMutexSem(hmtxsemTrackData);
    const RECTL panels = on_page({0, cg.lVolumeBase, 0, cg.lTop});

    for (LONG day : {0L, 2L, 15L, 29L}) {
        SCOPED_TRACE(day);
        const LONG x = drawn_x(day);
        ASSERT_TRUE(testkit::move_pointer(Parm.hwndClient, x, 200));
        ASSERT_TRUE(testkit::pump_until([&] {
            return std::string(ReadoutText())
                       .rfind(std::string(pachDayDate + day * CB_DAYDATE) + "\n", 0) == 0;
        })) << ReadoutText();
        const RECTL box = window_box(readout());
        const bool covers_title = box.xLeft < title.xRight && title.xLeft < box.xRight &&
                                  box.yBottom < title.yTop && title.yBottom < box.yTop;
        EXPECT_FALSE(covers_title);
        EXPECT_TRUE(x < box.xLeft || x >= box.xRight) << box.xLeft << " " << box.xRight;
        ASSERT_TRUE(WinIsWindowVisible(day_line()));
        const RECTL line = window_box(day_line());
        EXPECT_EQ(line.xLeft, x);
        EXPECT_EQ(line.xRight, x + 1);
        EXPECT_EQ(line.yBottom, panels.yBottom);
        EXPECT_EQ(line.yTop, panels.yTop);
    }
    ASSERT_TRUE(testkit::move_pointer_to_menu_bar(Parm.hwndFrame));
    EXPECT_TRUE(reads(""));
    EXPECT_FALSE(WinIsWindowVisible(day_line()));
}

TEST_F(Readout, TheFullChartAddsHighAndLow) {
    show_chart(IDM_SHOWFULL);
    ASSERT_TRUE(testkit::move_pointer(Parm.hwndClient, drawn_x(29), 50));
    EXPECT_TRUE(reads("02/01/1994\nHigh $57.88\nLow $56.88\nClose $57.38\nVolume 1029000" +
                      average_text(8)));
    // Beyond the last day the last day is read.
    ASSERT_TRUE(testkit::move_pointer(Parm.hwndClient, drawn_x(29) + 40, 50));
    ASSERT_TRUE(testkit::move_pointer(Parm.hwndClient, drawn_x(0), 50));
    EXPECT_TRUE(reads("01/03/1994\nHigh $50.50\nLow $49.50\nClose $50.00\nVolume 1000000"));
}

TEST_F(Readout, LeavingTheClientOrShowingTheClockHidesItAndThePictureNeverHoldsIt) {
    show_chart(IDM_SHOWCLOSING);
    testkit::Recording recording(Parm.hpsClient);
    ASSERT_TRUE(testkit::move_pointer(Parm.hwndClient, drawn_x(2), 200));
    ASSERT_TRUE(reads("01/05/1994\nClose $50.75\nVolume 1002000"));
    // The client is drawn again with the readout on show: only the chart's own texts.
    WinInvalidateRect(Parm.hwndClient, nullptr, FALSE);
    ASSERT_TRUE(testkit::pump_until([&] { return recording.texts().size() >= 10; }));
    ASSERT_TRUE(wait_for_picture());
    for (const std::string& text : recording.texts()) {
        EXPECT_EQ(text.find("Close"), std::string::npos) << text;
        EXPECT_EQ(text.find("Volume"), std::string::npos) << text;
    }

    ASSERT_TRUE(testkit::move_pointer_to_menu_bar(Parm.hwndFrame));
    EXPECT_TRUE(reads(""));
    EXPECT_FALSE(WinIsWindowVisible(readout()));

    ASSERT_TRUE(testkit::move_pointer(Parm.hwndClient, drawn_x(2), 200));
    ASSERT_TRUE(reads("01/05/1994\nClose $50.75\nVolume 1002000"));
    command(IDM_CLOCK);
    ASSERT_TRUE(testkit::pump_until([] { return ulShowChart == PICTURE_CLOCK; }));
    ASSERT_TRUE(wait_for_picture());
    EXPECT_FALSE(WinIsWindowVisible(readout()));
    ASSERT_TRUE(testkit::move_pointer(Parm.hwndClient, 30, 30));
    settle();
    EXPECT_STREQ(ReadoutText(), "");
    EXPECT_FALSE(WinIsWindowVisible(readout()));
}

} // namespace
