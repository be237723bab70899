// A dialog's system menu: the items it starts with, trimming it with the menu messages as the
// installer's dialog does, the items left working for the user (Close ends the dialog, Move
// moves it with the keys), and the answers for items that are gone.
#include "controls.h"
#include "dialog_templates.h"
#include "dialogs.h"
#include "pmwin.h"
#include "scripted_user.h"
#include "system_menu.h"
#include "watchdog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs a small modal dialog and works its system menu both as a program does, with menu messages,
// and as a user does, through the scripted hands. A test registers its script with on_next_dialog
// and then calls run(), which blocks until the script has ended the dialog. On WM_INITDLG
// config_proc trims the menu if g_trim is set, so the script meets either the full menu or the
// trimmed one. What the script gathers is compared after run() returns.
const DLGITEM kItems[] = {
    {101, WC_STATIC, "Source Directory:", 8, 60, 80, 8, SS_TEXT | WS_VISIBLE, nullptr},
    {102, WC_ENTRYFIELD, "", 90, 60, 100, 8, ES_MARGIN | WS_TABSTOP | WS_VISIBLE, nullptr},
    {DID_OK, WC_BUTTON, "OK", 8, 8, 40, 14, BS_PUSHBUTTON | BS_DEFAULT | WS_VISIBLE, nullptr},
    {DID_CANCEL, WC_BUTTON, "Cancel", 56, 8, 40, 14, BS_PUSHBUTTON | WS_VISIBLE, nullptr},
};
// The closing 4 is the number of items in kItems and must change with it; 100 is the id that run()
// asks for.
const DLGTEMPLATE kDialog = {100, "Installation Dialog", 40, 40, 200, 80, 0, kItems, 4};
const DLGTEMPLATE* const kTemplates[] = {&kDialog};

// Menu replies sit in the low 16 bits. Callers cast the result to SHORT before comparing it with
// MIT_ERROR, which is negative.
USHORT short_of(MRESULT mr) {
    return static_cast<USHORT>(LONGFROMMR(mr) & 0xFFFF);
}

// As the installer trims its dialog's system menu: from the last position to the first, every
// disabled item and every separator goes.
void SetSysMenu(HWND hwndDlg) {
    // The system menu is a bar with one item, SC_SYSMENU; the entries the user sees are in that
    // item's submenu, so its window has to be fetched first.
    const HWND hwndSysMenu = WinWindowFromID(hwndDlg, FID_SYSMENU);
    MENUITEM mi{};
    WinSendMsg(hwndSysMenu, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE), MPFROMP(&mi));
    const SHORT count =
        static_cast<SHORT>(short_of(WinSendMsg(mi.hwndSubMenu, MM_QUERYITEMCOUNT, 0, 0)));
    // Going backwards keeps the remaining positions valid, since a delete shifts only the items
    // after it. The index is signed so that it can reach -1 and end the loop. Of the seven
    // starting items, positions 6 down to 0, Close and Move stay; the separator, Maximize,
    // Minimize, Size and Restore go.
    for (SHORT pos = static_cast<SHORT>(count - 1); pos >= 0; --pos) {
        const USHORT id =
            short_of(WinSendMsg(mi.hwndSubMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(pos), 0));
        MENUITEM item{};
        WinSendMsg(mi.hwndSubMenu, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), MPFROMP(&item));
        const USHORT attr = short_of(WinSendMsg(
            mi.hwndSubMenu, MM_QUERYITEMATTR, MPFROM2SHORT(id, FALSE), MPFROMSHORT(MIA_DISABLED)));
        // Separators are recognised by their style, because the disabled attribute need not be set
        // on them.
        if ((attr & MIA_DISABLED) || (item.afStyle & MIS_SEPARATOR))
            WinSendMsg(mi.hwndSubMenu, MM_DELETEITEM, MPFROM2SHORT(id, FALSE), 0);
    }
}

// A global, because config_proc is a plain function with no access to the fixture. SetUp sets it
// again for the next test.
bool g_trim = true;
// The trimming comes before the default handling of WM_INITDLG, and the message is still passed
// on.
MRESULT config_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_INITDLG && g_trim)
        SetSysMenu(hwnd);
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// Flattens a menu into strings that compare in one step: "-" for a separator, " (off)" after a
// disabled item.
std::vector<std::string> texts_of(const std::vector<testkit::SeenMenuItem>& items) {
    std::vector<std::string> texts;
    for (const auto& item : items)
        texts.push_back(item.is_separator ? "-" : item.text + (item.is_enabled ? "" : " (off)"));
    return texts;
}

class DialogSystemMenus : public ::testing::Test {
  protected:
    // The templates must be known before WinDlgBox looks up id 100, and the queue needs the handle
    // from WinInitialize. TearDown releases the two in reverse order.
    void SetUp() override {
        g_trim = true;
        WinSetDialogTemplates(kTemplates, 1);
        m_hab = WinInitialize(0);
        m_hmq = WinCreateMsgQueue(m_hab, 0);
    }
    void TearDown() override {
        WinDestroyMsgQueue(m_hmq);
        WinTerminate(m_hab);
    }
    ULONG run() { return WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, config_proc, 0, 100, nullptr); }

    testkit::Watchdog m_watchdog{60};
    testkit::ScriptedUser m_user;
    HAB m_hab = 0;
    HMQ m_hmq = 0;
};

} // namespace

TEST_F(DialogSystemMenus, ADialogStartsWithTheFullMenuAnsweringTheMenuMessages) {
    // Must be cleared before run(), as the trimming happens while the dialog initialises.
    g_trim = false;
    std::vector<std::string> shown;
    std::vector<std::string> queried;
    size_t controls = 0;
    m_user.on_next_dialog([&](testkit::DialogHands& hands) {
        shown = texts_of(hands.system_menu());
        controls = hands.see().controls.size();
        const HWND bar = WinWindowFromID(hands.hwnd(), FID_SYSMENU);
        EXPECT_NE(bar, 0u);
        EXPECT_EQ(LONGFROMMR(WinSendMsg(bar, MM_QUERYITEMCOUNT, 0, 0)), 1u);
        MENUITEM mi{};
        EXPECT_TRUE(
            LONGFROMMR(WinSendMsg(bar, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE), &mi)));
        EXPECT_EQ(mi.afStyle & MIS_SUBMENU, MIS_SUBMENU);
        const LONG count =
            static_cast<LONG>(LONGFROMMR(WinSendMsg(mi.hwndSubMenu, MM_QUERYITEMCOUNT, 0, 0)));
        // Goes from position to id and back again, so the two messages must agree for each item.
        for (LONG pos = 0; pos < count; ++pos) {
            const USHORT id =
                short_of(WinSendMsg(mi.hwndSubMenu, MM_ITEMIDFROMPOSITION, MPFROMLONG(pos), 0));
            EXPECT_EQ(short_of(WinSendMsg(mi.hwndSubMenu, MM_ITEMPOSITIONFROMID,
                                          MPFROM2SHORT(id, FALSE), 0)),
                      pos);
            // Starts empty, so that the separator adds an empty string to the list.
            char text[32] = "";
            WinSendMsg(mi.hwndSubMenu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof text), text);
            queried.push_back(text);
        }
        // Positions count from 0, so count itself is the first one with no item.
        EXPECT_EQ(static_cast<SHORT>(short_of(
                      WinSendMsg(mi.hwndSubMenu, MM_ITEMIDFROMPOSITION, MPFROMLONG(count), 0))),
                  MIT_ERROR);
        // The bar reaches the pull-down's items when submenus are included.
        EXPECT_EQ(LONGFROMMR(WinSendMsg(bar, MM_QUERYITEMATTR, MPFROM2SHORT(SC_SIZE, TRUE),
                                        MPFROMSHORT(MIA_DISABLED))),
                  MIA_DISABLED);
        EXPECT_TRUE(hands.choose_from_system_menu("Close"));
    });
    EXPECT_EQ(run(), DID_CANCEL);
    EXPECT_EQ(shown, (std::vector<std::string>{"Restore (off)", "Move", "Size (off)",
                                               "Minimize (off)", "Maximize (off)", "-", "Close"}));
    // The queried texts keep the tilde that marks the mnemonic letter; the texts the user sees do
    // not.
    EXPECT_EQ(queried, (std::vector<std::string>{"~Restore", "~Move", "~Size", "Mi~nimize",
                                                 "Ma~ximize", "", "~Close"}));
    EXPECT_EQ(controls, 4u); // the system menu is not one of the controls
}

TEST_F(DialogSystemMenus, TrimmingLeavesMoveAndCloseAndCloseEndsTheDialog) {
    std::vector<std::string> shown;
    m_user.on_next_dialog([&](testkit::DialogHands& hands) {
        shown = texts_of(hands.system_menu());
        const HWND bar = WinWindowFromID(hands.hwnd(), FID_SYSMENU);
        // What is gone can be neither chosen nor deleted again.
        EXPECT_FALSE(LONGFROMMR(WinSendMsg(bar, MM_SELECTITEM, MPFROM2SHORT(SC_SIZE, TRUE), 0)));
        EXPECT_EQ(static_cast<SHORT>(
                      short_of(WinSendMsg(bar, MM_DELETEITEM, MPFROM2SHORT(SC_SIZE, TRUE), 0))),
                  MIT_ERROR);
        // A failed choice must also leave the dialog open, which the next check confirms.
        EXPECT_FALSE(hands.choose_from_system_menu("Size"));
        EXPECT_TRUE(hands.is_open());
        EXPECT_TRUE(hands.choose_from_system_menu("Close"));
    });
    EXPECT_EQ(run(), DID_CANCEL);
    EXPECT_EQ(shown, (std::vector<std::string>{"Move", "Close"}));

    // Choosing through the menu window, as a program would, closes it too.
    m_user.on_next_dialog([](testkit::DialogHands& hands) {
        const HWND bar = WinWindowFromID(hands.hwnd(), FID_SYSMENU);
        EXPECT_TRUE(LONGFROMMR(WinSendMsg(bar, MM_SELECTITEM, MPFROM2SHORT(SC_CLOSE, TRUE), 0)));
        hands.settle();
    });
    EXPECT_EQ(run(), DID_CANCEL);
}

TEST_F(DialogSystemMenus, MoveMovesTheDialogWithTheArrowKeysAndEscPutsItBack) {
    SWP start{};
    SWP moved{};
    SWP after_escape{};
    m_user.on_next_dialog([&](testkit::DialogHands& hands) {
        WinQueryWindowPos(hands.hwnd(), &start);
        EXPECT_TRUE(hands.choose_from_system_menu("Move"));
        // One arrow key moves the dialog by 8: three Rights add 24 to x and one Down takes 8 from
        // y. Enter then keeps the new place.
        for (testkit::Key key : {testkit::Key::Right, testkit::Key::Right, testkit::Key::Right,
                                 testkit::Key::Down, testkit::Key::Enter})
            hands.press_key(key);
        WinQueryWindowPos(hands.hwnd(), &moved);
        EXPECT_TRUE(hands.choose_from_system_menu("Move"));
        // This second move starts from the place the first one left, so Escape must restore that
        // place and not the original one.
        hands.press_key(testkit::Key::Left);
        hands.press_key(testkit::Key::Escape); // ends the move, not the dialog
        WinQueryWindowPos(hands.hwnd(), &after_escape);
        EXPECT_TRUE(hands.is_open());
        EXPECT_TRUE(hands.click(DID_OK));
    });
    // A result of DID_OK also proves that Escape had not cancelled the dialog.
    EXPECT_EQ(run(), DID_OK);
    EXPECT_EQ(moved.x, start.x + 24);
    EXPECT_EQ(moved.y, start.y - 8); // y is up from the bottom
    EXPECT_EQ(after_escape.x, moved.x);
    EXPECT_EQ(after_escape.y, moved.y);
}
