// quotara-track as a script uses it: usage and exit codes, imports and merge, show with its
// averages, boxes as lines, and a merge that is killed or cannot write keeping the old file.
#include "../quotes/quote_lines.h"
#include "tool_process.h"
#include "working_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace {

using tool_test::run_tool;

std::string fixture(const std::string& name) {
    return std::string(QUOTARA_TEST_DATA) + "/quotes/" + name;
}

// The newline at the end adds no empty line: "a\nb\n" gives two lines, and so does "a\nb". An
// empty text gives none.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Each test starts in a new folder of its own without a track; those that need one write it, copy
// it or import it first.
class TrackTool : public ::testing::Test {
  protected:
    testkit::WorkingFolder m_folder;
};

TEST_F(TrackTool, HelpAndVersionPrintOnStandardOutput) {
    const auto help = run_tool({"--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.out.find("usage: quotara-track import SYMBOL FILE..."), std::string::npos);
    EXPECT_EQ(help.err, "");
    const auto version = run_tool({"--version"});
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.out, std::string("quotara-track ") + QUOTARA_VERSION + "\n");
    EXPECT_EQ(version.err, "");
}

TEST_F(TrackTool, UsageErrorsExitWithTwo) {
    // Each entry is one command line, from no command at all to a period that is not offered and a
    // --period without its value.
    const std::vector<std::vector<std::string>> cases = {{},
                                                         {"frobnicate", "IBM"},
                                                         {"import", "IBM"},
                                                         {"merge"},
                                                         {"merge", "A", "B"},
                                                         {"show", "--period", "7", "IBM"},
                                                         {"show", "--period"},
                                                         {"show"}};
    for (const auto& args : cases) {
        const auto run = run_tool(args);
        EXPECT_EQ(run.exit_code, 2) << ::testing::PrintToString(args);
        // One line with what was wrong, one with where to look.
        const auto lines = lines_of(run.err);
        // ASSERT, because the checks below index both lines.
        ASSERT_EQ(lines.size(), 2u) << run.err;
        EXPECT_TRUE(lines[0].starts_with("quotara-track: ")) << run.err;
        EXPECT_EQ(lines[1], "Try 'quotara-track --help'.");
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(TrackTool, ImportUpperCasesTheSymbolAndMerges) {
    // The same capture is given twice, yet the total stays at 2: records for a day already in the
    // track are not added again.
    const auto run = run_tool({"import", "ibm", fixture("capture.txt"), fixture("capture.txt")});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "QuotaraChart: Total 2 records for IBM.\n");
    EXPECT_EQ(run.err, "");
    // A merged track begins with the number of its records, and the records follow in date order.
    EXPECT_EQ(m_folder.read("IBM.QTS"),
              "2\n05/11/1994,16:00,52.000000,-0.375000,52.250000,52.500000,51.875000,1045300\n"
              "05/12/1994,16:05,52.375000,0.375000,52.000000,52.625000,52.000000,1234500\n");
}

TEST_F(TrackTool, ImportCsvAcceptsAnAmpersandSymbol) {
    // The row has a year of two digits and no time; the track gets 1994 and 00:00, and six
    // decimals for the prices but none for the volume.
    m_folder.write("a.csv", "\"&X\",\"05/12/94\",1,2,3,4,5,6\n");
    const auto run = run_tool({"import-csv", "&x", "a.csv"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(m_folder.read("&X.QTS"),
              "1\n05/12/1994,00:00,1.000000,2.000000,3.000000,4.000000,5.000000,6\n");
}

TEST_F(TrackTool, TextImportRefusesAnAmpersandSymbol) {
    // import-csv takes this same symbol, so the refusal belongs to the text import.
    const auto run = run_tool({"import", "&x", fixture("capture.txt")});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "Error Message: Does not support special symbol in this version.\n");
    EXPECT_FALSE(m_folder.exists("&X.QTS"));
}

TEST_F(TrackTool, AFailedFileDoesNotStopTheOthers) {
    // The missing file comes first, so the total printed below shows that the import went on. One
    // failure is still enough for exit code 1.
    const auto run = run_tool({"import", "IBM", "missing.txt", fixture("capture.txt")});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "Open file error: GetQuotes: Can't find missing.txt to open!\n");
    EXPECT_EQ(run.out, "QuotaraChart: Total 2 records for IBM.\n");
}

TEST_F(TrackTool, DuplicateBoxHasNoCaption) {
    m_folder.write("cap.txt", "PRODIGY (R) 05/12/1994 16:05\nIBM  1  +1  1  1  1  1\n"
                              "IBM  2  +1  2  2  2  2\n");
    const auto run = run_tool({"import", "IBM", "cap.txt"});
    EXPECT_EQ(run.exit_code, 0);
    // The text has no "title: " in front, unlike the other messages here, and a duplicate leaves
    // the exit code at 0.
    EXPECT_EQ(run.err, "Duplicate Quote at File: cap.txt, Line: 3\n");
}

TEST_F(TrackTool, RefusedSymbolTouchesNoFile) {
    // With its "/" this symbol would lead out of the folder. The message shows it in capitals, so
    // it is upper-cased before it is refused.
    const auto run = run_tool({"merge", "../etc"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "Open file error: Can't use the symbol \"../ETC\" as a track file name: "
                       "it holds \"/\".\n");
}

TEST_F(TrackTool, MergeOfAMissingTrackFails) {
    const auto run = run_tool({"merge", "IBM"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "Open file error: SortQuote: Can't find IBM.QTS to open!\n");
}

TEST_F(TrackTool, BlanksAroundTheSymbolAreNoPartOfIt) {
    std::filesystem::copy_file(fixture("IBM.QTS"), m_folder.path() / "IBM.QTS");
    // A blank in front and a tab behind, both of which must go before the track file is looked
    // for.
    const auto run = run_tool({"show", " ibm\t"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(lines_of(run.out)[1], "days: 30");
}

TEST_F(TrackTool, ShowPrintsEveryDayWithTheAverageDrawnThere) {
    std::filesystem::copy_file(fixture("IBM.QTS"), m_folder.path() / "IBM.QTS");
    const auto run = run_tool({"show", "ibm"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto lines = lines_of(run.out);
    const auto track = lines_of(m_folder.read("IBM.QTS"));
    // One line for the count and 30 for the days; the loops below rely on it.
    ASSERT_EQ(track.size(), 31u);
    EXPECT_EQ(lines[1], "days: 30");
    EXPECT_EQ(lines[3], "first: 01/03/1994 16:00");
    EXPECT_EQ(lines[4], "last: 02/01/1994 16:00");
    std::vector<float> last;
    // Starts at 1 to pass the count line. "01/03/1994,16:00," is 10 + 1 + 5 + 1 = 17 characters
    // long, so the price begins at 17 and runs to the next comma.
    for (std::size_t i = 1; i < track.size(); ++i)
        last.push_back(std::stof(track[i].substr(17, track[i].find(',', 17) - 17)));
    // Counted from the end, so the number of heading lines above the days does not matter.
    const std::size_t first_day_line = lines.size() - 30;
    for (int day = 0; day < 30; ++day) {
        const std::string& line = lines[first_day_line + day];
        const std::string date = track[day + 1].substr(0, 10);
        ASSERT_EQ(line.substr(0, 11), date + ",") << line;
        const std::string average = line.substr(line.rfind(',') + 1);
        // The period is 21 when none is given, so days 0 to 20 have no average and their lines end
        // with the comma.
        if (day < 21) {
            EXPECT_EQ(average, "") << line;
            continue;
        }
        // Element i is drawn at day i + period and averages days i to i + period - 1.
        float sum = 0.0f;
        // Day 21 gets the average of days 0 to 20, its own price left out. The sum is a float
        // added up from the oldest day, because the result is compared as text with six decimals
        // and other rounding could change the last one.
        for (int d = day - 21; d < day; ++d)
            sum += last[d];
        char expected[32];
        std::snprintf(expected, sizeof expected, "%f", static_cast<double>(sum / 21.0f));
        EXPECT_EQ(average, expected) << line;
    }
}

TEST_F(TrackTool, ShowWithTooFewDaysFails) {
    std::filesystem::copy_file(fixture("IBM.QTS"), m_folder.path() / "IBM.QTS");
    // A period of 30 needs 30 + 5 = 35 days and the track has 30; a period of 3 needs only 8.
    // Unlike the 7 among the usage errors, 30 is a valid period, so the exit code is 1 and not 2.
    const auto ok = run_tool({"show", "--period", "30", "IBM"});
    EXPECT_EQ(ok.exit_code, 1);
    EXPECT_EQ(ok.err, "X Day Average: You need moving_avg + 5 more days data to see the chart, "
                      "or select a shorter moving average.\n");
    const auto three = run_tool({"show", "--period", "3", "IBM"});
    EXPECT_EQ(three.exit_code, 0);
    EXPECT_NE(three.out.find("period: 3"), std::string::npos);
}

// An unmerged track in reverse date order, large enough that the merge takes a while.
std::string reverse_track(int records) {
    // Counts down from records to 1 and writes no count line, so is_complete_merge is false for
    // this text until a merge has rewritten it.
    std::string text;
    for (int i = records; i > 0; --i)
        text += quote_lines::record_line(quote_lines::date_of(i), "16:00", i, 0, 0, 0, 0, i);
    return text;
}

std::vector<std::string> folder_names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory is read in no fixed order; sorting makes the result comparable with a written
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// True when the first line gives the number of lines after it and the text ends with a newline.
// "2\na\nb\n" passes and "2\na\n" has a line too few. "2\na\nb" has the right count but may be cut
// within its last line, so the last check refuses it. An empty text is refused before back() is
// called on it.
bool is_complete_merge(const std::string& text) {
    const auto lines = lines_of(text);
    if (lines.empty() || std::to_string(lines.size() - 1) != lines[0])
        return false;
    return text.back() == '\n';
}

TEST_F(TrackTool, KilledMergeLeavesTheOldFileOrTheNewOne) {
    // The size gives the watching parent time to see the new file. The merge may still finish
    // before the kill, so the checks accept either outcome.
    const std::string old = reverse_track(200000);
    m_folder.write("IBM.QTS", old);
    // A name that a merge might well pick for its own new file; it has to survive untouched.
    m_folder.write("IBM.QTS.tmp", "the user's own file\n");
    const auto run = run_tool({"merge", "IBM"}, {.kill_when_prefix_exists = ".IBM.QTS.merge-"});
    const std::string now = m_folder.read("IBM.QTS");
    EXPECT_TRUE(now == old || is_complete_merge(now)) << "signal " << run.signal;
    EXPECT_EQ(m_folder.read("IBM.QTS.tmp"), "the user's own file\n");
    // What a kill leaves is hidden and says what it was; the killed lock blocks nobody.
    for (const std::string& name : folder_names(m_folder.path())) {
        if (name != "IBM.QTS" && name != "IBM.QTS.tmp") {
            // ".IBM.QTS.merge-" has 15 characters, which leaves 6 for the part that varies.
            EXPECT_TRUE(name.starts_with(".IBM.QTS.merge-") && name.size() == 21) << name;
        }
    }
    // Runs with whatever the kill left still in the folder, and must succeed on the old track as
    // well as on a merged one.
    const auto again = run_tool({"merge", "IBM"});
    EXPECT_EQ(again.exit_code, 0) << again.err;
    EXPECT_TRUE(is_complete_merge(m_folder.read("IBM.QTS")));
}

TEST_F(TrackTool, MergeThatCannotWriteLeavesTheOldFile) {
    // 64 KiB leaves little more than 3 bytes for each of the 20,000 records, so the merged file
    // cannot fit.
    const std::string old = reverse_track(20000);
    m_folder.write("IBM.QTS", old);
    // Ignored must come first: that run has to leave IBM.QTS alone in the folder, and a file left
    // by the run that the signal ends would break this check.
    for (bool is_ignored : {true, false}) {
        const auto run = run_tool({"merge", "IBM"},
                                  {.file_size_limit = 64 * 1024, .is_sigxfsz_ignored = is_ignored});
        // A run ended by the signal has exit_code -1, so this holds for both cases.
        EXPECT_NE(run.exit_code, 0);
        EXPECT_EQ(m_folder.read("IBM.QTS"), old);
        if (is_ignored) {
            EXPECT_EQ(run.exit_code, 1);
            EXPECT_EQ(run.err, "Open file error: SortQuote: Can't find IBM.QTS to open!\n");
            EXPECT_EQ(folder_names(m_folder.path()), std::vector<std::string>{"IBM.QTS"});
        }
    }
    // With room again the same file merges.
    const auto run = run_tool({"merge", "IBM"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(is_complete_merge(m_folder.read("IBM.QTS")));
}

} // namespace

namespace {

// The window program's usage and version come without a window, even with no display.
TEST(ProgramCommandLine, HelpAndVersionPrintAndExitWithoutAWindow) {
    // Made before the runs, so that a profile written by the program would land here and be seen
    // by the last check.
    testkit::WorkingFolder folder;
    // The entries without a value remove the variables from the child, so the program finds no
    // display even when the test itself runs on a desktop.
    tool_test::ToolOptions options{.program = QUOTARA_PROGRAM,
                                   .environment = {{"DISPLAY", std::nullopt},
                                                   {"WAYLAND_DISPLAY", std::nullopt},
                                                   {"QT_QPA_PLATFORM", std::nullopt}}};
    const auto help = run_tool({"--help"}, options);
    EXPECT_EQ(help.exit_code, 0);
    // The blank after -A keeps a longer option that begins the same way from matching.
    for (const char* option : {"-PPATH", "-KFILE", "-A "})
        EXPECT_NE(help.out.find(option), std::string::npos) << option << " in " << help.out;
    EXPECT_EQ(help.err, "");
    // Another option stands in front, and --version must still win over starting the program.
    const auto version = run_tool({"/A", "--version"}, options);
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.out, std::string("quotara ") + QUOTARA_VERSION + "\n");
    EXPECT_FALSE(folder.exists("quotara.ini")); // nothing started
}

} // namespace
