// The download dialogs worked as a user works them: Set Download (defaults, the typed values
// kept, the path offered only when empty, refused dates and duplicates, the full table), Set
// Prodigy Path (127 characters), the test download (the empty password, the owner-only key
// file, the start) and the hardware speed (the slider, the delay, the profile, the check).
#include "controls.h"
#include "dialogs.h"
#include "dl_schedule.h"
#include "dl_sequence.h"
#include "main_window.h"
#include "profiles.h"
#include "res_ids.h"
#include "run_settings.h"
#include "running_program.h"
#include "set_download_dlg.h"

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

using quotara_test::RunningProgram;
using testkit::DialogHands;

// Drives the dialogs through posted menu commands and scripts, then checks the program's globals,
// its message boxes and the profile on disk. A test calls start_with first, since the commands go
// to the frame window that the start creates.
class DownloadDialogs : public RunningProgram {
  protected:
    // A profile the test wrote beforehand is kept; otherwise one with only the logo entry is made.
    // A failed ASSERT leaves this helper alone, not the test that called it.
    void start_with(std::vector<std::string> arguments = {}) {
        if (!m_folder.exists("quotara.ini"))
            m_folder.write("quotara.ini", "[Quotara]\nQUOTARA_SHOW_LOGO = hex:00000000\n");
        ASSERT_EQ(start(Options{true, 0, std::move(arguments)}), 1);
        ASSERT_TRUE(wait_for_picture());
    }
    // Opens the profile anew for each call, so the answer is what the program has written by then
    // and not a value it holds in memory. A query that returns 0 gives an empty text.
    std::string stored(PCSZ app, PCSZ key) {
        HINI hini = PrfOpenProfile(Parm.hab, "quotara.ini");
        char buffer[512] = "";
        const ULONG got = PrfQueryProfileString(hini, app, key, nullptr, buffer, sizeof buffer);
        PrfCloseProfile(hini);
        return got ? buffer : "";
    }
    // The script is registered before the command is posted, so it is ready when the dialog opens.
    // The count taken first lets the wait end on a new dialog and not on one from an earlier call.
    // Scripts capture the test's locals by reference, which works because the dialog is worked
    // inside this call.
    void with_dialog(USHORT id, testkit::ScriptedUser::DialogScript script) {
        const std::size_t seen = m_user.dialogs().size();
        m_user.on_next_dialog(std::move(script));
        WinPostMsg(Parm.hwndFrame, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, 0));
        ASSERT_TRUE(testkit::pump_until([&] { return m_user.dialogs().size() > seen; }));
        settle();
    }
    // Fills in the moment and the key file, then presses OK.
    static void add(DialogHands& hands, const char* hour, const char* minute, const char* day,
                    const char* month, const char* year) {
        // The path and the command are not typed, so they keep what the dialog offered.
        hands.type(IDC_DLHOUR, hour);
        hands.type(IDC_DLMINUTE, minute);
        hands.type(IDC_DLDAY, day);
        hands.type(IDC_DLMONTH, month);
        hands.type(IDC_DLYEAR, year);
        hands.type(IDC_DLKEYFILE, "keys.txt");
        hands.click(DID_OK);
    }
};

TEST_F(DownloadDialogs, SetDownloadOffersDefaultsThenTheValuesTypedLast) {
    start_with();
    szProdigyPath[0] = '\0'; // nothing from the command line or the profile
    testkit::SeenDialog seen;
    with_dialog(IDM_ADDDL, [&](DialogHands& hands) {
        seen = hands.see();
        hands.click(DID_CANCEL);
    });
    EXPECT_EQ(seen.title, "Set Download");
    // The paths are shown as the system names them ("c:" is the home folder here, which has
    // no prodigy folder, so the rest stays as written).
    const std::string home = m_folder.path().string();
    const std::string key_file = home + "/prodigy/keytxt.txt";
    const std::string prodigy = home + "/prodigy/prodigy.exe";
    const struct {
        USHORT id;
        std::string text;
        int limit;
    } fields[] = {
        {IDC_DLHOUR, "16", 2},      {IDC_DLMINUTE, "35", 2},
        {IDC_DLDAY, "01", 2},       {IDC_DLMONTH, "01", 2},
        {IDC_DLYEAR, "1993", 4},    {IDC_DLKEYFILE, key_file, 127},
        {IDC_DLPATH, prodigy, 127}, {IDC_DLCOMMAND, pszDefaultDLCommand, 128},
    };
    for (const auto& f : fields) {
        // Stops the test here when a control is missing, as the next two lines dereference it.
        ASSERT_NE(seen.control(f.id), nullptr) << f.id;
        EXPECT_EQ(seen.control(f.id)->text, f.text) << f.id;
        EXPECT_EQ(seen.control(f.id)->text_limit, f.limit) << f.id;
    }
    EXPECT_TRUE(seen.control(IDC_HELPBUTTON)->is_help);
    // The field showed the path under the home folder, but the global keeps the form with the
    // drive letter.
    EXPECT_STREQ(szProdigyPath, "c:\\prodigy\\prodigy.exe"); // even though cancelled
    EXPECT_EQ(usNumOfDLSchedule, 0);

    // A refused date is still remembered and offered again.
    with_dialog(IDM_ADDDL, [&](DialogHands& hands) { add(hands, "09", "00", "29", "02", "1993"); });
    // 1993 is not a leap year, so 29 February is refused, and the box is the sign of it.
    ASSERT_TRUE(testkit::pump_until([&] { return !m_user.boxes().empty(); }));
    EXPECT_EQ(m_user.boxes().back().text,
              "ERROR_TS_DATETIME: Check your date and time, and try again.");
    EXPECT_EQ(m_user.boxes().back().caption, "Add DL Date/Time");
    EXPECT_EQ(usNumOfDLSchedule, 0);
    // The typed day reached the profile although no schedule was added.
    EXPECT_EQ(stored("*P SetDownload*", "DAY"), "29");
    // Only the year changes: 1996 has a 29 February, so the remembered 09:00, day and month now
    // make a valid moment. That the add succeeds also shows that the other fields were offered
    // again.
    with_dialog(IDM_ADDDL, [&](DialogHands& hands) {
        seen = hands.see();
        hands.type(IDC_DLYEAR, "1996");
        hands.click(DID_OK);
    });
    EXPECT_EQ(seen.control(IDC_DLDAY)->text, "29");
    EXPECT_EQ(seen.control(IDC_DLKEYFILE)->text, "keys.txt");
    // An ASSERT, because the lines below read the first entry of the table.
    ASSERT_EQ(usNumOfDLSchedule, 1);
    EXPECT_STREQ(setDL[0].szKeyFile, "keys.txt");
    EXPECT_STREQ(setDL[0].szCmd, pszDefaultDLCommand);

    // The same moment again is a duplicate; typing more than a field takes is cut.
    with_dialog(IDM_ADDDL,
                [&](DialogHands& hands) { add(hands, "0900", "00", "29", "02", "1996"); });
    // The hour field takes two characters, so "0900" becomes "09" and the moment equals the one
    // already held. The wait looks for the text, since the box of the refused date is still in the
    // list and would satisfy a check for any box; that same box makes back() valid from the start.
    ASSERT_TRUE(testkit::pump_until(
        [&] { return m_user.boxes().back().text == "Error: Duplicate schedule, try again."; }));
    EXPECT_EQ(usNumOfDLSchedule, 1);
}

TEST_F(DownloadDialogs, APathGivenOnTheCommandLineStays) {
    start_with({"-Pc:\\given\\term"});
    // Cancel is enough here: opening the dialog is what fills in an empty path, so a given path
    // has to survive the opening.
    with_dialog(IDM_ADDDL, [&](DialogHands& hands) { hands.click(DID_CANCEL); });
    EXPECT_STREQ(szProdigyPath, "c:\\given\\term");
}

TEST_F(DownloadDialogs, AFullScheduleTakesNoMoreAndShowsNoDialog) {
    start_with();
    for (int i = 0; i < MAXDLSCHEDULE; i++) {
        DLSCHEDULE dl{};
        // One minute apart, because an equal moment would be refused as a duplicate and the table
        // would not fill.
        dl.lTime = 800000000 + 60 * i;
        ASSERT_EQ(AddDLSchedule(&Parm, &dl), DLADD_ADDED);
    }
    WinPostMsg(Parm.hwndFrame, WM_COMMAND, MPFROMSHORT(IDM_ADDDL), MPFROM2SHORT(CMDSRC_MENU, 0));
    // No script is registered, as the box must come instead of the dialog.
    ASSERT_TRUE(testkit::pump_until([&] { return !m_user.boxes().empty(); }));
    EXPECT_EQ(m_user.boxes().back().text, "OUT_OF_LIMIT: Could not add.");
    EXPECT_EQ(m_user.boxes().back().icon(), MB_WARNING);
    EXPECT_TRUE(m_user.dialogs().empty());
    EXPECT_EQ(usNumOfDLSchedule, MAXDLSCHEDULE);
}

TEST_F(DownloadDialogs, ProdigyPathTakesWhatThePathHolds) {
    start_with();
    // 3 + 130 = 133 characters, six more than the field takes; what remains is "c:\" and 124
    // letters.
    const std::string long_path = "c:\\" + std::string(130, 'p');
    testkit::SeenDialog seen;
    with_dialog(IDM_PRODIGYPATH, [&](DialogHands& hands) {
        seen = hands.see();
        hands.type(IDC_PRODIGYPATH, long_path);
        hands.click(DID_OK);
    });
    EXPECT_EQ(seen.title, "Set Prodigy Path");
    EXPECT_EQ(seen.control(IDC_PRODIGYPATH)->text_limit, 127);
    EXPECT_EQ(std::string(szProdigyPath), long_path.substr(0, 127));
    // The profile holds the same cut text as the global, not the one typed.
    EXPECT_EQ(stored("Quotara", "QUOTARA_P_PATH"), long_path.substr(0, 127));
}

TEST_F(DownloadDialogs, TestDownloadNeedsBothAndWritesAnOwnerOnlyKeyFile) {
    // No program exists at this path, so the start fails with code 2 and the test launches
    // nothing.
    start_with({"-P/nonexistent/prodigy"});
    testkit::SeenDialog seen;
    USHORT focus_after_empty = 0;
    bool open_after_empty = false;
    // Capturing begins before the dialog, because the download starts from its OK and the error
    // line may be printed before with_dialog returns.
    testing::internal::CaptureStdout();
    with_dialog(IDM_TESTDL, [&](DialogHands& hands) {
        seen = hands.see();
        hands.type(IDC_DEMOID, "ABCDEFGHIJ");
        // OK without a password must keep the dialog open, move the focus to the empty field and
        // write no file.
        hands.click(DID_OK);
        open_after_empty = hands.is_open();
        focus_after_empty = hands.focused_control();
        EXPECT_FALSE(m_folder.exists("demokeys.txt"));
        hands.type(IDC_DEMOPASSWORD, "pass");
        hands.click(DID_OK);
        // Written owner-only; the download reads it later.
        struct stat st {};
        // Checked inside the script, since the file is gone once the failed start has ended. lstat
        // looks at the entry itself and not at the target of a link, and the mask 07777 drops the
        // file type but keeps the special bits, so the mode must be exactly 0600.
        EXPECT_EQ(lstat((m_folder.path() / "demokeys.txt").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        // The id field takes 8 characters, so the ten typed arrive as "ABCDEFGH".
        EXPECT_EQ(m_folder.read("demokeys.txt"), "ABCDEFGH\tpass\rj\rquote track\re\r\r");
    });
    EXPECT_EQ(seen.title, "Demostration downloading");
    EXPECT_TRUE(seen.control(IDC_DEMOPASSWORD)->is_password);
    EXPECT_EQ(seen.control(IDC_DEMOID)->text_limit, 8);
    EXPECT_TRUE(open_after_empty);
    EXPECT_EQ(focus_after_empty, IDC_DEMOPASSWORD);
    // The download starts at once; its program is missing, so it ends there and the key file
    // goes with it.
    ASSERT_TRUE(testkit::pump_until([&] { return !m_user.boxes().empty(); }));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("DosStartSession error: return code = 2"), std::string::npos) << output;
    EXPECT_EQ(m_user.boxes().back().text,
              "The download session could not be started: return code = 2");
    EXPECT_FALSE(m_folder.exists("demokeys.txt"));
    // The global keeps the name in capitals after the file itself, written in small letters, has
    // been removed.
    EXPECT_STREQ(szKeyFileName, "DEMOKEYS.TXT");
    EXPECT_EQ(DLPhase(), DLPHASE_IDLE);
}

TEST_F(DownloadDialogs, SelectAndDownloadPlaysTheChosenKeyFile) {
    start_with({"-P/nonexistent/prodigy"});
    m_folder.write("mykeys.txt", "abc");
    testkit::SeenFileDialog seen;
    m_user.on_next_file_dialog([&](testkit::FileDialogHands& hands) {
        seen = hands.see();
        hands.type_and_open({"mykeys.txt"});
    });
    testing::internal::CaptureStdout();
    WinPostMsg(Parm.hwndFrame, WM_COMMAND, MPFROMSHORT(IDM_SELECTDL), MPFROM2SHORT(CMDSRC_MENU, 0));
    ASSERT_TRUE(testkit::pump_until([&] { return !m_user.boxes().empty(); }));
    // The text is not needed, but the capture has to be ended before another can begin.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(seen.title, "Select A KeyFile...");
    EXPECT_EQ(seen.mask, "*.TXT");
    // Only the end is compared, so a folder in front of the name does not matter.
    EXPECT_TRUE(std::string(szKeyFileName).ends_with("mykeys.txt")) << szKeyFileName;
    EXPECT_EQ(m_user.boxes().back().text,
              "The download session could not be started: return code = 2");

    // Cancelled: nothing starts.
    const std::size_t boxes = m_user.boxes().size();
    WinPostMsg(Parm.hwndFrame, WM_COMMAND, MPFROMSHORT(IDM_SELECTDL), MPFROM2SHORT(CMDSRC_MENU, 0));
    ASSERT_TRUE(testkit::pump_until([&] { return m_user.file_dialogs().size() == 2; }));
    settle();
    EXPECT_EQ(m_user.boxes().size(), boxes);
    EXPECT_EQ(DLPhase(), DLPHASE_IDLE);
}

TEST_F(DownloadDialogs, HardwareSpeedMovesTheArmSetsTheDelayAndTheCheck) {
    start_with();
    WinPostMsg(Parm.hwndFrame, WM_COMMAND, MPFROMSHORT(IDM_HW486), MPFROM2SHORT(CMDSRC_MENU, 0));
    // Waits until the menu's speed is in force, so that the dialog opens on it.
    ASSERT_TRUE(testkit::pump_until([] { return ulHardwareDelay == 5000; }));
    testkit::SeenDialog seen;
    with_dialog(IDM_HWOTHERS, [&](DialogHands& hands) {
        seen = hands.see();
        hands.move_slider(IDC_HWSLIDER, 1);
        hands.click(DID_OK);
    });
    EXPECT_EQ(seen.title, "Hardware speed");
    EXPECT_EQ(seen.control(IDC_HWSLIDER)->position, 9); // the menu's speed, not the profile's
    EXPECT_EQ(ulHSpeedValue, 1u);
    // A lower speed means a longer delay: speed 9 went with 5000, speed 1 gives 18334.
    EXPECT_EQ(ulHardwareDelay, 18334u);
    EXPECT_EQ(usHardware, IDM_HWOTHERS);
    EXPECT_TRUE(testkit::menu_item(Parm.hwndFrame, IDM_HWOTHERS).checked);
    EXPECT_FALSE(testkit::menu_item(Parm.hwndFrame, IDM_HW486).checked);
    // The speed is stored as the four bytes of a ULONG, lowest byte first, so 1 reads 01000000.
    // LoadProfileSettings takes the entry only at exactly that size.
    EXPECT_NE(m_folder.read("quotara.ini").find("QUOTARA_HW_SPEED = hex:01000000"),
              std::string::npos);

    // Cancel changes nothing.
    with_dialog(IDM_HWOTHERS, [&](DialogHands& hands) {
        // The slider is really moved before Cancel, so a dialog that applied the position at once
        // would change the delay checked below.
        hands.move_slider(IDC_HWSLIDER, 7);
        hands.click(DID_CANCEL);
    });
    EXPECT_EQ(ulHardwareDelay, 18334u);
}

} // namespace
