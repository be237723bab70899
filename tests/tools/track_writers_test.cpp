// quotara-track where a user meets the track file's hard cases: two writers at once, a disk
// that fills during an append, a track that is read-only, private or a link, folders where
// files belong, damaged lines, and a start without a usable display.
#include "../quotes/quote_lines.h"
#include "tool_process.h"
#include "working_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using quote_lines::date_of;
using quote_lines::record_line;
using tool_test::run_tool;

// A text capture of `sections` sections, one IBM quote each, dated from day `first` on.
std::string capture(int first, int sections) {
    std::string text;
    for (int i = first; i < first + sections; ++i) {
        text += "PRODIGY (R)  Quote Track   " + date_of(i) + "   16:05 ET\n";
        text +=
            "IBM       52 3/8    -1 1/4   52 1/2   52 5/8   52 1/8    " + std::to_string(i) + "\n";
    }
    return text;
}

// Collects the dates of a track's records. The search starts at the first line break, which skips
// the count line; after that the ten characters behind each break are a date such as 05/12/1994.
// The break that ends the file has nothing behind it and stops the loop, and a text without a
// break gives an empty set. Duplicates collapse in the set, so a caller that cares about them must
// check the count line as well.
std::set<std::string> dates_in(const std::string& track) {
    std::set<std::string> dates;
    std::size_t at = track.find('\n');
    while (at != std::string::npos && at + 1 < track.size()) {
        dates.insert(track.substr(at + 1, 10));
        at = track.find('\n', at + 1);
    }
    return dates;
}

// Each test gets a folder of its own, and the tool runs in it, so IBM.QTS and the captures can be
// given by bare names and one test's track is not seen by the next.
class TrackWriters : public ::testing::Test {
  protected:
    testkit::WorkingFolder m_folder;
};

// Two processes import different days into one track at the same time. Round 0 gives days 0 to
// 1999 to one and 2000 to 3999 to the other, round 1 goes on at 4000, and the last round ends at
// day 79999. The ranges do not overlap, so any missing date is a lost write.
TEST_F(TrackWriters, TwoImportsAtOnceLoseNothing) {
    constexpr int sections = 2000;
    std::set<std::string> expected;
    for (int round = 0; round < 20; ++round) {
        const int first_a = round * 2 * sections;
        const int first_b = first_a + sections;
        m_folder.write("a.txt", capture(first_a, sections));
        m_folder.write("b.txt", capture(first_b, sections));
        // The set is kept across the rounds, so dates from earlier rounds that go missing in a
        // later one are caught too.
        for (int i = first_a; i < first_b + sections; ++i)
            expected.insert(date_of(i));
        const auto runs =
            tool_test::run_tools_at_once({{"import", "IBM", "a.txt"}, {"import", "IBM", "b.txt"}});
        for (const auto& run : runs) {
            ASSERT_EQ(run.exit_code, 0) << "round " << round << ": " << run.err;
            EXPECT_EQ(run.err, "");
        }
        const std::string track = m_folder.read("IBM.QTS");
        // The count line and the dates are checked separately: a record written twice would raise
        // the count but leave the set of dates the same.
        ASSERT_EQ(track.substr(0, track.find('\n')), std::to_string(expected.size()))
            << "round " << round;
        ASSERT_EQ(dates_in(track), expected) << "round " << round;
    }
    const auto show = run_tool({"show", "IBM"});
    EXPECT_EQ(show.exit_code, 0) << show.err;
    EXPECT_NE(show.out.find("days: " + std::to_string(expected.size())), std::string::npos);
}

TEST_F(TrackWriters, AnAppendThatFillsTheDiskLeavesTheTrackAsItWas) {
    ASSERT_EQ(run_tool({"import", "IBM", "old.txt"}).exit_code, 1); // no capture yet
    m_folder.write("old.txt", capture(0, 30));
    ASSERT_EQ(run_tool({"import", "IBM", "old.txt"}).exit_code, 0);
    const std::string old = m_folder.read("IBM.QTS");
    m_folder.write("new.txt", capture(100, 500));
    // The limit leaves 100 bytes beyond the present track, far too few for 500 records, so the
    // append fails part of the way. With SIGXFSZ ignored, which is the default option, the write
    // returns an error and the tool lives on to undo it.
    const auto run = run_tool({"import", "IBM", "new.txt"},
                              {.file_size_limit = static_cast<long>(old.size()) + 100});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "Open file error: GetQuotes: Can't open temp symbol file(IBM.QTS)!\n");
    // The merge after it finds nothing new.
    EXPECT_EQ(run.out, "QuotaraChart: Total 30 records for IBM.\n");
    // The comparison is of the whole content, so the records that did fit before the limit must be
    // gone as well.
    EXPECT_EQ(m_folder.read("IBM.QTS"), old);
}

TEST_F(TrackWriters, APartRecordLeftByAKillIsDroppedByTheMerge) {
    m_folder.write("old.txt", capture(0, 30));
    ASSERT_EQ(run_tool({"import", "IBM", "old.txt"}).exit_code, 0);
    const std::string old = m_folder.read("IBM.QTS");
    m_folder.write("new.txt", capture(100, 500));
    // Not ignored, the file-size signal kills the import in the middle of a record.
    const auto killed = run_tool(
        {"import", "IBM", "new.txt"},
        {.file_size_limit = static_cast<long>(old.size()) + 100, .is_sigxfsz_ignored = false});
    // These two checks prove the set-up: the import really was killed, and it had already written
    // something. Without them the merge below could pass with nothing to drop.
    ASSERT_NE(killed.signal, 0);
    ASSERT_NE(m_folder.read("IBM.QTS"), old);
    // The damaged record is reported on standard error, yet the merge still counts as a success,
    // and the track can be shown afterwards.
    const auto merge = run_tool({"merge", "IBM"});
    EXPECT_EQ(merge.exit_code, 0);
    EXPECT_NE(merge.err.find("InsertNode: Error: Wrong record format - "), std::string::npos);
    const auto show = run_tool({"show", "IBM"});
    EXPECT_EQ(show.exit_code, 0) << show.err;
}

// A merge rewrites the track, and the result must carry the mode the file had before. With 0444 it
// also shows that a read-only track can be merged.
TEST_F(TrackWriters, MergeKeepsThePermissionBits) {
    for (const fs::perms mode : {fs::perms(0444), fs::perms(0600), fs::perms(0640)}) {
        // The records are written without a count line, so the "2\n" expected below can only come
        // from the rewrite. That keeps the mode check from passing on a file the merge left alone.
        m_folder.write("IBM.QTS",
                       record_line("05/12/1994", "16:00") + record_line("05/11/1994", "16:00"));
        fs::permissions(m_folder.path() / "IBM.QTS", mode);
        const auto run = run_tool({"merge", "IBM"});
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(m_folder.read("IBM.QTS").substr(0, 2), "2\n");
        EXPECT_EQ(fs::status(m_folder.path() / "IBM.QTS").permissions(), mode)
            << static_cast<int>(mode);
        // The track is made writable and removed, so the next mode starts from a new file and not
        // from one that may be read-only.
        fs::permissions(m_folder.path() / "IBM.QTS", fs::perms(0644));
        fs::remove(m_folder.path() / "IBM.QTS");
    }
}

TEST_F(TrackWriters, ATrackThatIsALinkIsRewrittenAtItsTarget) {
    fs::create_directory(m_folder.path() / "data");
    m_folder.write("data/ibm-history.qts", record_line("05/12/1994", "16:00"));
    // The link's target is relative and is resolved from the folder that holds the link, so it
    // points into data.
    fs::create_symlink("data/ibm-history.qts", m_folder.path() / "IBM.QTS");
    m_folder.write("cap.txt", capture(0, 3));
    const auto run = run_tool({"import", "IBM", "cap.txt"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(m_folder.path() / "IBM.QTS"));
    // One record was there and the capture adds three, which makes 4. Read through the target's
    // own name, this shows that the new records went there and the link was not replaced by a
    // file.
    EXPECT_EQ(m_folder.read("data/ibm-history.qts").substr(0, 2), "4\n");
    // The single entry is the track itself: no temporary file stays beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.path() / "data"), {}), 1);
}

TEST_F(TrackWriters, FoldersWhereFilesBelongFail) {
    fs::create_directory(m_folder.path() / "somefolder");
    const auto capture_run = run_tool({"import", "IBM", "somefolder"});
    EXPECT_EQ(capture_run.exit_code, 1);
    // Two messages are expected because the merge still runs after the capture could not be
    // opened, and at this point there is no track for it to find either.
    EXPECT_EQ(capture_run.err, "Open file error: GetQuotes: Can't find somefolder to open!\n"
                               "Open file error: SortQuote: Can't find IBM.QTS to open!\n");
    EXPECT_EQ(capture_run.out, "");
    // Made only now, since the import above relies on IBM.QTS not existing.
    fs::create_directory(m_folder.path() / "IBM.QTS");
    for (const char* command : {"merge", "show"}) {
        const auto run = run_tool({command, "IBM"});
        EXPECT_EQ(run.exit_code, 1) << command;
        EXPECT_NE(run.err.find("Can't find IBM.QTS to open!"), std::string::npos) << run.err;
    }
}

TEST_F(TrackWriters, DamagedCaptureLinesFailTheImport) {
    const std::string header = "PRODIGY (R) 05/12/1994 16:05\n";
    // The first line ends after the symbol; the second has a zero byte inside a price. That byte
    // is added as a std::string of length 1 because a zero inside a plain literal would end the
    // text there, and "\0300" would be read as the octal escape \030 followed by a 0.
    const std::string lines[] = {header + "IBM\n", header + "IBM  1  +1  1045" +
                                                       std::string(1, '\0') + "300  1  1  1\n"};
    for (const std::string& text : lines) {
        m_folder.write("cap.txt", text);
        const auto run = run_tool({"import", "IBM", "cap.txt"});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_NE(run.out.find("Error: GetDayData...\n"), std::string::npos) << run.out;
        // A failed import must not leave an empty or partial track behind.
        EXPECT_FALSE(m_folder.exists("IBM.QTS"));
    }
}

TEST_F(TrackWriters, NonFiniteDelimitedPricesFailTheImport) {
    // The value takes the place of the first price after the date, and the other fields are valid.
    // The last one, 1e10, is a finite number but is refused just the same.
    for (const char* value : {"nan", "inf", "-inf", "1e10"}) {
        m_folder.write("cap.csv", std::string("\"IBM\",\"05/12/94\",") + value + ",1,1,1,1,1\n");
        const auto run = run_tool({"import-csv", "IBM", "cap.csv"});
        EXPECT_EQ(run.exit_code, 1) << value;
        EXPECT_NE(run.out.find("Error: GetPDelimitedData...\n"), std::string::npos) << value;
        EXPECT_FALSE(m_folder.exists("IBM.QTS"));
    }
}

// A megabyte line is one damaged line, named once by its start.
TEST_F(TrackWriters, AMegabyteDamagedLineGivesOneBoundedBox) {
    // The line holds 1,048,576 escape characters and stands between two good records, so the total
    // of 2 shows that reading picks up again after it.
    m_folder.write("IBM.QTS", record_line("05/11/1994", "16:00") + std::string(1 << 20, '\x1b') +
                                  "\n" + record_line("05/12/1994", "16:00"));
    const auto run = run_tool({"merge", "IBM"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "QuotaraChart: Total 2 records for IBM.\n");
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos); // shown escaped, never raw
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // message is the first thing on standard error.
    EXPECT_EQ(run.err.rfind("InsertNode: Error: Wrong record format - \\x1B\\x1B", 0), 0u);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
    EXPECT_LT(run.err.size(), 2000u); // the start of the line, not the megabyte
}

TEST_F(TrackWriters, ADisplayThatCannotBeOpenedEndsWithOneLine) {
    // A display number no server serves.
    int number = 90;
    // If X90 exists the search moves on to 91, and so on, so a machine with running X servers does
    // not make the display open after all.
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)))
        ++number;
    // This starts the windowed program in place of quotara-track. The other two variables are
    // removed because either could lead Qt to a platform that does not need the X display under
    // test.
    const auto run = run_tool({}, {.program = QUOTARA_PROGRAM,
                                   .environment = {{"DISPLAY", ":" + std::to_string(number)},
                                                   {"QT_QPA_PLATFORM", std::nullopt},
                                                   {"WAYLAND_DISPLAY", std::nullopt}}});
    EXPECT_EQ(run.exit_code, 1);
    // Qt aborts by itself when it cannot start a platform, which would show here as a signal; the
    // program has to notice first and exit normally.
    EXPECT_EQ(run.signal, 0);
    EXPECT_TRUE(run.err.starts_with("No display: DISPLAY=:" + std::to_string(number) +
                                    " cannot be opened. To run without a screen"))
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
}

// An unset DISPLAY has its own wording, without a display name, so the whole message can be
// compared.
TEST_F(TrackWriters, NoDisplayAtAllEndsWithOneLineToo) {
    const auto run = run_tool({}, {.program = QUOTARA_PROGRAM,
                                   .environment = {{"DISPLAY", std::nullopt},
                                                   {"QT_QPA_PLATFORM", std::nullopt},
                                                   {"WAYLAND_DISPLAY", std::nullopt}}});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "No display: DISPLAY is not set. To run without a screen, use a virtual X "
                       "server: xvfb-run -s '-screen 0 1024x768x24' PROGRAM\n");
}

} // namespace
