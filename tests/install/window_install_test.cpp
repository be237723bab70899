// The installer's window run in-process and headless: the menu, the installation dialog, the
// one-second copy timer on the virtual clock with its status lines, the boxes, and the end.
#include "dialogs.h"
#include "gui_user.h"
#include "install_folders.h"
#include "install_ids.h"
#include "installer.h"
#include "pmwin.h"
#include "scripted_user.h"
#include "virtual_clock.h"
#include "watchdog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;
using install_test::InstallFolders;
using install_test::k_product_files;

namespace {

class WindowInstall : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(InitInstaller(), 1); }
    void TearDown() override {
        EndInstaller();
        szWait[0] = '\0';
        testkit::reset_quit_seen();
    }

    // Chooses Install from the menu; the dialog is answered by the script given.
    void choose_install(testkit::ScriptedUser::DialogScript script) {
        const std::size_t shown = m_user.dialogs().size();
        m_user.on_next_dialog(std::move(script));
        ASSERT_TRUE(testkit::choose_menu_item(hwndFrame, IDM_INSTALL));
        ASSERT_TRUE(testkit::pump_until([&] { return m_user.dialogs().size() == shown + 1; }));
    }
    void choose_install() {
        choose_install([](testkit::DialogHands& hands) { hands.click(DID_OK); });
    }
    // Serves everything the queue holds now, the timer messages that are due included.
    void drain() {
        QMSG qmsg;
        while (WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE))
            WinDispatchMsg(hab, &qmsg);
    }
    // One second later, the next file is done (or the copy failed, with its box).
    bool next_tick(USHORT expected_index, std::size_t expected_boxes = 0) {
        m_clock.advance_ms(999);
        drain();
        if (usIndex != expected_index - 1)
            return false; // a file was copied before its second was up
        m_clock.advance_ms(1);
        return testkit::pump_until(
            [&] { return usIndex == expected_index && m_user.boxes().size() == expected_boxes; });
    }

    testkit::Watchdog m_watchdog{60, "installer window test"};
    InstallFolders m_folders;
    testkit::VirtualClock m_clock{1994, 3, 15, 15, 0, 0};
    testkit::ScriptedUser m_user;
};

TEST_F(WindowInstall, InstallFromTheMenuCopiesOneFileASecondAndShowsEachStep) {
    char szTitle[64] = "";
    WinQueryWindowText(hwndFrame, sizeof szTitle, szTitle);
    EXPECT_STREQ(szTitle, "install - ");

    testkit::SeenDialog seen;
    std::vector<testkit::SeenMenuItem> system_menu;
    choose_install([&](testkit::DialogHands& hands) {
        seen = hands.see();
        system_menu = hands.system_menu();
        hands.type(IDE_SOURCEDIR, "a:");
        hands.click(DID_OK);
    });
    EXPECT_EQ(seen.title, "Installation Dialog");
    // Only what can be chosen stays on the dialog's system menu: no disabled item, no separator.
    ASSERT_FALSE(system_menu.empty());
    for (const auto& item : system_menu) {
        EXPECT_TRUE(item.is_enabled) << item.text;
        EXPECT_FALSE(item.is_separator) << item.text;
    }
    EXPECT_EQ(system_menu.back().text, "Close");
    ASSERT_NE(seen.control(IDE_SOURCEDIR), nullptr);
    ASSERT_NE(seen.control(IDE_DESTINATIONDIR), nullptr);
    // The folders are shown as the system names them: "a:\" is the installer's own folder
    // (here the prepared source), "c:\Prodigy" the home folder's Prodigy.
    const std::string source = m_folders.source().string() + "/";
    const std::string destination = m_folders.destination().string();
    EXPECT_EQ(seen.control(IDE_SOURCEDIR)->text, source);
    EXPECT_EQ(seen.control(IDE_DESTINATIONDIR)->text, destination);
    // A folder that fills its field still takes its backslash and a file name is refused whole.
    EXPECT_EQ(seen.control(IDE_SOURCEDIR)->text_limit, 254);
    EXPECT_EQ(seen.control(IDE_DESTINATIONDIR)->text_limit, 254);
    EXPECT_STREQ(szSourceDir, "a:\\"); // typed in the original form, which still works
    EXPECT_EQ(szDestinationDir, destination + "\\");

    std::vector<std::string> status = {szWait};
    for (USHORT i = 1; i < 10; ++i) {
        ASSERT_TRUE(next_tick(i)) << i;
        status.push_back(szWait);
        EXPECT_FALSE(fs::exists(m_folders.entry()));
    }
    // The tenth copy shows the completion first: its box waits for the paint, never covering
    // "90% completed".
    m_clock.advance_ms(1000);
    QMSG qmsg;
    ASSERT_TRUE(testkit::pump_until(
        [&] { return WinPeekMsg(hab, &qmsg, 0, WM_TIMER, WM_TIMER, PM_REMOVE); }));
    WinDispatchMsg(hab, &qmsg);
    EXPECT_EQ(usIndex, 10);
    status.push_back(szWait);
    EXPECT_TRUE(m_user.boxes().empty());
    ASSERT_TRUE(testkit::pump_until([&] { return m_user.boxes().size() == 1; }));
    const std::vector<std::string> expected = install_test::status_of_a_clean_install();
    EXPECT_EQ(status, expected);
    const auto boxes = m_user.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Please include " + destination +
                                 " in the PATH variable in your shell's start-up file "
                                 "(~/.profile).");
    EXPECT_EQ(boxes[0].caption, "Error Messages");
    EXPECT_EQ(boxes[0].icon(), MB_INFORMATION);
    EXPECT_EQ(boxes[0].buttons(), MB_OK);
    for (const auto& name : k_product_files)
        EXPECT_EQ(install_test::read_file(m_folders.destination() / name),
                  m_folders.source_bytes(name))
            << name;
    EXPECT_TRUE(fs::exists(m_folders.entry()));

    // The timer has stopped.
    m_clock.advance_ms(5000);
    drain();
    EXPECT_EQ(m_user.boxes().size(), 1u);
}

TEST_F(WindowInstall, AFailedCopyStopsWithItsBoxAndAnotherInstallStartsOver) {
    fs::remove(m_folders.source() / "README.TXT");
    choose_install();
    m_clock.advance_ms(1000);
    ASSERT_TRUE(testkit::pump_until([&] { return m_user.boxes().size() == 1; }));
    auto boxes = m_user.boxes();
    EXPECT_EQ(boxes[0].text,
              "ERROR_FILE_NOT_FOUND: " + (m_folders.source() / "README.TXT").string());
    EXPECT_EQ(boxes[0].caption, "Error Messages");
    EXPECT_EQ(boxes[0].icon(), MB_ERROR);
    EXPECT_STREQ(szWait, "Installation Failed. Return Code = 2");
    m_clock.advance_ms(3000);
    drain();
    EXPECT_EQ(m_user.boxes().size(), 1u);
    EXPECT_EQ(usIndex, 0);

    m_folders.set_source("README.TXT", "found again\n");
    choose_install();
    EXPECT_STREQ(szWait, "0% Completed, please wait...");
    for (USHORT i = 1; i <= 10; ++i)
        ASSERT_TRUE(next_tick(i, i == 10 ? 2 : 1)) << i;
    EXPECT_STREQ(szWait, "Installation completed successfully. ...");
    EXPECT_TRUE(fs::exists(m_folders.entry()));
}

TEST_F(WindowInstall, CancelKeepsTheFoldersAndCopiesNothing) {
    choose_install([](testkit::DialogHands& hands) {
        hands.type(IDE_DESTINATIONDIR, "c:\\Elsewhere");
        hands.click(DID_CANCEL);
    });
    EXPECT_STREQ(szDestinationDir, "c:\\Prodigy");
    EXPECT_STREQ(szWait, "");
    m_clock.advance_ms(3000);
    drain();
    EXPECT_FALSE(fs::exists(m_folders.destination() / "README.TXT"));
}

TEST_F(WindowInstall, ExitF3AndCtrlQEndTheMessageLoop) {
    ASSERT_TRUE(testkit::choose_menu_item(hwndFrame, IDM_INSTALLEXIT));
    RunInstaller(); // returns at the quit message; the watchdog guards a hang
    testkit::press_key(hwndFrame, VK_F3, 0, true);
    RunInstaller();
    testkit::press_key(hwndFrame, 'q', AF_CONTROL, false);
    RunInstaller();
    EXPECT_TRUE(m_user.boxes().empty());
}

} // namespace

// The dialog shows every text whole (at scale 1, and at 2 in the second run of these tests)
// and opens centred over the installer's window, inside the screen.
TEST_F(WindowInstall, TheInstallationDialogShowsItsTextsWholeOverTheWindow) {
    testkit::SeenDialog seen;
    RECTL dialog{};
    choose_install([&](testkit::DialogHands& hands) {
        seen = hands.see();
        SWP swp{};
        WinQueryWindowPos(seen.hwnd, &swp);
        dialog = RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
        hands.click(DID_CANCEL);
    });
    std::string cut;
    for (const std::string& line : seen.cut_texts)
        cut += line + "\n";
    EXPECT_TRUE(seen.cut_texts.empty()) << cut;
    SWP frame{};
    ASSERT_TRUE(WinQueryWindowPos(hwndFrame, &frame));
    const LONG screen_cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG screen_cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    EXPECT_GE(dialog.xLeft, 0);
    EXPECT_GE(dialog.yBottom, 0);
    EXPECT_LE(dialog.xRight, screen_cx);
    EXPECT_LE(dialog.yTop, screen_cy);
    // Centred within the title bar's height, which the frame's place includes.
    EXPECT_NEAR((dialog.xLeft + dialog.xRight) / 2, frame.x + frame.cx / 2, 2);
    EXPECT_NEAR((dialog.yBottom + dialog.yTop) / 2, frame.y + frame.cy / 2, 40);
}
