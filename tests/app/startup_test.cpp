/*
 * Checks how the program starts and shuts down, with failures forced at chosen steps, with
 * everything present, and with or without its help library. In these tests start() returns 1 for a
 * running program and 0 for a failed start; the results are then read from the global Parm and
 * from the boxes that m_user has collected. Painting, the printer lookup and menu commands finish
 * after start() returns, so tests wait for them before checking. A test that calls EndProgram()
 * itself also clears m_is_started. The last test runs no program: it compares the help tables with
 * the library's text.
 */
#include "main_window.h"
#include "pmhelp.h"
#include "pmwin.h"
#include "res_ids.h"
#include "resource_tables.h"
#include "running_program.h"

#include <atomic>
#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>

namespace {

using quotara_test::RunningProgram;

// One forced failure: step is handed to start() as the step that fails, and text is what the box
// must then say. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct FailureCase {
    const char* name;
    ULONG step;
    const char* text;
};

class StartupFailure : public RunningProgram, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartupFailure, ShowsItsTextOnceAndShutsDown) {
    const FailureCase& c = GetParam();
    EXPECT_EQ(start({.fail_step = c.step}), 0);
    // The failed start is reported by this separate call, and the count of one below covers both,
    // so the start itself must not have put up a box of its own.
    ReportError();
    auto boxes = m_user.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_FALSE(boxes[0].has_caption);
    EXPECT_EQ(boxes[0].icon(), MB_ERROR);
    EXPECT_EQ(boxes[0].buttons(), MB_OK);

    EndProgram();
    // Tells the fixture that the program has already been ended here.
    m_is_started = false;
    EXPECT_EQ(Parm.hwndFrame, 0u);
    EXPECT_EQ(Parm.hmqDraw, 0u); // a draw thread that had started has ended
    EXPECT_EQ(Parm.hmqPrint, 0u);
    EXPECT_EQ(m_user.boxes().size(), 1u); // shutdown reports nothing
}

// A later step fails with more already in place: at 15 no thread is running yet, while at 16 the
// draw thread is, and the shutdown has to end it.
INSTANTIATE_TEST_SUITE_P(
    Steps, StartupFailure,
    ::testing::Values(FailureCase{"MainClass", 7, ""},
                      FailureCase{"InformationClass", 8,
                                  "Cannot register class for Information window."},
                      FailureCase{"Frame", 10, "Window creation failed!"},
                      FailureCase{"InformationWindow", 14, "Cannot create Information window."},
                      FailureCase{"DrawThread", 15, "Cannot create Draw-Thread."},
                      FailureCase{"PrintThread", 16, "Cannot create Print-Thread."}),
    [](const auto& info) { return std::string(info.param.name); });

class Startup : public RunningProgram {};

TEST_F(Startup, DrawThreadFailureLeavesNoThreadToWaitFor) {
    EXPECT_EQ(start({.fail_step = 15}), 0);
    // The two values mean different things: TID_NONE marks a thread that could not be created,
    // while 0 marks one whose creation was not reached.
    EXPECT_EQ(Parm.tidDraw, TID_NONE);
    EXPECT_EQ(Parm.tidPrint, 0u);
}

TEST_F(Startup, PrintThreadFailureStillEndsTheRunningDrawThread) {
    EXPECT_EQ(start({.fail_step = 16}), 0);
    // Confirms that there is a running thread to end; otherwise a shutdown that returns promptly
    // would prove nothing.
    EXPECT_NE(Parm.tidDraw, TID_NONE);
    EndProgram(); // must not hang: the watchdog fails the test if it does
    m_is_started = false;
    EXPECT_EQ(Parm.hmqDraw, 0u);
}

TEST_F(Startup, FullStartCreatesEverything) {
    ASSERT_EQ(start(), 1);
    EXPECT_NE(Parm.hab, 0u);
    EXPECT_STREQ(Parm.pszTitle, "Quotara");
    EXPECT_NE(Parm.hwndFrame, 0u);
    EXPECT_NE(Parm.hwndClient, 0u);
    EXPECT_NE(Parm.hwndInfo, 0u);
    EXPECT_NE(Parm.hwndHelp, 0u);
    EXPECT_NE(Parm.hpsClient, 0u);
    EXPECT_NE(Parm.hpsRegion, 0u);
    EXPECT_TRUE(wait_for_picture());
    EXPECT_NE(Parm.hmqDraw, 0u);
    EXPECT_TRUE(m_user.boxes().empty()); // with the help library present nothing is reported
    EXPECT_GT(cxChar, 0);
}

TEST_F(Startup, ThePrinterQueueIsLookedUpOnceTheWindowIsPainted) {
    ASSERT_EQ(start(), 1);
    // The scheduler is not asked before the first paint; the print item keeps its first state.
    EXPECT_EQ(Parm.fPrintItemEnabled, 1);
    ASSERT_TRUE(wait_for_picture());
    ASSERT_TRUE(wait_for_print_items());
    EXPECT_EQ(Parm.fPrintItemEnabled, 0); // the tests' spooler has no default queue
    EXPECT_STREQ(Parm.szQueueName, "");
}

// Sets an environment variable for the life of the object.
class ScopedVariable {
  public:
    // The old value is copied before setenv, which may invalidate the pointer that getenv
    // returned.
    ScopedVariable(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

  private:
    // The pointer is kept, not a copy, so the name must outlive the object; the tests pass
    // literals.
    const char* m_name;
    // Empty when the variable was not set before, which the destructor needs to know: it then
    // removes the variable instead of leaving an empty one.
    std::optional<std::string> m_old;
};

TEST_F(Startup, MissingHelpLibrarySaysSoOnceAndWhereItLookedAndRunsWithoutHelp) {
    const std::string data =
        (m_folder.path() / "a").string() + ":" + (m_folder.path() / "b").string();
    // Set before the start, which does the searching, and restored when the test ends.
    ScopedVariable data_dirs("XDG_DATA_DIRS", data);
    ASSERT_EQ(start({.has_help_library = false}), 1);
    auto boxes = m_user.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    const std::string beside =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    // The expected text also fixes the order of the search: the working folder, the program's own
    // folder, then the quotara folder under each data folder as listed.
    EXPECT_EQ(boxes[0].text, "No help is available.\n\nQUOTARA.HLP is in none of these folders: " +
                                 std::filesystem::current_path().string() + ", " + beside + ", " +
                                 (m_folder.path() / "a/quotara").string() + ", " +
                                 (m_folder.path() / "b/quotara").string() + ".");
    EXPECT_EQ(boxes[0].caption, "Quotara");
    EXPECT_EQ(boxes[0].id_window, 1u);
    EXPECT_EQ(boxes[0].buttons(), MB_OK);
    EXPECT_EQ(Parm.hwndHelp, 0u);
    ASSERT_TRUE(wait_for_picture());

    testkit::clear_help_panels_shown();
    // The help commands can still be chosen without the library, but they must show no panel and
    // add no second box.
    for (USHORT id : {IDM_HELPINDEX, IDM_GENERALHELP, IDM_USINGHELP})
        EXPECT_TRUE(testkit::choose_menu_item(Parm.hwndFrame, id));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(testkit::help_panels_shown().empty());
    EXPECT_EQ(m_user.boxes().size(), 1u);
}

// Started outside its folder, the program finds the library of the installed program, and a
// start that writes nothing leaves no profile behind.
TEST_F(Startup, TheHelpLibraryIsFoundInTheDataFoldersAndNoProfileIsMade) {
    m_folder.write("share/quotara/QUOTARA.HLP",
                   testkit::read_file(quotara_test::help_library_path()));
    // The first folder listed does not hold the library, so the search has to go on to the second.
    ScopedVariable data_dirs("XDG_DATA_DIRS", (m_folder.path() / "none").string() + ":" +
                                                  (m_folder.path() / "share").string());
    ASSERT_EQ(start({.has_help_library = false}), 1);
    ASSERT_TRUE(wait_for_picture());
    EXPECT_NE(Parm.hwndHelp, 0u);
    EXPECT_TRUE(m_user.boxes().empty());
    testkit::clear_help_panels_shown();
    EXPECT_TRUE(testkit::choose_menu_item(Parm.hwndFrame, IDM_GENERALHELP));
    ASSERT_TRUE(settle());
    EXPECT_EQ(testkit::help_panels_shown().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(m_folder.path() / "quotara.ini"));
}

TEST_F(Startup, HelpCommandsShowTheirPanels) {
    ASSERT_EQ(start(), 1);
    ASSERT_TRUE(wait_for_picture());
    testkit::clear_help_panels_shown();
    for (USHORT id : {IDM_HELPINDEX, IDM_GENERALHELP, IDM_USINGHELP})
        EXPECT_TRUE(testkit::choose_menu_item(Parm.hwndFrame, id));
    ASSERT_TRUE(settle());
    // The panels are compared in the order in which the commands were chosen.
    EXPECT_EQ(testkit::help_panels_shown(), (std::vector<int>{64044, 20409, 64027}));
    EXPECT_TRUE(m_user.boxes().empty());
}

TEST_F(Startup, F1OnAPullDownWithNothingHighlightedShowsThePullDownsPanel) {
    ASSERT_EQ(start(), 1);
    ASSERT_TRUE(wait_for_picture());
    testkit::clear_help_panels_shown();
    ASSERT_TRUE(testkit::press_help_on_pulldown(Parm.hwndFrame, IDM_HELP));
    ASSERT_TRUE(testkit::press_help_on_pulldown(Parm.hwndFrame, IDM_HARDWARE));
    ASSERT_TRUE(testkit::pump_until([] { return testkit::help_panels_shown().size() == 2; }));
    EXPECT_EQ(testkit::help_panels_shown(), (std::vector<int>{64022, 20820}));
}

TEST_F(Startup, HelpWindowOpensOnTheScreenAndEscClosesIt) {
    ASSERT_EQ(start(), 1);
    ASSERT_TRUE(wait_for_picture());
    ASSERT_TRUE(testkit::choose_menu_item(Parm.hwndFrame, IDM_GENERALHELP));
    ASSERT_TRUE(testkit::pump_until([] { return testkit::help_window_is_open(); }));
    EXPECT_TRUE(testkit::help_window_fits_screen());
    testkit::press_escape_in_help_window();
    EXPECT_TRUE(testkit::pump_until([] { return !testkit::help_window_is_open(); }));
}

TEST_F(Startup, KeysHelpIsAskedForByItsPanel) {
    ASSERT_EQ(start(), 1);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(Parm.hwndFrame, HM_QUERY_KEYS_HELP, 0, 0)), 20818u);
}

TEST_F(Startup, HelpErrorsAreReported) {
    ASSERT_EQ(start(), 1);
    // A sent message returns only when its handler has finished, so the box can be counted at
    // once. The code appears in the text in hexadecimal without a prefix: 0x1013 becomes 1013.
    WinSendMsg(Parm.hwndFrame, HM_ERROR, MPFROMLONG(0x1013), 0);
    ASSERT_EQ(m_user.boxes().size(), 1u);
    EXPECT_EQ(m_user.boxes()[0].text, "Help Error Occurred, RC = 1013");
    EXPECT_NE(Parm.hwndHelp, 0u);

    WinSendMsg(Parm.hwndFrame, HM_ERROR, MPFROMLONG(HMERR_NO_MEMORY), 0);
    ASSERT_EQ(m_user.boxes().size(), 2u);
    EXPECT_EQ(m_user.boxes()[1].text, "Help Terminated Due to Error");
    EXPECT_EQ(m_user.boxes()[1].icon(), MB_NOICON);
    // Running out of memory ends help altogether and clears its handle, whereas the error before
    // it left help running.
    EXPECT_EQ(Parm.hwndHelp, 0u);
}

// Every panel the main window can ask for is in the shipped help library.
TEST(HelpLibrary, HoldsEveryPanelOfTheMainWindow) {
    std::istringstream in(testkit::read_file(quotara_test::help_library_path()));
    std::set<int> panels;
    std::string line;
    while (std::getline(in, line)) {
        // A search limited to position 0 tests whether the line begins with the prefix, whose
        // seven characters are then skipped to reach the number.
        if (line.rfind(".panel ", 0) == 0) {
            int number = std::stoi(line.substr(7));
            EXPECT_TRUE(panels.insert(number).second) << "panel " << number << " twice";
        }
    }
    // The panels listed here are added by name; the rest are gathered from the help tables below.
    std::set<int> wanted = {PANEL_HELPINDEX, PANEL_GENERALHELP, PANEL_USINGHELP, PANEL_KEYSHELP,
                            PANEL_FILEDIALOG};
    const HELPTABLE& table = *resQuotara.helpTables[0];
    for (ULONG i = 0; i < table.count; i++) {
        // Entries for other windows are passed over. For the main window both the entry's own
        // panel and those of the subtable with the matching id are wanted.
        if (table.items[i].idWindow != ID_RESOURCE)
            continue;
        wanted.insert(table.items[i].idExtPanel);
        for (ULONG s = 0; s < table.subtableCount; s++) {
            if (table.subtables[s].id != table.items[i].idSubtable)
                continue;
            for (ULONG k = 0; k < table.subtables[s].count; k++)
                wanted.insert(table.subtables[s].items[k].idPanel);
        }
    }
    // A panel named in several places counts once in the set. The fixed number guards the walk
    // above: if no table entry matched, only the five named panels would be left and the loop
    // below could still pass. It has to be changed when the main window gains or loses a panel.
    EXPECT_EQ(wanted.size(), 13u);
    for (int panel : wanted)
        EXPECT_TRUE(panels.count(panel)) << "panel " << panel << " is missing";
}

} // namespace
