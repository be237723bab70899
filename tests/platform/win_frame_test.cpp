// A frame as the program sees it: the menu bar and accelerators from resource tables, the
// messages a user's menu clicks, keys and window-manager actions produce in the client, item
// attributes, message boxes that keep the queue served, and F1 help from the help table.
#include "gui_user.h"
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

struct Seen {
    ULONG msg;
    ULONG p1;
    ULONG p2;
};
std::vector<Seen> g_seen;

MRESULT client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_COMMAND:
    case WM_INITMENU:
    case WM_SIZE:
    case WM_CLOSE:
    case HM_ERROR:
        g_seen.push_back({msg, LONGFROMMP(mp1), LONGFROMMP(mp2)});
        break;
    case WM_MINMAXFRAME:
        g_seen.push_back({msg, static_cast<const SWP*>(mp2)->fl, 0});
        return nullptr;
    case HM_QUERY_KEYS_HELP:
        return MRFROMLONG(30);
    case WM_USER + 1: {
        // A box opened while handling a message: other messages keep being dispatched.
        WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(999), nullptr);
        g_seen.push_back({WM_USER + 1,
                          WinMessageBox(HWND_DESKTOP, hwnd, "Sure?", "Title", 5,
                                        MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE),
                          0});
        return nullptr;
    }
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

const MENUITEMDEF kSubItems[] = {{21, MIS_TEXT, 0, "~Deep", nullptr}};
const MENUTEMPLATE kSub = {0, kSubItems, 1};
const MENUITEMDEF kFileItems[] = {{11, MIS_TEXT, 0, "~Print\tCtrl+P", nullptr},
                                  {0, MIS_SEPARATOR, 0, nullptr, nullptr},
                                  {12, MIS_TEXT, MIA_CHECKED, "~Checked", nullptr},
                                  {20, MIS_SUBMENU, 0, "~More", &kSub}};
const MENUTEMPLATE kFile = {0, kFileItems, 4};
const MENUITEMDEF kBarItems[] = {{10, MIS_SUBMENU, 0, "~File", &kFile}};
const MENUTEMPLATE kBar = {77, kBarItems, 1};
const MENUTEMPLATE* const kMenus[] = {&kBar};
const ACCEL kAccels[] = {
    {AF_VIRTUALKEY, VK_F3, 97}, {AF_CHAR | AF_CONTROL, 'P', 11}, {AF_CHAR | AF_CONTROL, 'p', 11}};
const ACCELTABLE kAccelTable = {77, kAccels, 3};
const ACCELTABLE* const kAccelTables[] = {&kAccelTable};
const STRINGDEF kStrings[] = {{5, "five"}};
const HELPSUBITEM kSubtableItems[] = {{11, 40}};
const HELPSUBTABLE kSubtables[] = {{500, kSubtableItems, 1}};
const HELPTABLEITEM kHelpItems[] = {{77, 500, 41}};
const HELPTABLE kHelpTable = {77, kHelpItems, 1, kSubtables, 1};
const HELPTABLE* const kHelpTables[] = {&kHelpTable};
const RESOURCES kResources = {kMenus, 1, kAccelTables, 1, kStrings, 1, kHelpTables, 1};

class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_seen.clear();
        WinSetResources(&kResources);
        m_hab = WinInitialize(0);
        m_hmq = WinCreateMsgQueue(m_hab, 0);
        WinRegisterClass(m_hab, "FrameTestClient", client_proc, CS_SIZEREDRAW, 0);
        ULONG flags =
            FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_ACCELTABLE;
        m_frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "FrameTestClient",
                                     "Frame title", WS_VISIBLE, 0, 77, &m_client);
        ASSERT_NE(m_frame, 0u);
        testkit::pump_for(50);
        g_seen.clear();
    }
    void TearDown() override {
        WinDestroyWindow(m_frame);
        WinDestroyMsgQueue(m_hmq);
        WinTerminate(m_hab);
    }
    bool wait_for(ULONG msg, ULONG p1) {
        return testkit::pump_until([&] {
            for (const Seen& s : g_seen)
                if (s.msg == msg && (s.p1 & 0xFFFF) == p1)
                    return true;
            return false;
        });
    }

    testkit::Watchdog m_watchdog{60};
    HAB m_hab = 0;
    HMQ m_hmq = 0;
    HWND m_frame = 0;
    HWND m_client = 0;
};

TEST_F(FrameTest, MenuTreeComesFromTheResourceTable) {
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
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(21, TRUE),
               MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(12, TRUE), MPFROM2SHORT(MIA_CHECKED, 0));
    EXPECT_TRUE(testkit::menu_item(m_frame, 21).disabled);
    EXPECT_FALSE(testkit::menu_item(m_frame, 12).checked);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(21, TRUE),
                                    MPFROMSHORT(MIA_DISABLED))),
              MIA_DISABLED);
    EXPECT_FALSE(testkit::choose_menu_item(m_frame, 21));
}

TEST_F(FrameTest, ClickingAnItemPostsItsCommandAndKeepsTheProgramsCheckMark) {
    ASSERT_TRUE(testkit::open_pulldown(m_frame, 10));
    EXPECT_TRUE(wait_for(WM_INITMENU, 10));
    ASSERT_TRUE(testkit::choose_menu_item(m_frame, 12));
    EXPECT_TRUE(wait_for(WM_COMMAND, 12));
    EXPECT_TRUE(testkit::menu_item(m_frame, 12).checked);
}

TEST_F(FrameTest, AcceleratorKeysPostTheirCommands) {
    testkit::press_key(m_frame, VK_F3, 0, true);
    EXPECT_TRUE(wait_for(WM_COMMAND, 97));
    testkit::press_key(m_frame, 'p', AF_CONTROL, false);
    EXPECT_TRUE(wait_for(WM_COMMAND, 11));
}

TEST_F(FrameTest, WindowManagerActionsReachTheClient) {
    testkit::resize_client(m_frame, 400, 300);
    EXPECT_TRUE(testkit::pump_until([] {
        for (const Seen& s : g_seen)
            if (s.msg == WM_SIZE && s.p2 == ((300u << 16) | 400u))
                return true;
        return false;
    }));
    RECTL rect;
    WinQueryWindowRect(m_client, &rect);
    EXPECT_EQ(rect.xRight, 400);
    EXPECT_EQ(rect.yTop, 300);

    g_seen.clear();
    testkit::close_frame(m_frame);
    EXPECT_TRUE(testkit::pump_until([] { return testkit::quit_seen(); }));
    testkit::reset_quit_seen();
    EXPECT_EQ(g_seen.front().msg, WM_CLOSE);
}

TEST_F(FrameTest, MessageBoxKeepsDispatchingAndReturnsTheButtonPressed) {
    testkit::ScriptedUser user;
    user.answer_next(MBID_NO);
    WinPostMsg(m_client, WM_USER + 1, nullptr, nullptr);
    EXPECT_TRUE(wait_for(WM_USER + 1, MBID_NO));
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].text, "Sure?");
    EXPECT_EQ(user.boxes()[0].caption, "Title");
    EXPECT_EQ(user.boxes()[0].icon(), MB_ICONQUESTION);
    EXPECT_EQ(user.boxes()[0].buttons(), MB_YESNO);
    // The command posted while the box was up was dispatched before the box returned.
    ASSERT_GE(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].msg, WM_COMMAND);
    EXPECT_EQ(g_seen[0].p1, 999u);
}

TEST_F(FrameTest, HelpShowsPanelsFromTheHelpTableAndReportsMissingOnes) {
    testkit::WorkingFolder folder;
    folder.write("TEST.HLP", "# a test library\n.panel 40 Printing\nHow to print.\n"
                             ".panel 41 The window\nWhat the window shows.\n");
    HELPINIT init{};
    init.cb = sizeof init;
    init.phtHelpTable = 0xFFFF0000u | 77;
    init.pszHelpLibraryName = "test.hlp"; // found whatever its case
    init.pszHelpWindowTitle = "Help";
    HWND help = WinCreateHelpInstance(m_hab, &init);
    ASSERT_NE(help, 0u);
    EXPECT_EQ(init.ulReturnCode, 0u);
    WinAssociateHelpInstance(help, m_frame);
    testkit::clear_help_panels_shown();

    testkit::press_key(m_frame, VK_F1, 0, true);
    EXPECT_TRUE(testkit::pump_until([] { return !testkit::help_panels_shown().empty(); }));
    EXPECT_EQ(testkit::help_panels_shown(), (std::vector<int>{41}));
    // F1 on a highlighted menu item shows the item's panel from the subtable.
    ASSERT_TRUE(testkit::press_help_on_menu_item(m_frame, 11));
    EXPECT_TRUE(testkit::pump_until([] { return testkit::help_panels_shown().size() == 2; }));
    EXPECT_EQ(testkit::help_panels_shown().back(), 40);
    testkit::clear_help_panels_shown();
    testkit::press_key(m_frame, VK_F1, 0, true);
    testkit::pump_until([] { return !testkit::help_panels_shown().empty(); });
    EXPECT_EQ(
        LONGFROMMR(WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(40), MPFROMSHORT(HM_RESOURCEID))),
        0u);
    EXPECT_NE(LONGFROMMR(WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(12345),
                                    MPFROMSHORT(HM_RESOURCEID))),
              0u);
    EXPECT_EQ(testkit::help_panels_shown(), (std::vector<int>{41, 40}));
    ASSERT_FALSE(g_seen.empty());
    EXPECT_EQ(g_seen.back().msg, HM_ERROR);
    WinDestroyHelpInstance(help);

    init.pszHelpLibraryName = "MISSING.HLP";
    HWND missing = WinCreateHelpInstance(m_hab, &init);
    EXPECT_NE(init.ulReturnCode, 0u);
    WinDestroyHelpInstance(missing);
}

TEST(StringTable, LoadsBoundedTexts) {
    WinSetResources(&kResources);
    char buf[4];
    EXPECT_EQ(WinLoadString(0, 0, 5, sizeof buf, buf), 3);
    EXPECT_STREQ(buf, "fiv");
    EXPECT_EQ(WinLoadString(0, 0, 6, sizeof buf, buf), 0);
}

} // namespace
