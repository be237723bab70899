// The settings profile as the running program uses it: the start-up logo and its toggle, the
// settings load, damaged profiles, and the symbol dialogs' lists.
#include "controls.h"
#include "dialogs.h"
#include "host/profile_file.h"
#include "lock_holder.h"
#include "logo.h"
#include "main_window.h"
#include "profiles.h"
#include "res_ids.h"
#include "run_settings.h"
#include "running_program.h"
#include "track_data.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using quotara_test::RunningProgram;
using testkit::DialogHands;

// A query result of zero, as for an absent key given no default, becomes an empty string. An entry
// stored with an empty value reads the same, so callers cannot tell the two apart. A value must
// fit the 1024-byte buffer with its terminator to come back whole.
std::string profile_text(HINI hini, PCSZ app, PCSZ key) {
    char buffer[1024] = "";
    return PrfQueryProfileString(hini, app, key, nullptr, buffer, sizeof buffer) ? buffer : "";
}

// Nothing here starts the program: each test first writes the profile it needs and then calls
// start(), because the logo, path and speed are taken from the profile during the start.
class Settings : public RunningProgram {
  protected:
    // The value of a text key in the working folder's profile, or "" when absent.
    std::string stored(PCSZ app, PCSZ key) {
        // The profile is opened anew on each call and closed before the return, so the answer is
        // what is on file at that moment and no handle stays open between checks.
        HINI hini = PrfOpenProfile(Parm.hab, "quotara.ini");
        std::string text = profile_text(hini, app, key);
        PrfCloseProfile(hini);
        return text;
    }
    // The message is posted, not sent, so this returns before the command has run. A caller has to
    // pump messages until the effect shows. The zero beside CMDSRC_MENU says that the choice was
    // not made with the pointer.
    void post_command(USHORT id) {
        WinPostMsg(Parm.hwndFrame, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, 0));
    }
    // Runs command id; the next dialog is worked by script; waits until a dialog was seen.
    void with_dialog(USHORT id, testkit::ScriptedUser::DialogScript script) {
        // The count is taken before the command is posted, so a dialog from earlier in the test
        // cannot end the wait: with one already seen, it waits for a second. The script has to be
        // in place before the post as well, or the dialog could open without it.
        size_t seen = m_user.dialogs().size();
        m_user.on_next_dialog(std::move(script));
        post_command(id);
        // A failed assertion here returns from this helper only, and the test body goes on. The
        // wait ends when the dialog is counted, so a test that needs a later effect, such as a
        // box, pumps again.
        ASSERT_TRUE(testkit::pump_until([&] { return m_user.dialogs().size() > seen; }));
    }
};

// No profile is written beforehand, so the logo and the check mark seen first come from the
// default, which is on.
TEST_F(Settings, FirstStartShowsTheLogoAndTheToggleIsStored) {
    ASSERT_EQ(start(), 1);
    ASSERT_EQ(m_user.dialogs().size(), 1u);
    EXPECT_EQ(m_user.dialogs()[0].id, IDD_PRODINFO);
    EXPECT_EQ(m_user.dialogs()[0].title, "Product Information");
    EXPECT_TRUE(testkit::menu_item(Parm.hwndFrame, IDM_SHOWLOGO).checked);

    ASSERT_TRUE(testkit::choose_menu_item(Parm.hwndFrame, IDM_SHOWLOGO));
    ASSERT_TRUE(testkit::pump_until([] { return fShowLogo == 0; }));
    EXPECT_FALSE(testkit::menu_item(Parm.hwndFrame, IDM_SHOWLOGO).checked);
    EXPECT_NE(m_folder.read("quotara.ini").find("QUOTARA_SHOW_LOGO = hex:00000000"),
              std::string::npos);
    ASSERT_TRUE(testkit::choose_menu_item(Parm.hwndFrame, IDM_SHOWLOGO));
    ASSERT_TRUE(testkit::pump_until([] { return fShowLogo == 1; }));
    // The flag is stored as four bytes with the lowest first, so 1 is written as 01000000.
    // Toggling off and on again shows that each change reaches the file, not just the variable.
    EXPECT_NE(m_folder.read("quotara.ini").find("QUOTARA_SHOW_LOGO = hex:01000000"),
              std::string::npos);
}

TEST_F(Settings, LogoSwitchedOffIsNotShownButProductInformationIs) {
    // The name is in capitals here while the other tests write it in small letters, so this also
    // shows that the profile is found whatever the case of its name.
    m_folder.write("QUOTARA.INI", "[Quotara]\nQUOTARA_SHOW_LOGO = hex:00000000\n");
    ASSERT_EQ(start(), 1);
    EXPECT_TRUE(m_user.dialogs().empty());
    EXPECT_FALSE(testkit::menu_item(Parm.hwndFrame, IDM_SHOWLOGO).checked);
    // The command opens the same dialog as the start-up logo, but the stored flag does not hold it
    // back. A count of exactly one afterwards confirms that the start added none.
    post_command(IDM_PRODINFO);
    ASSERT_TRUE(testkit::pump_until([&] { return m_user.dialogs().size() == 1; }));
    EXPECT_EQ(m_user.dialogs()[0].id, IDD_PRODINFO);
}

TEST_F(Settings, AnUnattendedStartNeverWaitsAtTheLogo) {
    // With no profile the flag has its default of 1, so the argument alone accounts for the
    // missing dialog.
    ASSERT_EQ(start({.arguments = {"/A"}}), 1);
    EXPECT_TRUE(m_user.dialogs().empty());
    EXPECT_EQ(fShowLogo, 1); // still shown at the next ordinary start
}

TEST_F(Settings, PathAndSpeedComeFromTheProfileUnlessTheCommandLineGaveThePath) {
    // Backslashes are doubled twice, once for C++ and once for the profile's quoted text: the file
    // holds c:\\dl\\term and the program reads c:\dl\term.
    const std::string profile = "[Quotara]\nQUOTARA_P_PATH = \"c:\\\\dl\\\\term\"\n"
                                "QUOTARA_HW_SPEED = hex:05000000\n"
                                "QUOTARA_SHOW_LOGO = hex:00000000\n";
    m_folder.write("quotara.ini", profile);
    ASSERT_EQ(start(), 1);
    EXPECT_STREQ(szProdigyPath, "c:\\dl\\term");
    EXPECT_EQ(ulHSpeedValue, 5u);
    EXPECT_EQ(usHardware, IDM_HWOTHERS);
    // The division is in whole numbers and comes after the multiplication: 5 * 15000 is 75000,
    // over 9 gives 8333, and the delay is 11667. Dividing first would give 11670.
    EXPECT_EQ(ulHardwareDelay, 20000u - 5u * 15000u / 9u);
}

TEST_F(Settings, CommandLinePathWinsOverTheProfile) {
    m_folder.write("quotara.ini", "[Quotara]\nQUOTARA_P_PATH = \"c:\\\\dl\\\\term\"\n");
    // The path follows /P with no blank between. The profile holds a different path, so the result
    // shows which source won.
    ASSERT_EQ(start({.arguments = {"/Pc:\\given"}}), 1);
    EXPECT_STREQ(szProdigyPath, "c:\\given");
}

// Each damaged entry counts as absent; the program starts with the defaults.
TEST_F(Settings, DamagedProfileEntriesCountAsAbsent) {
    // A path of this length is expected to be dropped whole rather than cut to fit, which is why
    // the default path is checked below.
    std::string long_path(300, 'x');
    // Each entry is broken in its own way: a line of stray bytes before the first section, an
    // overlong path, a speed of 10 (0a, lowest byte first), a flag of two bytes instead of four,
    // and a last line with neither closing quote nor line end.
    std::string profile = "\x01\xff garbage line\n[Quotara]\n"
                          "QUOTARA_P_PATH = \"" +
                          long_path +
                          "\"\n"
                          "QUOTARA_HW_SPEED = hex:0a000000\n"
                          "QUOTARA_SHOW_LOGO = hex:0000\n"
                          "[*P Last S*]\nLastFont = hex:00\nLastSymbol = \"IB";
    m_folder.write("quotara.ini", profile);
    // The capture has to begin before start(), since the complaints are written while the settings
    // load.
    testing::internal::CaptureStderr();
    ASSERT_EQ(start(), 1);
    std::string diagnostics = testing::internal::GetCapturedStderr();
    EXPECT_STREQ(szProdigyPath, "c:\\prodigy\\prodigy.exe"); // the command line's default
    EXPECT_EQ(ulHSpeedValue, 0u);                            // 10 is above the fastest
    EXPECT_EQ(usHardware, IDM_HW386);
    EXPECT_EQ(m_user.dialogs().size(), 1u); // a two-byte flag counts as absent: shown
    EXPECT_NE(diagnostics.find("QUOTARA_HW_SPEED"), std::string::npos);
    EXPECT_NE(diagnostics.find("QUOTARA_SHOW_LOGO"), std::string::npos);
}

// While another program holds the profile, a write fails: the box says so once a run (the
// program's title, a warning icon, the file and the reason), standard error every time, and the
// check mark shows what is stored.
TEST_F(Settings, AFailedWriteIsReportedOnceInABoxAndTheMenuFollowsWhatIsStored) {
    // The flag starts at 0, so a toggle that wrongly took effect would show as 1 in both the
    // variable and the check mark.
    m_folder.write("quotara.ini", "[Quotara]\nQUOTARA_SHOW_LOGO = hex:00000000\n");
    ASSERT_EQ(start(), 1);
    ASSERT_TRUE(wait_for_picture());
    // A short wait makes each failing write give up quickly. It is set through a free function and
    // not by the fixture, so the last line of the test sets ten seconds for what runs later.
    platform::host::set_profile_lock_wait(std::chrono::milliseconds(200));
    testkit::LockHolder holder(m_folder.path() / "quotara.ini");
    // Without the lock the writes would succeed and the checks below would fail for an unrelated
    // reason.
    ASSERT_TRUE(holder.is_holding());
    testing::internal::CaptureStderr();
    // Two rounds are needed to tell the two reports apart: they must give one box in all but two
    // lines on standard error.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(testkit::choose_menu_item(Parm.hwndFrame, IDM_SHOWLOGO));
        // The flag is expected to stay as it is, so there is no change to wait for; the test lets
        // the program come to rest and then looks.
        ASSERT_TRUE(settle());
        EXPECT_EQ(fShowLogo, 0);
        EXPECT_FALSE(testkit::menu_item(Parm.hwndFrame, IDM_SHOWLOGO).checked);
    }
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    ASSERT_EQ(m_user.boxes().size(), 1u);
    const testkit::SeenBox box = m_user.boxes()[0];
    EXPECT_EQ(box.caption, "Quotara");
    EXPECT_EQ(box.icon(), MB_WARNING);
    EXPECT_NE(
        box.text.find((m_folder.path() / "quotara.ini").string() + ": another program holds it"),
        std::string::npos)
        << box.text;
    std::size_t lines = 0;
    // Stepping one character past each match keeps the next search from finding the same line
    // again; the loop ends when the search finds nothing.
    for (std::size_t at = 0;
         (at = diagnostics.find("QUOTARA_SHOW_LOGO was not saved", at)) != std::string::npos; ++at)
        ++lines;
    EXPECT_EQ(lines, 2u) << diagnostics;

    // Once the lock is gone the same menu choice works, so the earlier failures left neither the
    // flag nor the menu stuck.
    holder.release();
    ASSERT_TRUE(testkit::choose_menu_item(Parm.hwndFrame, IDM_SHOWLOGO));
    ASSERT_TRUE(testkit::pump_until([] { return fShowLogo == 1; }));
    EXPECT_TRUE(testkit::menu_item(Parm.hwndFrame, IDM_SHOWLOGO).checked);
    EXPECT_NE(m_folder.read("quotara.ini").find("QUOTARA_SHOW_LOGO = hex:01000000"),
              std::string::npos);
    platform::host::set_profile_lock_wait(std::chrono::seconds(10));
}

// Another program holding the profile past the lock wait delays the start by no more than the
// wait, and the settings are the defaults.
TEST_F(Settings, AProfileHeldByAnotherProgramGivesTheDefaultsAfterTheWait) {
    // Both values differ from the defaults, so a speed of 0 and a visible logo below can only mean
    // that the file was not used.
    m_folder.write("quotara.ini", "[Quotara]\nQUOTARA_HW_SPEED = hex:05000000\n"
                                  "QUOTARA_SHOW_LOGO = hex:00000000\n");
    // The wait must be shortened before start(), because it is the start that spends it.
    platform::host::set_profile_lock_wait(std::chrono::milliseconds(200));
    testkit::LockHolder holder(m_folder.path() / "quotara.ini");
    ASSERT_TRUE(holder.is_holding());
    testing::internal::CaptureStderr();
    ASSERT_EQ(start(), 1);
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(wait_for_picture());
    EXPECT_EQ(ulHSpeedValue, 0u);
    EXPECT_EQ(m_user.dialogs().size(), 1u); // the logo, as by default
    // A held profile at start is reported on standard error alone, unlike a failed write or a
    // damaged line, which also bring up a box.
    EXPECT_TRUE(m_user.boxes().empty());
    EXPECT_NE(diagnostics.find("another program holds it"), std::string::npos) << diagnostics;
    platform::host::set_profile_lock_wait(std::chrono::seconds(10));
}

// At start, one box names the file, its first bad line and what was wrong.
TEST_F(Settings, ADamagedProfileIsNamedInOneBoxAtStart) {
    m_folder.write("quotara.ini", "[Quotara]\nQUOTARA_SHOW_LOGO = hex:00000000\n"
                                  "QUOTARA_HW_SPEED = \"5\" and more\nno equals\n");
    ASSERT_EQ(start(), 1);
    ASSERT_TRUE(wait_for_picture());
    ASSERT_EQ(m_user.boxes().size(), 1u);
    const testkit::SeenBox box = m_user.boxes()[0];
    EXPECT_EQ(box.caption, "Quotara");
    EXPECT_EQ(box.icon(), MB_WARNING);
    EXPECT_NE(box.text.find((m_folder.path() / "quotara.ini").string() +
                            ", line 3: text after the closing quote"),
              std::string::npos)
        << box.text;
    EXPECT_TRUE(m_user.dialogs().empty()); // the sound lines are used: no logo
}

// The logo is switched off so that the start uses up no dialog and the first script goes to the
// symbol dialog. The program is already running when a test body begins; tests that need other
// contents rewrite the profile, which the dialogs read again when they open.
class SymbolDialogs : public Settings {
  protected:
    void SetUp() override {
        m_folder.write("quotara.ini", "[Quotara]\nQUOTARA_SHOW_LOGO = hex:00000000\n");
        ASSERT_EQ(start(), 1);
        ASSERT_TRUE(wait_for_picture());
    }
};

TEST_F(SymbolDialogs, AFreshProfileOffersTheDefaultsAndOkStoresTheSymbolInCapitals) {
    testkit::SeenDialog seen;
    with_dialog(IDM_SHOWCLOSING, [&](DialogHands& hands) {
        // The snapshot is taken before typing, so the list and text checked later are those the
        // dialog opened with.
        seen = hands.see();
        hands.type(IDC_SYMBOLBOX, "ibm");
        hands.click(DID_OK);
    });
    // This box comes after the dialog has been accepted, so waiting for it ensures that the symbol
    // has been handled before the stored values are read.
    ASSERT_TRUE(testkit::pump_until([&] { return !m_user.boxes().empty(); })); // no IBM.QTS
    EXPECT_EQ(seen.title, "Select Symbol");
    ASSERT_NE(seen.control(IDC_SYMBOLBOX), nullptr);
    EXPECT_EQ(seen.control(IDC_SYMBOLBOX)->items,
              (std::vector<std::string>{"CSCO", "IBM", "LOTS", "SYN"}));
    EXPECT_EQ(seen.control(IDC_SYMBOLBOX)->text, "");
    EXPECT_EQ(seen.control(IDC_SYMBOLBOX)->text_limit, 79);
    EXPECT_STREQ(szSymbolSelected, "IBM");
    EXPECT_EQ(stored("*P Tracked S*", "IBM"), "Checked");
    EXPECT_EQ(stored("*P Last S*", "LastSymbol"), "IBM");

    with_dialog(IDM_SHOWCLOSING, [&](DialogHands& hands) {
        seen = hands.see();
        hands.click(DID_CANCEL);
    });
    // As soon as one symbol is tracked, the list holds the tracked symbols alone and no longer the
    // four defaults, and the entry field opens with the last symbol.
    EXPECT_EQ(seen.control(IDC_SYMBOLBOX)->items, (std::vector<std::string>{"IBM"}));
    EXPECT_EQ(seen.control(IDC_SYMBOLBOX)->text, "IBM");
}

TEST_F(SymbolDialogs, AnEmptyOrUnsafeSymbolIsRefusedAndNothingIsStored) {
    with_dialog(IDM_SHOWCLOSING, [&](DialogHands& hands) {
        hands.click(DID_OK); // nothing typed
        // A symbol becomes the name of its track file, as IBM does in IBM.QTS, so text with path
        // parts has to be refused. The second entry goes into the same dialog, which shows that
        // the first refusal left it open.
        hands.type(IDC_SYMBOLBOX, "../etc");
        hands.click(DID_OK);
        EXPECT_TRUE(hands.is_open());
        hands.click(DID_CANCEL);
    });
    ASSERT_TRUE(testkit::pump_until([&] { return m_user.boxes().size() == 2; }));
    EXPECT_EQ(m_user.boxes()[0].text, "Please type or choose a symbol.");
    EXPECT_NE(m_user.boxes()[1].text.find("../ETC"), std::string::npos);
    // The lookup uses capitals because the text is capitalised before it is checked, as the box
    // shows; an entry stored by mistake would have that spelling.
    EXPECT_EQ(stored("*P Tracked S*", "../ETC"), "");
    EXPECT_EQ(stored("*P Last S*", "LastSymbol"), "");
}

TEST_F(SymbolDialogs, EveryTrackedSymbolIsOfferedAndALongLastSymbolComesBackWhole) {
    std::string profile = "[Quotara]\nQUOTARA_SHOW_LOGO = hex:00000000\n[*P Tracked S*]\n";
    std::vector<std::string> symbols;
    // Each name has nine characters, so with terminators the list takes at least 600 bytes. The
    // numbers run from 100 to 159, all of three digits, so alphabetical order is also the order of
    // creation and the list can be compared directly.
    for (int i = 0; i < 60; i++) { // far more than 256 bytes of names
        symbols.push_back("SYMBOL" + std::to_string(100 + i));
        profile += symbols.back() + " = \"Checked\"\n";
    }
    // This symbol is not among the tracked ones: it must appear whole in the entry field without
    // being added to the list.
    const std::string last(40, 'Q');
    profile += "[*P Last S*]\nLastSymbol = \"" + last + "\"\n";
    m_folder.write("quotara.ini", profile);
    testkit::SeenDialog seen;
    with_dialog(IDM_SHOWFULL, [&](DialogHands& hands) {
        seen = hands.see();
        hands.click(DID_CANCEL);
    });
    EXPECT_EQ(seen.control(IDC_SYMBOLBOX)->items, symbols);
    EXPECT_EQ(seen.control(IDC_SYMBOLBOX)->text, last);
}

TEST_F(SymbolDialogs, RemovalDeletesOnlyTheTypedKey) {
    // While the box waits for the user, another program can take the profile at once.
    bool is_free = false;
    m_user.while_box_waits([&](const testkit::SeenBox&) {
        const int fd = ::open("quotara.ini", O_RDONLY | O_CLOEXEC);
        // The lock belongs to the open file, so this second opening conflicts with one held by the
        // program even though both are in the same process. LOCK_NB makes a conflict fail at once
        // instead of hanging the test, and the close below gives the lock up again.
        is_free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0)
            ::close(fd);
    });
    with_dialog(IDM_REMOVESYMBOL, [&](DialogHands& hands) { hands.click(DID_CANCEL); });
    // The hook refers to a local variable and concerns the first box alone, so it is taken off
    // before further dialogs run.
    m_user.while_box_waits(nullptr);
    EXPECT_TRUE(is_free);
    ASSERT_EQ(m_user.boxes().size(), 1u);
    EXPECT_EQ(m_user.boxes()[0].text, "None on the record!");
    EXPECT_EQ(m_user.boxes()[0].caption, "RemoveSymbolDlg");

    m_folder.write("quotara.ini", "[*P Tracked S*]\nIBM = \"Checked\"\nCSCO = \"Checked\"\n"
                                  "[*P Last S*]\nLastSymbol = \"IBM\"\n");
    testkit::SeenDialog seen;
    with_dialog(IDM_REMOVESYMBOL, [&](DialogHands& hands) {
        seen = hands.see();
        // Removal compares the text as typed, unlike the show dialog, which capitalises it first.
        hands.type(IDC_SYMBOLBOX, "ibm"); // lower case: not the stored key
        hands.click(DID_OK);
    });
    EXPECT_EQ(stored("*P Tracked S*", "IBM"), "Checked");
    with_dialog(IDM_REMOVESYMBOL, [&](DialogHands& hands) {
        hands.choose_item(IDC_SYMBOLBOX, "IBM", true); // a double click chooses
    });
    ASSERT_TRUE(testkit::pump_until([&] { return stored("*P Tracked S*", "IBM").empty(); }));
    EXPECT_EQ(seen.control(IDC_SYMBOLBOX)->items, (std::vector<std::string>{"CSCO", "IBM"}));
    EXPECT_EQ(stored("*P Tracked S*", "CSCO"), "Checked");
    // Removing a tracked symbol leaves the last-used one alone, even when both are the same
    // symbol.
    EXPECT_EQ(stored("*P Last S*", "LastSymbol"), "IBM");
}

} // namespace
