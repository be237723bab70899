/*
 * Runs the program inside the test and works its main window with posted commands, key presses,
 * menu choices and resizes. The outcome is read back from the menu's item states, from globals
 * such as Parm, wi, period and ulHardwareDelay, and from the message boxes gathered in m_user.
 * Posted input takes effect only when the message queue is pumped, so a test posts, waits with
 * settle or pump_until, and then looks. The quit tests run MainLoop themselves, which returns once
 * the quit message arrives.
 */
#include "draw_inputs.h"
#include "main_window.h"
#include "pmwin.h"
#include "res_ids.h"
#include "resources.h"
#include "running_program.h"
#include "track_data.h"

#include <cstring>

namespace {

using quotara_test::RunningProgram;

class MainWindow : public RunningProgram {
  protected:
    // A fatal failure here keeps the test body from running, so no test looks at the windows of a
    // program that did not start. The print items are waited for as well because tests below
    // compare the state of IDM_PRINT.
    void SetUp() override {
        ASSERT_EQ(start(), 1);
        ASSERT_TRUE(wait_for_picture());
        ASSERT_TRUE(wait_for_print_items());
    }
    static testkit::MenuItemState item(USHORT id) { return testkit::menu_item(Parm.hwndFrame, id); }
    // The buffer starts as an empty string, so a query that copies nothing yields "" and not stray
    // bytes. Titles longer than 255 characters would come back cut.
    static std::string frame_title() {
        char sz[256] = "";
        WinQueryWindowText(Parm.hwndFrame, sizeof sz, sz);
        return sz;
    }
    // Posting goes past the menu, so ids that no menu item offers can be tried too. The message
    // waits in the queue until settle pumps it. A failed ASSERT leaves only this helper; the
    // calling test goes on.
    void command(USHORT id) {
        WinPostMsg(Parm.hwndFrame, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_OTHER, 0));
        ASSERT_TRUE(settle());
    }
};

TEST_F(MainWindow, MenuStateAfterCreation) {
    // Ids 257 to 263 are the entries of the IDM_DJNR pulldown listed in the next test.
    struct {
        USHORT id;
        bool is_checked;
        bool is_disabled;
    } expected[] = {
        {IDM_PRINT, false, true}, // the tests' spooler has no printers
        {IDM_VECTORONLY, true, false},
        {IDM_SHOWLOGO, true, false},
        {IDM_PERIOD21, true, false},
        {IDM_PERIOD3, false, false},
        {IDM_PERIOD30, false, false},
        {IDM_HW386, true, false},
        {IDM_HW486, false, false},
        {IDM_HWOTHERS, false, false},
        {IDM_STRENGTH, false, true},
        {257, false, true},
        {258, false, true},
        {259, false, true},
        {260, false, true},
        {261, false, true},
        {262, false, true},
        {263, false, true},
        {IDM_BONDCLOSING, false, true},
        {IDM_BONDFULL, false, true},
        {IDM_MFCLOSING, false, true},
        {IDM_MFFULL, false, true},
        {IDM_SHOWCLOSING, false, false},
        {IDM_SHOWFULL, false, false},
        {IDM_CLOCK, false, false},
        {IDM_IMPORTTEXT, false, false},
        {IDM_ADDDL, false, false},
    };
    for (const auto& e : expected) {
        auto state = item(e.id);
        // Stops at a missing item, whose checked and disabled flags would mean nothing.
        ASSERT_TRUE(state.exists) << e.id;
        EXPECT_EQ(state.checked, e.is_checked) << e.id;
        EXPECT_EQ(state.disabled, e.is_disabled) << e.id;
    }
    EXPECT_FALSE(item(IDM_EXIT).exists); // F3 only
    EXPECT_EQ(item(IDM_PRODIGYPATH).text, "Set Pprodigy ~path...");
    EXPECT_EQ(item(IDM_FONT).text, "F~ont...\tCtrl+F");
    EXPECT_EQ(item(IDM_PERIOD30).text, "3~0 Day");
    // The globals must agree with the checks above: usPeriod holds the id of the checked item,
    // period its number of days. flVectorOnly is 512 when on, not 1, so compare it with 0 or 512.
    EXPECT_EQ(usPeriod, IDM_PERIOD21);
    EXPECT_EQ(period, 21);
    EXPECT_EQ(ulHardwareDelay, 20000u);
    EXPECT_EQ(flVectorOnly, 512u);
}

TEST_F(MainWindow, MenusHoldTheirItemsInOrder) {
    // Pulldown 0 stands for the menu bar, and each id in its row has a row of its own below. Whole
    // lists are compared, so an added, missing or moved item fails, and so does a moved 0.
    struct {
        USHORT pulldown;
        std::vector<USHORT> items;
    } expected[] = {
        {0,
         {IDM_FILE, IDM_DOWNLOAD, IDM_CHART, IDM_HARDWARE, IDM_PORTFOLIO, IDM_OPTIONS, IDM_HELP}},
        {IDM_FILE, {IDM_PRINT, IDM_EXPORT}},
        {IDM_DOWNLOAD, {293, 294, 0, 276, 0, 270, 277}},
        {IDM_SETAUTODL, {273, 274, 275}},
        {IDM_CHART, {234, 0, 236, 237, 238, 0, 232}},
        {IDM_COLLECTDATA, {230, 235}},
        {IDM_PRODIGYFORMAT, {284, 285}},
        {IDM_CURRENTPRICE, {280, 281}},
        {IDM_CLOSEPRICE, {282, 283}},
        {IDM_STOCK, {287, 233, 231, 255, 256}},
        {IDM_MOVINGAVG, {288, 289, 290, 291, 292}},
        {IDM_DJNR, {257, 258, 259, 0, 260, 261, 262, 263}},
        {IDM_BOND, {251, 252}},
        {IDM_MUTUALFUND, {239, 250}},
        {IDM_HARDWARE, {267, 268, 295}},
        {IDM_PORTFOLIO, {272}},
        {IDM_OPTIONS, {245, 244, 0, 278, 298}},
        {IDM_HELP, {220, 221, 222, 0, 218}},
    };
    for (const auto& e : expected)
        EXPECT_EQ(testkit::menu_items(Parm.hwndFrame, e.pulldown), e.items) << e.pulldown;
}

TEST_F(MainWindow, TitleNamesTheProgramOnceThePictureIsSetUp) {
    EXPECT_EQ(frame_title(), "Quotara - download automatically, and chart your stocks...");
}

TEST_F(MainWindow, CommandsWithoutHandlerAreNotReady) {
    // 4000 stands in no menu and shows that an unknown id gets the same answer. The cast is needed
    // because the elements of a braced list in a range-for must share one type.
    for (USHORT id : {IDM_COMPUSERVE, IDM_PORTFOLIOMGR, IDM_CLOSETEXT, IDM_CLOSECSV,
                      static_cast<USHORT>(4000)}) {
        // Drops the box of the previous id; without this the second pass would count two.
        m_user.clear();
        command(id);
        auto boxes = m_user.boxes();
        ASSERT_EQ(boxes.size(), 1u) << id;
        EXPECT_EQ(boxes[0].text,
                  "Not ready for this version. Contact Brightwell, Inc. for more information.");
        EXPECT_EQ(boxes[0].caption, "Quotara");
        EXPECT_EQ(boxes[0].icon(), MB_INFORMATION);
        EXPECT_EQ(boxes[0].buttons(), MB_OK);
        EXPECT_EQ(boxes[0].owner, Parm.hwndClient);
    }
}

TEST_F(MainWindow, VectorFontOnlyToggles) {
    // The first toggle goes through the menu and the second is a bare command; both must reach the
    // same switch, 512 to 0 and back.
    ASSERT_TRUE(testkit::choose_menu_item(Parm.hwndFrame, IDM_VECTORONLY));
    ASSERT_TRUE(settle());
    EXPECT_EQ(flVectorOnly, 0u);
    EXPECT_FALSE(item(IDM_VECTORONLY).checked);
    command(IDM_VECTORONLY);
    EXPECT_EQ(flVectorOnly, 512u);
    EXPECT_TRUE(item(IDM_VECTORONLY).checked);
}

TEST_F(MainWindow, HardwareItemsSetTheSpeedAndMoveTheCheck) {
    // The 386 item is checked at the start, so the 486 goes first to make both steps real changes.
    command(IDM_HW486);
    EXPECT_EQ(ulHSpeedValue, 9u);
    EXPECT_EQ(ulHardwareDelay, 5000u);
    EXPECT_EQ(usHardware, IDM_HW486);
    EXPECT_TRUE(item(IDM_HW486).checked);
    EXPECT_FALSE(item(IDM_HW386).checked);
    command(IDM_HW386);
    EXPECT_EQ(ulHSpeedValue, 0u);
    EXPECT_EQ(ulHardwareDelay, 20000u);
    EXPECT_TRUE(item(IDM_HW386).checked);
    EXPECT_FALSE(item(IDM_HW486).checked);
}

TEST_F(MainWindow, MovingAverageItemsSetThePeriodWithoutRedrawing) {
    struct {
        USHORT id;
        LONG days;
    } cases[] = {{IDM_PERIOD3, 3},
                 {IDM_PERIOD5, 5},
                 {IDM_PERIOD10, 10},
                 {IDM_PERIOD30, 30},
                 {IDM_PERIOD21, 21}};
    // The period checked at the start. The table ends with the same one, so the walk 21, 3, 5, 10,
    // 30, 21 changes the item at each step and also tests the way back.
    USHORT previous = IDM_PERIOD21;
    for (const auto& c : cases) {
        ASSERT_TRUE(testkit::choose_menu_item(Parm.hwndFrame, c.id));
        ASSERT_TRUE(settle());
        EXPECT_EQ(period, c.days);
        EXPECT_EQ(usPeriod, c.id);
        EXPECT_TRUE(item(c.id).checked);
        if (previous != c.id) {
            EXPECT_FALSE(item(previous).checked);
        }
        EXPECT_EQ(Parm.lDrawKind, 1); // the picture stays set up
        previous = c.id;
    }
}

TEST_F(MainWindow, ClockCommandSetsThePictureUpAgain) {
    command(IDM_CLOCK);
    EXPECT_EQ(ulShowChart, PICTURE_CLOCK);
    EXPECT_TRUE(wait_for_picture());
}

TEST_F(MainWindow, CtrlWithPOrShiftPSaysWhyNothingPrintsWithoutAPrinter) {
    // The item stays disabled with no default queue; each key says why nothing prints.
    testkit::press_key(Parm.hwndFrame, 'p', AF_CONTROL, false);
    testkit::press_key(Parm.hwndFrame, 'P', AF_CONTROL | AF_SHIFT, false);
    ASSERT_TRUE(testkit::pump_until([&] { return m_user.boxes().size() == 2; }));
    for (const auto& box : m_user.boxes()) {
        EXPECT_EQ(box.text, "There is no default printer queue with a printer driver.");
        EXPECT_EQ(box.caption, "Quotara");
        EXPECT_EQ(box.buttons(), MB_OK);
    }
    EXPECT_TRUE(item(IDM_PRINT).disabled);
    EXPECT_FALSE(Parm.fPrinting);
    // The menu item itself still does nothing while it is disabled.
    testkit::choose_menu_item(Parm.hwndFrame, IDM_PRINT);
    command(IDM_VECTORONLY); // handled after the choice
    // Still the two boxes from the keys. The command above was queued behind the menu choice, so a
    // box raised by the choice would be counted by now.
    EXPECT_EQ(m_user.boxes().size(), 2u);
}

TEST_F(MainWindow, F3AndCtrlQEndTheMessageLoop) {
    // F3 is sent as a virtual key and Ctrl+Q as a character, which the last argument of press_key
    // tells apart.
    for (const bool is_f3 : {true, false}) {
        if (is_f3)
            testkit::press_key(Parm.hwndFrame, VK_F3, 0, true);
        else
            testkit::press_key(Parm.hwndFrame, 'q', AF_CONTROL, false);
        MainLoop(); // returns when the quit message arrives; the watchdog guards a hang
        // Forgets this quit, so the second key has to bring about its own.
        testkit::reset_quit_seen();
    }
    EXPECT_TRUE(m_user.boxes().empty());
}

TEST_F(MainWindow, ClosingTheFrameEndsTheMessageLoop) {
    testkit::close_frame(Parm.hwndFrame);
    MainLoop();
    EXPECT_TRUE(m_user.boxes().empty());
}

TEST_F(MainWindow, WorkerThreadErrorIsShownAndEndsTheProgram) {
    // Static, because the message carries only pointers, which are read when it is handled later.
    // The caption travels in the first parameter and the text in the second.
    static const char szCaption[] = "Draw Thread Error:";
    static const char szText[] = "Cannot Create Message Queue.";
    WinPostMsg(Parm.hwndFrame, UM_THREADERROR, MPFROMP(szCaption), MPFROMP(szText));
    EXPECT_TRUE(testkit::pump_until([] { return testkit::quit_seen(); }));
    auto boxes = m_user.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, szText);
    EXPECT_EQ(boxes[0].caption, szCaption);
    EXPECT_EQ(boxes[0].icon(), MB_ERROR);
    EXPECT_EQ(boxes[0].owner, Parm.hwndClient);
}

TEST_F(MainWindow, SizeChangesSetTheSquareAndMinimizeKeepsIt) {
    testkit::resize_client(Parm.hwndFrame, 400, 300);
    ASSERT_TRUE(testkit::pump_until([] { return wi.cxClient == 400 && wi.cyClient == 300; }));
    WINSIZE expected = {};
    // Computed with the program's own resolution values, since the square depends on the screen
    // and a fixed number would not hold everywhere.
    CalcSquare(400, 300, xPixelsPerMeter, yPixelsPerMeter, &expected);
    EXPECT_EQ(wi.cxSquare, expected.cxSquare);
    EXPECT_EQ(wi.cySquare, expected.cySquare);
    // Rules out a match of two zeros, as expected starts out zeroed.
    EXPECT_GT(wi.cxSquare, 0);

    testkit::minimize(Parm.hwndFrame);
    ASSERT_TRUE(testkit::pump_until([] { return fMinimized == 1; }));
    ASSERT_TRUE(settle());
    // Minimizing must leave the last real size, 400 by 300, in place.
    EXPECT_EQ(wi.cxClient, 400);
    EXPECT_EQ(wi.cyClient, 300);
    EXPECT_EQ(frame_title(), "Quotara");

    testkit::restore(Parm.hwndFrame);
    ASSERT_TRUE(testkit::pump_until([] { return fMinimized == 0; }));
    // A size other than 400 by 300, so that wi has to change again after the restore.
    testkit::resize_client(Parm.hwndFrame, 500, 350);
    EXPECT_TRUE(testkit::pump_until([] { return wi.cxClient == 500 && wi.cyClient == 350; }));
}

TEST_F(MainWindow, PrintStatusShowsTheInformationWindowAndDisablesPrinting) {
    // Sent, not posted: the call returns after the message is handled, so the results can be
    // checked without a wait. 1 begins the printing state and 0 ends it.
    WinSendMsg(Parm.hwndFrame, UM_PRINTSTATUS, MPFROMSHORT(1), 0);
    EXPECT_EQ(Parm.fPrinting, 1);
    EXPECT_TRUE(item(IDM_PRINT).disabled);
    EXPECT_TRUE(WinIsWindowVisible(Parm.hwndInfo));
    SWP swp_info, swp_client;
    WinQueryWindowPos(Parm.hwndInfo, &swp_info);
    WinQueryWindowPos(Parm.hwndClient, &swp_client);
    // Window positions count from the parent's bottom-left corner, so x + cx is the right edge and
    // y + cy the top. In a client of 400 by 300, an information window of 100 by 20 has to sit at
    // x 300, y 280.
    EXPECT_EQ(swp_info.x + swp_info.cx, swp_client.cx); // top-right corner
    EXPECT_EQ(swp_info.y + swp_info.cy, swp_client.cy);
    EXPECT_GT(Parm.cxInfo, 0);

    WinSendMsg(Parm.hwndFrame, UM_PRINTSTATUS, MPFROMSHORT(0), 0);
    EXPECT_EQ(Parm.fPrinting, 0);
    EXPECT_TRUE(item(IDM_PRINT).disabled); // printing is offered only with a default queue
    EXPECT_FALSE(WinIsWindowVisible(Parm.hwndInfo));
}

} // namespace
