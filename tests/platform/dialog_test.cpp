// Dialogs from templates run modally: the messages a dialog procedure gets from its controls,
// entry fields with their text limits, the simple combination box, the slider, push and help
// buttons, radio buttons, and the modal loop (its result, a quit that passes through it, other
// windows' work going on, a dialog destroyed while it runs), driven by the scripted user.
#include "controls.h"
#include "dialog_templates.h"
#include "dialogs.h"
#include "gui_user.h"
#include "pmwin.h"
#include "scripted_user.h"
#include "watchdog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives template dialogs through WinDlgBox with a scripted user and checks what both sides see. A
// test hands its script to on_next_dialog and calls run(), which blocks in the modal loop while
// the script clicks, types and looks. Meanwhile dialog_proc fills the controls on WM_INITDLG, logs
// command, help and control messages in g_seen, and stores the entry text and slider position when
// OK arrives. After the loop ends the test compares the result, the log and the stored values. The
// last tests use WinLoadDlg without a loop, or a second template with radio buttons.
constexpr USHORT ID_DIALOG = 400;
constexpr USHORT ID_COMBO = 401;
constexpr USHORT ID_ENTRY = 402;
constexpr USHORT ID_PASSWORD = 403;
constexpr USHORT ID_SLIDER = 404;

// The 10 is the number of increments, so valid arm positions are 0 to 9.
const SLDCDATA kSliderData = {sizeof(SLDCDATA), 10, 0, 0, 0};
// The order matters: Tab walks these items from top to bottom, and the first tab stop, the
// combination box, gets the focus at the start. Help has no WS_TABSTOP, so the keyboard walk skips
// it.
const DLGITEM kItems[] = {
    {201, WC_STATIC, "Select Your Track Symbol:", 8, 150, 150, 8, SS_TEXT | WS_VISIBLE, nullptr},
    {ID_COMBO, WC_COMBOBOX, "", 8, 80, 120, 68, CBS_SIMPLE | WS_TABSTOP | WS_VISIBLE, nullptr},
    {ID_ENTRY, WC_ENTRYFIELD, "", 140, 130, 80, 10, ES_MARGIN | WS_TABSTOP | WS_VISIBLE, nullptr},
    {ID_PASSWORD, WC_ENTRYFIELD, "", 140, 110, 80, 10, ES_UNREADABLE | WS_TABSTOP | WS_VISIBLE,
     nullptr},
    {ID_SLIDER, WC_SLIDER, "", 8, 40, 200, 30,
     SLS_HORIZONTAL | SLS_SNAPTOINCREMENT | SLS_BUTTONSLEFT | WS_TABSTOP | WS_VISIBLE,
     &kSliderData},
    {DID_OK, WC_BUTTON, "~Ok", 8, 8, 40, 14, BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE,
     nullptr},
    {DID_CANCEL, WC_BUTTON, "Cancel", 56, 8, 40, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE,
     nullptr},
    {3, WC_BUTTON, "Help", 104, 8, 40, 14, BS_PUSHBUTTON | BS_HELP | WS_VISIBLE, nullptr},
};
// The 8 is the length of kItems; the first test also expects that many controls.
const DLGTEMPLATE kDialog = {ID_DIALOG, "Select Symbol", 20, 20, 240, 170, 0, kItems, 8};
const DLGITEM kHugeItems[] = {{DID_OK, WC_BUTTON, "Ok", 4, 4, 40, 14, WS_VISIBLE, nullptr}};
// Far larger than a usual screen, to give the centring test a negative position.
const DLGTEMPLATE kHuge = {900, "Huge", 0, 0, 3000, 3000, 0, kHugeItems, 1};
constexpr USHORT ID_RADIODIALOG = 910;
constexpr USHORT ID_RADIO_FIRST = 911; // three radio buttons, 911 to 913
// The three radio buttons share this style; WS_GROUP is added on the first alone, which starts the
// group.
constexpr ULONG kRadioStyle = BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE;
const DLGITEM kRadioItems[] = {
    {911, WC_BUTTON, "~Once", 8, 40, 60, 10, kRadioStyle | WS_GROUP, nullptr},
    {912, WC_BUTTON, "Every day", 8, 28, 60, 10, kRadioStyle, nullptr},
    {913, WC_BUTTON, "Monday to Friday", 8, 16, 90, 10, kRadioStyle, nullptr},
    {DID_OK, WC_BUTTON, "OK", 8, 2, 40, 12, BS_PUSHBUTTON | BS_DEFAULT | WS_VISIBLE, nullptr},
};
const DLGTEMPLATE kRadio = {ID_RADIODIALOG, "Repeat", 0, 0, 120, 56, 0, kRadioItems, 4};
// SetUp passes the length, 3, separately, so a new template must raise that number too.
const DLGTEMPLATE* const kTemplates[] = {&kDialog, &kHuge, &kRadio};

// Keeps the raw parameters. For WM_CONTROL the low half of p1 is the control's id and the high
// half its notification code.
struct Seen {
    ULONG msg;
    ULONG p1;
    ULONG p2;
};
// The procedure is a plain function and cannot reach the fixture, so it reports through these
// globals, which SetUp resets before a test.
std::vector<Seen> g_seen;
PVOID g_create_param = nullptr;
std::string g_entry_at_ok;
// No slider position is -1, so this value shows that OK never came.
LONG g_slider_at_ok = -1;

// A procedure in the program's style: initialisation fills the controls, OK reads them,
// notification 7 of the box posts OK, everything else goes to the default procedure.
MRESULT dialog_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG:
        // On WM_INITDLG the second parameter is the pointer given to WinDlgBox, handed on
        // unchanged.
        g_create_param = mp2;
        // Inserted out of order on purpose: sorting must give CSCO, IBM, LOTS, SYN, which puts IBM
        // at index 1 for the tests below.
        for (const char* symbol : {"LOTS", "CSCO", "IBM", "SYN"})
            WinSendDlgItemMsg(hwnd, ID_COMBO, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING),
                              MPFROMP(symbol));
        // 79 characters and the terminator exactly fill the 80-byte buffer that is read on OK.
        WinSendDlgItemMsg(hwnd, ID_COMBO, EM_SETTEXTLIMIT, MPFROMSHORT(79), nullptr);
        WinSendDlgItemMsg(hwnd, ID_ENTRY, EM_SETTEXTLIMIT, MPFROMSHORT(8), nullptr);
        for (USHORT i = 0; i < 10; ++i) {
            // The label lives for one pass of the loop. That is enough because the message is
            // sent, not posted, and the slider must keep its own copy, since a test later reads
            // the ten labels back.
            const std::string label = std::to_string(i);
            WinSendDlgItemMsg(hwnd, ID_SLIDER, SLM_SETTICKSIZE, MPFROM2SHORT(i, 5), nullptr);
            WinSendDlgItemMsg(hwnd, ID_SLIDER, SLM_SETSCALETEXT, MPFROMSHORT(i),
                              MPFROMP(label.c_str()));
        }
        WinSendDlgItemMsg(hwnd, ID_SLIDER, SLM_SETSLIDERINFO,
                          MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE), MPFROMLONG(3));
        WinSetDlgItemText(hwnd, ID_ENTRY, "preset");
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    case WM_COMMAND:
    case WM_HELP:
    case WM_CONTROL:
        // Logged before any handling, so messages that are swallowed below are counted too.
        g_seen.push_back({msg, LONGFROMMP(mp1), LONGFROMMP(mp2)});
        if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == CBN_ENTER) {
            // Posted rather than sent, so OK is handled after this notification has returned, on
            // the same path as a press of the button. The test above looks at the code alone and
            // not at which control sent it.
            WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_OK), nullptr);
            return nullptr;
        }
        if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == DID_OK) {
            // The controls are read before the default procedure gets the command, because that is
            // what ends the dialog.
            char text[80];
            WinQueryDlgItemText(hwnd, ID_COMBO, sizeof text, text);
            g_entry_at_ok = text;
            g_slider_at_ok = static_cast<LONG>(LONGFROMMR(WinSendDlgItemMsg(
                hwnd, ID_SLIDER, SLM_QUERYSLIDERINFO,
                MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE), nullptr)));
        }
        if (msg == WM_HELP)
            return nullptr;
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

// Unlike the other globals it is not reset in SetUp; a second test that counts ticks would have to
// clear it first.
int g_other_window_ticks = 0;
MRESULT other_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_USER + 5) {
        ++g_other_window_ticks;
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Sets up the templates and a message queue for a test. The queue is created after the handle it
// needs and destroyed before it.
class Dialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        g_seen.clear();
        g_create_param = nullptr;
        g_entry_at_ok.clear();
        g_slider_at_ok = -1;
        WinSetDialogTemplates(kTemplates, 3);
        m_hab = WinInitialize(0);
        m_hmq = WinCreateMsgQueue(m_hab, 0);
    }
    void TearDown() override {
        WinDestroyMsgQueue(m_hmq);
        WinTerminate(m_hab);
    }
    ULONG run(PVOID param = nullptr) {
        return WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, dialog_proc, 0, ID_DIALOG, param);
    }
    // Compares the low half of p1, so notifications of one control are counted together whatever
    // their code.
    int count_of(ULONG msg, USHORT p1) const {
        int n = 0;
        for (const Seen& s : g_seen)
            n += s.msg == msg && (s.p1 & 0xFFFF) == p1;
        return n;
    }

    testkit::Watchdog m_watchdog{60};
    testkit::ScriptedUser m_user;
    HAB m_hab = 0;
    HMQ m_hmq = 0;
};

} // namespace

TEST_F(Dialogs, TheUserSeesTheTemplateAndOkEndsTheDialogWithOne) {
    int param = 0;
    testkit::SeenDialog seen;
    m_user.on_next_dialog([&](testkit::DialogHands& hands) {
        seen = hands.see();
        EXPECT_EQ(hands.focused_control(), ID_COMBO); // the first tab stop
        EXPECT_TRUE(hands.click(DID_OK));
    });
    EXPECT_EQ(run(&param), DID_OK);
    EXPECT_EQ(g_create_param, &param);
    EXPECT_EQ(seen.title, "Select Symbol");
    EXPECT_EQ(seen.id, ID_DIALOG);
    // An assertion that stops the test, because the lines below follow the pointers that control()
    // returns.
    ASSERT_EQ(seen.controls.size(), 8u);
    EXPECT_EQ(seen.control(201)->kind, testkit::ControlKind::Static);
    EXPECT_EQ(seen.control(201)->text, "Select Your Track Symbol:");
    EXPECT_TRUE(seen.control(DID_OK)->is_default);
    EXPECT_FALSE(seen.control(DID_CANCEL)->is_default);
    EXPECT_TRUE(seen.control(3)->is_help);
    EXPECT_EQ(seen.control(ID_ENTRY)->text, "preset");
    EXPECT_TRUE(seen.control(ID_PASSWORD)->is_password);
    EXPECT_EQ(count_of(WM_COMMAND, DID_OK), 1);
    EXPECT_EQ(m_user.dialogs().size(), 1u);
}

TEST_F(Dialogs, EntryFieldsHoldTheirLimitForTypedAndSetTexts) {
    testkit::SeenDialog seen;
    m_user.on_next_dialog([&](testkit::DialogHands& hands) {
        // Twelve characters are typed into a field limited to 8, so "12345678" remains.
        EXPECT_TRUE(hands.type(ID_ENTRY, "123456789012"));
        EXPECT_TRUE(hands.type(ID_PASSWORD, "secret"));
        // A text set by the program is cut as well: 100 characters become 79.
        WinSetDlgItemText(hands.hwnd(), ID_COMBO, std::string(100, 'x').c_str());
        seen = hands.see();
        char text[32];
        // The size of 5 includes the terminator, so four characters are copied and 4 is returned.
        EXPECT_EQ(WinQueryDlgItemText(hands.hwnd(), ID_ENTRY, 5, text), 4);
        EXPECT_STREQ(text, "1234");
        EXPECT_TRUE(hands.click(DID_CANCEL));
    });
    EXPECT_EQ(run(), DID_CANCEL);
    EXPECT_EQ(seen.control(ID_ENTRY)->text, "12345678");
    EXPECT_EQ(seen.control(ID_ENTRY)->text_limit, 8);
    EXPECT_EQ(seen.control(ID_PASSWORD)->text, "secret");
    EXPECT_EQ(seen.control(ID_COMBO)->text, std::string(79, 'x'));
}

TEST_F(Dialogs, TheComboBoxListsSortedItemsAndEnterOrADoubleClickNotifiesSeven) {
    testkit::SeenDialog seen;
    m_user.on_next_dialog([&](testkit::DialogHands& hands) {
        seen = hands.see();
        EXPECT_TRUE(hands.choose_item(ID_COMBO, "IBM"));
        EXPECT_EQ(hands.see().control(ID_COMBO)->text, "IBM");
        // Row 1 is IBM in the sorted list, so choosing an item also moves the list's selection.
        EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(hands.hwnd(), ID_COMBO, LM_QUERYSELECTION,
                                               MPFROMSHORT(LIT_NONE), nullptr)),
                  1u);
        // The last argument makes it a double click: the box notifies, dialog_proc posts OK, and
        // no button is pressed.
        EXPECT_TRUE(hands.choose_item(ID_COMBO, "SYN", true));
    });
    EXPECT_EQ(run(), DID_OK);
    EXPECT_EQ(seen.control(ID_COMBO)->items,
              (std::vector<std::string>{"CSCO", "IBM", "LOTS", "SYN"}));
    EXPECT_EQ(seen.control(ID_COMBO)->text_limit, 79);
    EXPECT_EQ(g_entry_at_ok, "SYN");
    EXPECT_GE(count_of(WM_CONTROL, ID_COMBO), 1);

    // Enter in the box's entry field is the box's notification, not also the default button.
    g_seen.clear();
    m_user.on_next_dialog([&](testkit::DialogHands& hands) {
        EXPECT_TRUE(hands.type(ID_COMBO, "ibm"));
        EXPECT_TRUE(hands.press_enter(ID_COMBO));
    });
    EXPECT_EQ(run(), DID_OK);
    EXPECT_EQ(g_entry_at_ok, "ibm");
    // A count of 2 would mean that Enter had pressed the default button on top of the box's
    // notification.
    EXPECT_EQ(count_of(WM_COMMAND, DID_OK), 1);
}

// Keys act on what has the focus: Tab walks the tab stops in template order (the box's entry,
// its list, the fields, the slider, Ok, Cancel; Help is no tab stop), Enter presses the
// focused button or else the default one, Space the focused button, Esc cancels; the list
// gives the entry its text only when the user selects in it, and Up and Down in the entry
// move through the list.
TEST_F(Dialogs, KeysActOnTheFocusedControlAndTheListOnlyOnASelection) {
    using testkit::Key;
    // One row is one dialog: the text typed into the box, the keys pressed next, and what must
    // come out. The stored entry is empty in rows that cancel, because it is filled on OK alone.
    // From an empty entry the first Down takes row 0, CSCO, so Down, Down, Up ends there again. In
    // the focused list, where no row is selected for "msft", Down lands on row 1, IBM.
    const struct {
        const char* name;
        const char* typed;
        std::vector<Key> keys;
        ULONG result;
        const char* entry_at_ok;
    } cases[] = {
        {"Tab past the list, Enter in a field",
         "msft",
         {Key::Tab, Key::Tab, Key::Enter},
         DID_OK,
         "msft"},
        {"Down in the list selects", "msft", {Key::Tab, Key::Down, Key::Enter}, DID_OK, "IBM"},
        {"Shift+Tab to Cancel, Enter", "msft", {Key::ShiftTab, Key::Enter}, DID_CANCEL, ""},
        {"Shift+Tab twice to Ok, Space",
         "msft",
         {Key::ShiftTab, Key::ShiftTab, Key::Space},
         DID_OK,
         "msft"},
        {"Down in the entry after the matching row",
         "ibm",
         {Key::Down, Key::Enter},
         DID_OK,
         "LOTS"},
        {"Up and Down from an empty entry",
         "",
         {Key::Down, Key::Down, Key::Up, Key::Enter},
         DID_OK,
         "CSCO"},
        {"Esc", "msft", {Key::Escape}, DID_CANCEL, ""},
    };
    for (const auto& c : cases) {
        // A cancelled dialog leaves this string untouched, so the text of the previous case would
        // otherwise linger.
        g_entry_at_ok.clear();
        // Neither a row nor LIT_NONE, so a script that did not run cannot pass for an answer.
        LONG highlighted = -2;
        m_user.on_next_dialog([&](testkit::DialogHands& hands) {
            // Typing leaves the focus in the box's entry, from where the keys count: Shift+Tab
            // wraps round to Cancel, and a second one reaches Ok.
            hands.type(ID_COMBO, c.typed);
            highlighted = LONGFROMMR(WinSendDlgItemMsg(hands.hwnd(), ID_COMBO, LM_QUERYSELECTION,
                                                       MPFROMSHORT(LIT_NONE), nullptr));
            for (Key key : c.keys)
                hands.press_key(key);
        });
        EXPECT_EQ(run(), c.result) << c.name;
        EXPECT_EQ(g_entry_at_ok, c.entry_at_ok) << c.name;
        // The row spelled as the entry is highlighted, whatever the case.
        EXPECT_EQ(highlighted, std::string(c.typed) == "ibm" ? 1 : LIT_NONE) << c.name;
    }
}

TEST_F(Dialogs, TheSliderHasItsScaleAndTheUserMovesItsArm) {
    testkit::SeenDialog seen;
    m_user.on_next_dialog([&](testkit::DialogHands& hands) {
        // Taken before the arm is moved, so it shows the position 3 set at initialisation.
        seen = hands.see();
        const HWND slider = WinWindowFromID(hands.hwnd(), ID_SLIDER);
        // Ten increments end at 9, so label, tick and arm position 10 are each refused.
        EXPECT_FALSE(
            LONGFROMMR(WinSendMsg(slider, SLM_SETSCALETEXT, MPFROMSHORT(10), MPFROMP("10"))));
        EXPECT_FALSE(LONGFROMMR(WinSendMsg(slider, SLM_SETTICKSIZE, MPFROM2SHORT(10, 5), 0)));
        EXPECT_FALSE(LONGFROMMR(WinSendMsg(slider, SLM_SETSLIDERINFO,
                                           MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE),
                                           MPFROMLONG(10))));
        EXPECT_TRUE(hands.move_slider(ID_SLIDER, 7));
        EXPECT_TRUE(hands.press_enter(ID_ENTRY)); // Enter in a field presses the default button
    });
    EXPECT_EQ(run(), DID_OK);
    EXPECT_EQ(seen.control(ID_SLIDER)->position, 3);
    EXPECT_EQ(seen.control(ID_SLIDER)->items,
              (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(g_slider_at_ok, 7);
}

TEST_F(Dialogs, HelpButtonAndF1SendHelpAndEscOrClosingCancels) {
    m_user.on_next_dialog([&](testkit::DialogHands& hands) {
        EXPECT_TRUE(hands.click(3));
        // Typing puts the focus on this field, which is why F1 then reports its id.
        EXPECT_TRUE(hands.type(ID_ENTRY, "x"));
        hands.press_f1();
        EXPECT_TRUE(hands.is_open());
        // Neither help request may end the dialog, so the script closes it itself.
        hands.close();
    });
    EXPECT_EQ(run(), DID_CANCEL);
    EXPECT_EQ(count_of(WM_HELP, 3), 1);
    EXPECT_EQ(count_of(WM_HELP, ID_ENTRY), 1); // F1 names the control with the focus
    // A help button sends WM_HELP in place of WM_COMMAND, not in addition to it.
    EXPECT_EQ(count_of(WM_COMMAND, 3), 0);
    m_user.on_next_dialog([](testkit::DialogHands& hands) { hands.press_escape(); });
    EXPECT_EQ(run(), DID_CANCEL);
    // The log is not cleared between the two runs, so the count covers both.
    EXPECT_EQ(count_of(WM_COMMAND, DID_CANCEL), 2); // from the close and from Esc
}

TEST_F(Dialogs, TheLoopKeepsOtherWindowsWorkingAndPassesAQuitOn) {
    WinRegisterClass(m_hab, "DialogTestOther", other_proc, 0, 0);
    const HWND other = WinCreateWindow(HWND_DESKTOP, "DialogTestOther", "", 0, 0, 0, 1, 1, 0,
                                       HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(other, 0u);
    m_user.on_next_dialog([&](testkit::DialogHands& hands) {
        // The message is for a window outside the dialog; settle() gives the modal loop the chance
        // to dispatch it before the counter is checked.
        WinPostMsg(other, WM_USER + 5, nullptr, nullptr);
        hands.settle();
        EXPECT_EQ(g_other_window_ticks, 1);
        // A quit ends the modal loop with DID_ERROR, but it must still be in the queue afterwards.
        // If the dialog swallowed it, the program's own message loop would never learn that it
        // should end.
        WinPostMsg(0, WM_QUIT, nullptr, nullptr);
    });
    EXPECT_EQ(run(), DID_ERROR);
    QMSG msg;
    ASSERT_TRUE(WinPeekMsg(m_hab, &msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.msg, WM_QUIT);
    WinDestroyWindow(other);
}

TEST_F(Dialogs, ADialogDestroyedWhileItRunsEndsTheLoop) {
    // The window goes away without WinDismissDlg, so there is no result to return and the loop
    // reports DID_ERROR.
    m_user.on_next_dialog([](testkit::DialogHands& hands) { WinDestroyWindow(hands.hwnd()); });
    EXPECT_EQ(run(), DID_ERROR);
}

TEST_F(Dialogs, ADialogDismissedAtInitialisationIsNeverShown) {
    // The lambda captures nothing, which is what lets it convert to a plain procedure pointer.
    auto proc = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (msg == WM_INITDLG) {
            // The result 0 is set before the dialog would be shown. WinDlgBox must return it as it
            // is, distinct from the DID_ERROR that an unknown template id gives below.
            WinDismissDlg(hwnd, 0);
            return nullptr;
        }
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    };
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, proc, 0, ID_DIALOG, nullptr), 0u);
    EXPECT_TRUE(m_user.dialogs().empty());
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, proc, 0, 12345, nullptr), DID_ERROR);
}

TEST_F(Dialogs, ADialogIsCentredOnTheScreenAsTheProgramDoesIt) {
    for (ULONG id : {ULONG{ID_DIALOG}, ULONG{900}}) {
        // Loaded without a modal loop, so this test has to pump messages and destroy the window
        // itself.
        const HWND dialog = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, 0, id, nullptr);
        ASSERT_NE(dialog, 0u);
        RECTL rect;
        ASSERT_TRUE(WinQueryWindowRect(dialog, &rect));
        const LONG cx_screen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
        const LONG cy_screen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
        // A window's own rectangle starts at 0, so xRight is the width and this is half the space
        // left over. On a screen 1000 wide, a dialog of 400 goes to 300 and one of 1600 to -300.
        const LONG x = (rect.xLeft + cx_screen - rect.xRight) / 2;
        const LONG y = (rect.yBottom + cy_screen - rect.yTop) / 2;
        EXPECT_TRUE(
            WinSetWindowPos(dialog, HWND_TOP, x, y, rect.xRight, rect.yTop, SWP_MOVE | SWP_SIZE));
        // The window system places it when it gets round to it.
        SWP swp{};
        EXPECT_TRUE(testkit::pump_until(
            [&] { return WinQueryWindowPos(dialog, &swp) && swp.x == x && swp.y == y; }));
        EXPECT_EQ(swp.x, x);
        EXPECT_EQ(swp.y, y);
        EXPECT_EQ(swp.cx, rect.xRight);
        if (id == 900) {
            EXPECT_LT(swp.x, 0); // larger than the screen: still centred
        }
        WinDestroyWindow(dialog);
    }
}

TEST_F(Dialogs, TheDialogsRadioButtonsAreOneGroupThatAClickOrBmSetCheckChooses) {
    std::vector<int> checked_at_ok;
    std::vector<testkit::SeenDialog> seen;
    m_user.on_next_dialog([&](testkit::DialogHands& hands) {
        // The program checks the first button by message, then the user clicks the third, so both
        // ways of choosing are covered.
        WinSendDlgItemMsg(hands.hwnd(), ID_RADIO_FIRST, BM_SETCHECK, MPFROMSHORT(TRUE), nullptr);
        seen.push_back(hands.see());
        EXPECT_TRUE(hands.click(ID_RADIO_FIRST + 2));
        seen.push_back(hands.see());
        for (USHORT id = ID_RADIO_FIRST; id < ID_RADIO_FIRST + 3; id++)
            checked_at_ok.push_back(static_cast<int>(
                LONGFROMMR(WinSendDlgItemMsg(hands.hwnd(), id, BM_QUERYCHECK, nullptr, nullptr))));
        hands.click(DID_OK);
    });
    // The script runs later, inside WinDlgBox, so clearing here still leaves its messages in the
    // log.
    g_seen.clear();
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, dialog_proc, 0, ID_RADIODIALOG, nullptr),
              DID_OK);
    // Stops the test before seen is indexed, in case the script did not run to its end.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].control(ID_RADIO_FIRST)->kind, testkit::ControlKind::Radio);
    EXPECT_EQ(seen[0].control(ID_RADIO_FIRST)->text, "~Once");
    EXPECT_TRUE(seen[0].control(ID_RADIO_FIRST)->is_checked);
    EXPECT_FALSE(seen[0].control(ID_RADIO_FIRST + 2)->is_checked);
    // Choosing the third clears the first; the dialog hears of the click.
    EXPECT_FALSE(seen[1].control(ID_RADIO_FIRST)->is_checked);
    EXPECT_TRUE(seen[1].control(ID_RADIO_FIRST + 2)->is_checked);
    EXPECT_EQ(checked_at_ok, (std::vector<int>{0, 0, 1}));
    // One click gives one WM_CONTROL from the chosen button.
    EXPECT_EQ(count_of(WM_CONTROL, ID_RADIO_FIRST + 2), 1);
}
