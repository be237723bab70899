// A frame as the program sees it: the menu bar and accelerators from resource tables, the
// messages a user's menu clicks, keys and window-manager actions produce in the client, item
// attributes, message boxes that keep the queue served, and F1 help from the help table.
#include "gui_user.h"
#include "message_log.h"
#include "pmgpi.h"
#include "pmhelp.h"
#include "pmwin.h"
#include "resources.h"
#include "scripted_user.h"
#include "watchdog.h"
#include "working_folder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testkit::posted;
using testkit::sent;

constexpr ULONG kAskUser = WM_USER + 1;  // opens a message box while handling a message
constexpr ULONG kUserSaid = WM_USER + 2; // mp1: the button the user pressed

// Logs nothing itself: the tests watch the messages from outside. What is not handled here goes to
// the default procedure, whose answer to WM_CLOSE is what ends the message loop.
MRESULT client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_MINMAXFRAME:
        return nullptr;
    case HM_QUERY_KEYS_HELP:
        return MRFROMLONG(30);
    case kAskUser: {
        // A box opened while handling a message: other messages keep being dispatched.
        WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(999), nullptr);
        // Does not return until a button is pressed. The command 999 posted just before is still
        // in the queue at this point, so it can reach the client only if the box dispatches
        // messages while it waits.
        const ULONG answer = WinMessageBox(HWND_DESKTOP, hwnd, "Sure?", "Title", 5,
                                           MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE);
        // The answer is a local value that a test cannot see; sending it as a message puts it in
        // the log, after everything dispatched during the box.
        WinSendMsg(hwnd, kUserSaid, MPFROMLONG(answer), nullptr);
        return nullptr;
    }
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The menu tables are written from the innermost outwards, because each template points to items
// defined above it. The number that closes a template is the length of its item array and must be
// changed along with it.
const MENUITEMDEF kSubItems[] = {{21, MIS_TEXT, 0, "~Deep", nullptr}};
const MENUTEMPLATE kSub = {0, kSubItems, 1};
// The separator has the id 0, which is why 0 appears among the ids the menu test expects.
const MENUITEMDEF kFileItems[] = {{11, MIS_TEXT, 0, "~Print\tCtrl+P", nullptr},
                                  {0, MIS_SEPARATOR, 0, nullptr, nullptr},
                                  {12, MIS_TEXT, MIA_CHECKED, "~Checked", nullptr},
                                  {20, MIS_SUBMENU, 0, "~More", &kSub}};
const MENUTEMPLATE kFile = {0, kFileItems, 4};
const MENUITEMDEF kBarItems[] = {{10, MIS_SUBMENU, 0, "~File", &kFile}};
// The id 77 ties the resources together: the menu, the accelerator table and the help table all
// carry it, and the frame is created with it.
const MENUTEMPLATE kBar = {77, kBarItems, 1};
const MENUTEMPLATE* const kMenus[] = {&kBar};
// Ctrl+P is listed for both letter cases, since a character accelerator is matched by its
// character. Both give command 11, the same as the Print item.
const ACCEL kAccels[] = {
    {AF_VIRTUALKEY, VK_F3, 97}, {AF_CHAR | AF_CONTROL, 'P', 11}, {AF_CHAR | AF_CONTROL, 'p', 11}};
const ACCELTABLE kAccelTable = {77, kAccels, 3};
const ACCELTABLE* const kAccelTables[] = {&kAccelTable};
const STRINGDEF kStrings[] = {{5, "five"}};
// Menu item 11 leads to help panel 40.
const HELPSUBITEM kSubtableItems[] = {{11, 40}};
const HELPSUBTABLE kSubtables[] = {{500, kSubtableItems, 1}};
// For window 77, subtable 500 covers the items and panel 41 describes the window as a whole.
const HELPTABLEITEM kHelpItems[] = {{77, 500, 41}};
const HELPTABLE kHelpTable = {77, kHelpItems, 1, kSubtables, 1};
const HELPTABLE* const kHelpTables[] = {&kHelpTable};
// Each array is followed by its length; a table added to an array is not seen until its count is
// raised.
const RESOURCES kResources = {kMenus, 1, kAccelTables, 1, kStrings, 1, kHelpTables, 1};

class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testkit::add_message_names({{kAskUser, "kAskUser"}, {kUserSaid, "kUserSaid"}});
        // Must come before the frame is created, because the menu and the accelerators are looked
        // up by id at that moment.
        WinSetResources(&kResources);
        m_hab = WinInitialize(0);
        // The queue needs the anchor block from WinInitialize, and the windows need the queue.
        // TearDown takes them down in the reverse order.
        m_hmq = WinCreateMsgQueue(m_hab, 0);
        WinRegisterClass(m_hab, "FrameTestClient", client_proc, CS_SIZEREDRAW, 0);
        ULONG flags =
            FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_ACCELTABLE;
        // Returns the frame and stores the client through the last argument. FCF_MENU and
        // FCF_ACCELTABLE in the flags are what make it use resource 77.
        m_frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "FrameTestClient",
                                     "Frame title", WS_VISIBLE, 0, 77, &m_client);
        ASSERT_NE(m_frame, 0u);
        // Watching starts after creation, so the messages that creating the windows sends are not
        // in the log.
        m_log.watch(m_frame);
        m_log.watch(m_client);
        // What the window system does on its own is not the point here.
        m_log.ignore({WM_PAINT, WM_ERASEBACKGROUND, WM_MINMAXFRAME});
    }
    void TearDown() override {
        WinDestroyWindow(m_frame);
        WinDestroyMsgQueue(m_hmq);
        WinTerminate(m_hab);
    }
    // Posted messages move only while the queue is pumped, so a test has to wait this way before
    // it looks for their effect in the log.
    bool wait_for(const testkit::Expect& expect) {
        return testkit::pump_until([&] { return m_log.has(expect); });
    }

    // Declared first, so it is running before the other members are built and goes away after
    // them.
    testkit::Watchdog m_watchdog{60};
    testkit::MessageLog m_log;
    HAB m_hab = 0;
    HMQ m_hmq = 0;
    HWND m_frame = 0;
    HWND m_client = 0;
};

TEST_F(FrameTest, MenuTreeComesFromTheResourceTable) {
    // The id 0 stands for the menu bar itself; other ids name a submenu.
    EXPECT_EQ(testkit::menu_items(m_frame, 0), (std::vector<USHORT>{10}));
    EXPECT_EQ(testkit::menu_items(m_frame, 10), (std::vector<USHORT>{11, 0, 12, 20}));
    EXPECT_EQ(testkit::menu_item(m_frame, 11).text, "~Print\tCtrl+P");
    EXPECT_TRUE(testkit::menu_item(m_frame, 12).checked);
    EXPECT_TRUE(testkit::menu_item(m_frame, 21).exists);
    EXPECT_EQ(WinWindowFromID(m_frame, FID_CLIENT), m_client);
}

TEST_F(FrameTest, ItemAttributesAreSetAndQueriedThroughSubmenus) {
    HWND menu = WinWindowFromID(m_frame, FID_MENU);
    ASSERT_NE(menu, 0u);
    // The first parameter holds the item and TRUE to search submenus, without which item 21, two
    // levels down, would not be found from the bar. The second holds a mask and the new bits:
    // equal values set the attribute, and a zero, as in the next call, clears it.
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(21, TRUE),
               MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(12, TRUE), MPFROM2SHORT(MIA_CHECKED, 0));
    EXPECT_TRUE(testkit::menu_item(m_frame, 21).disabled);
    EXPECT_FALSE(testkit::menu_item(m_frame, 12).checked);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(21, TRUE),
                                    MPFROMSHORT(MIA_DISABLED))),
              MIA_DISABLED);
    // A disabled item must refuse the user's click.
    EXPECT_FALSE(testkit::choose_menu_item(m_frame, 21));
}

TEST_F(FrameTest, ClickingAnItemPostsItsCommandAndKeepsTheProgramsCheckMark) {
    ASSERT_TRUE(testkit::open_pulldown(m_frame, 10));
    EXPECT_TRUE(wait_for(sent(WM_INITMENU).with_short1(10)));
    // Drops the messages from opening the menu, so that the sequence compared below begins with
    // the click.
    m_log.clear();
    ASSERT_TRUE(testkit::choose_menu_item(m_frame, 12));
    EXPECT_TRUE(wait_for(sent(WM_COMMAND).to(m_client)));
    // Posted to the frame, which hands it on to its client.
    EXPECT_TRUE(m_log.matches({posted(WM_COMMAND).to(m_frame).with_short1(12),
                               sent(WM_COMMAND).to(m_client).with_short1(12)}));
    // The click alone must not flip the mark; changing it is left to the program.
    EXPECT_TRUE(testkit::menu_item(m_frame, 12).checked);
}

TEST_F(FrameTest, AcceleratorKeysPostTheirCommands) {
    testkit::press_key(m_frame, VK_F3, 0, true);
    EXPECT_TRUE(wait_for(posted(WM_COMMAND).to(m_frame).with_short1(97)));
    // Matches the lower-case entry of the table. The F3 press above is a virtual key and this one
    // a character, hence the different last argument.
    testkit::press_key(m_frame, 'p', AF_CONTROL, false);
    EXPECT_TRUE(wait_for(posted(WM_COMMAND).to(m_frame).with_short1(11)));
}

TEST_F(FrameTest, WindowManagerActionsReachTheClient) {
    testkit::resize_client(m_frame, 400, 300);
    // The new height is in the high half and the width in the low half: 300 * 65536 + 400 =
    // 19661200.
    EXPECT_TRUE(wait_for(sent(WM_SIZE).with_mp2((300u << 16) | 400u)));
    RECTL rect;
    WinQueryWindowRect(m_client, &rect);
    EXPECT_EQ(rect.xRight, 400);
    EXPECT_EQ(rect.yTop, 300);

    m_log.clear();
    testkit::close_frame(m_frame);
    EXPECT_TRUE(testkit::pump_until([] { return testkit::quit_seen(); }));
    // The quit flag is kept outside the fixture, so a later test would otherwise find it already
    // set.
    testkit::reset_quit_seen();
    // The frame hands the posted close on to the client, whose default answer posts the quit.
    EXPECT_TRUE(m_log.matches({posted(WM_CLOSE).to(m_frame), sent(WM_CLOSE).to(m_client)}));
}

MRESULT child_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(FrameTest, PointerMovesReachTheClientInItsCoordinatesAndLeavingIsReported) {
    // A known size makes (399, 299) the last point inside the client.
    testkit::resize_client(m_frame, 400, 300);
    WinRegisterClass(m_hab, "FrameTestChild", child_proc, 0, 0);
    const HWND child = WinCreateWindow(m_client, "FrameTestChild", "", WS_VISIBLE, 100, 50, 60, 20,
                                       m_client, HWND_TOP, 5, nullptr, nullptr);
    ASSERT_NE(child, 0u);
    m_log.clear();
    // The position is packed with y in the high half and x in the low half, so (110, 55) is 55 *
    // 65536 + 110 = 3604590.
    const auto moved_to = [&](USHORT x, USHORT y) {
        return wait_for(posted(WM_MOUSEMOVE).to(m_client).with_mp1((ULONG{y} << 16) | x));
    };
    // y counts up from the bottom row, as drawing does.
    ASSERT_TRUE(testkit::move_pointer(m_client, 10, 0));
    EXPECT_TRUE(moved_to(10, 0));
    ASSERT_TRUE(testkit::move_pointer(m_client, 399, 299));
    EXPECT_TRUE(moved_to(399, 299));
    // Over a child, the client still follows the pointer, in its own coordinates.
    ASSERT_TRUE(testkit::move_pointer(child, 10, 5));
    // The child stands at (100, 50), so its point (10, 5) is (110, 55) in the client.
    EXPECT_TRUE(moved_to(110, 55));
    EXPECT_FALSE(m_log.has(posted(WM_MOUSELEAVE))) << "entering a child is not leaving the client";

    // The menu bar belongs to the frame but lies outside the client, so this is a real leave.
    ASSERT_TRUE(testkit::move_pointer_to_menu_bar(m_frame));
    EXPECT_TRUE(wait_for(posted(WM_MOUSELEAVE).to(m_client)));
    WinDestroyWindow(child);
}

TEST_F(FrameTest, MessageBoxKeepsDispatchingAndReturnsTheButtonPressed) {
    testkit::ScriptedUser user;
    // The answer is arranged beforehand, because the box opens and closes inside the pumping
    // below.
    user.answer_next(MBID_NO);
    // A resize arriving at any moment would break the exact sequence compared at the end.
    m_log.ignore({WM_SIZE});
    WinPostMsg(m_client, kAskUser, nullptr, nullptr);
    EXPECT_TRUE(wait_for(sent(kUserSaid)));
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].text, "Sure?");
    EXPECT_EQ(user.boxes()[0].caption, "Title");
    EXPECT_EQ(user.boxes()[0].icon(), MB_ICONQUESTION);
    EXPECT_EQ(user.boxes()[0].buttons(), MB_YESNO);
    // The command posted while the box was up was dispatched before the box returned.
    EXPECT_TRUE(m_log.matches({posted(kAskUser), posted(WM_COMMAND).with_short1(999),
                               sent(kUserSaid).with_mp1(MBID_NO)}));
}

TEST_F(FrameTest, HelpShowsPanelsFromTheHelpTableAndReportsMissingOnes) {
    testkit::WorkingFolder folder;
    // The file is written to the working folder, which is the current directory, so the bare name
    // in the settings is enough to find it. A panel starts with its number and title, followed by
    // its text.
    folder.write("TEST.HLP", "# a test library\n.panel 40 Printing\nHow to print.\n"
                             ".panel 41 The window\nWhat the window shows.\n");
    HELPINIT init{};
    init.cb = sizeof init;
    // With 0xFFFF in the high half, the low half is a resource id, here help table 77, and not a
    // pointer to a table.
    init.phtHelpTable = 0xFFFF0000u | 77;
    init.pszHelpLibraryName = "test.hlp"; // found whatever its case
    init.pszHelpWindowTitle = "Help";
    HWND help = WinCreateHelpInstance(m_hab, &init);
    ASSERT_NE(help, 0u);
    EXPECT_EQ(init.ulReturnCode, 0u);
    // Links the frame to the help instance, so that F1 pressed there finds a help table and errors
    // have a window to go to.
    WinAssociateHelpInstance(help, m_frame);
    testkit::clear_help_panels_shown();

    testkit::press_key(m_frame, VK_F1, 0, true);
    EXPECT_TRUE(testkit::pump_until([] { return !testkit::help_panels_shown().empty(); }));
    // No menu item is highlighted, so the window's own panel is shown.
    EXPECT_EQ(testkit::help_panels_shown(), (std::vector<int>{41}));
    // F1 on a highlighted menu item shows the item's panel from the subtable.
    ASSERT_TRUE(testkit::press_help_on_menu_item(m_frame, 11));
    EXPECT_TRUE(testkit::pump_until([] { return testkit::help_panels_shown().size() == 2; }));
    EXPECT_EQ(testkit::help_panels_shown().back(), 40);
    // Starts the list again, so that one F1 and one direct request should leave exactly 41 and 40.
    testkit::clear_help_panels_shown();
    testkit::press_key(m_frame, VK_F1, 0, true);
    testkit::pump_until([] { return !testkit::help_panels_shown().empty(); });
    EXPECT_EQ(
        LONGFROMMR(WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(40), MPFROMSHORT(HM_RESOURCEID))),
        0u);
    // A panel that is not in the library gives a nonzero answer and adds nothing to the list
    // checked below.
    EXPECT_NE(LONGFROMMR(WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(12345),
                                    MPFROMSHORT(HM_RESOURCEID))),
              0u);
    EXPECT_EQ(testkit::help_panels_shown(), (std::vector<int>{41, 40}));
    // The missing panel is reported to the window the help instance is associated with.
    EXPECT_TRUE(m_log.has(sent(HM_ERROR)));
    WinDestroyHelpInstance(help);

    init.pszHelpLibraryName = "MISSING.HLP";
    HWND missing = WinCreateHelpInstance(m_hab, &init);
    // The same structure is used again; its return code was 0 after the first call, so a nonzero
    // value comes from this one.
    EXPECT_NE(init.ulReturnCode, 0u);
    WinDestroyHelpInstance(missing);
}

TEST(StringTable, LoadsBoundedTexts) {
    // This test has no fixture and may run first or alone, so it sets the resources itself.
    WinSetResources(&kResources);
    char buf[4];
    // Four bytes hold three letters and the zero, so "five" is cut to "fiv". The count leaves out
    // the zero, unlike that of the profile calls.
    EXPECT_EQ(WinLoadString(0, 0, 5, sizeof buf, buf), 3);
    EXPECT_STREQ(buf, "fiv");
    // There is no string 6, which gives a length of 0.
    EXPECT_EQ(WinLoadString(0, 0, 6, sizeof buf, buf), 0);
}

} // namespace
