// quotara-track print as a scheduled job runs it, without a display, on a private scheduler:
// the chart goes out as one PDF page on the default queue; without a default queue, or with a
// track that does not load, nothing is printed and the reason is on standard error.
#include "cups_private.h"
#include "page_reading.h"
#include "tool_process.h"
#include "working_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tool_test::run_tool;

// The name comes to 113 characters, 13 from the prefix and 100 from the run of T, so the tests
// that print also pass a long queue name through the tool and the scheduler.
const std::string queue = "Quotara_Tool_" + std::string(100, 'T');

class TrackPrint : public ::testing::Test {
  protected:
    // The track is copied under a relative name, so it lands in the current folder, which is where
    // the tool, started from there, looks for IBM.QTS. When the scheduler does not start, the copy
    // is left out.
    void SetUp() override {
        if (!cups_test::start_for_test(m_cups, queue))
            return;
        std::filesystem::copy_file(std::string(QUOTARA_TEST_DATA) + "/quotes/IBM.QTS", "IBM.QTS");
    }
    // As cron starts it: no display of any kind (and the scheduler, when one is given).
    static tool_test::ToolRun print(const std::vector<std::string>& args,
                                    const std::string& cups_server = {}) {
        // The command word goes in front of the caller's arguments, so print({"--full", "IBM"})
        // runs "print --full IBM". An empty list gives the bare command, which the usage cases
        // need.
        std::vector<std::string> all = {"print"};
        all.insert(all.end(), args.begin(), args.end());
        tool_test::ToolOptions options{.environment = {{"DISPLAY", std::nullopt},
                                                       {"WAYLAND_DISPLAY", std::nullopt},
                                                       {"QT_QPA_PLATFORM", std::nullopt}}};
        // Passed in the child's environment, the address redirects the tool alone; the fixture's
        // own calls to its scheduler are not affected.
        if (!cups_server.empty())
            options.environment.emplace_back("CUPS_SERVER", cups_server);
        return run_tool(all, options);
    }
    std::string pdf_text() const { return page_test::pdf_text(m_cups->output_of(queue)); }

    // Members are destroyed in reverse order, so the scheduler object goes before the folder does.
    // Keep m_folder first.
    testkit::WorkingFolder m_folder;
    std::unique_ptr<cups_test::PrivateCups> m_cups;
};

// The two cases cover the defaults and the options: a lower-case symbol with no period gives "IBM"
// and 21 days, while --period 5 must show up in the title of the full chart.
TEST_F(TrackPrint, ChartGoesOutAsOnePageOnTheDefaultQueue) {
    ASSERT_TRUE(m_cups->set_default(queue));
    struct {
        std::vector<std::string> args;
        std::string title;
    } cases[] = {
        {{"ibm"}, "IBM (21 day moving avg)"},
        {{"--full", "--period", "5", "IBM"}, "IBM (5 day moving avg)"},
    };
    // Both cases print on the same queue, so the expected count runs on: 1 after the first case, 2
    // after the second. A run that sent two jobs, or none, would break the equality.
    int jobs = 0;
    for (const auto& c : cases) {
        const auto run = print(c.args);
        ASSERT_EQ(run.exit_code, 0) << run.err;
        ++jobs;
        ASSERT_EQ(m_cups->job_count(queue), jobs); // taken by the spooler when the tool ends
        // The count above is taken before this wait, the PDF after it: a job may be queued while
        // its output is still being written.
        ASSERT_TRUE(m_cups->wait_until_idle(queue));
        const std::string info = page_test::pdf_info(m_cups->output_of(queue));
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
        EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
        const std::string text = pdf_text();
        for (const std::string& expected :
             {c.title, std::string("01/03/1994"), std::string("02/01/1994"),
              std::string("Charted by Quotara")})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    }
}

// The words of a text, sorted: the page and the export place them differently.
std::vector<std::string> words_of(const std::string& text) {
    std::istringstream in(text);
    // Extraction splits at any white space, so line breaks and column gaps in the PDF text make no
    // difference. Repeated words stay in the vector: "b a b" gives a, b, b, and a label missing
    // once from the page is still noticed.
    std::vector<std::string> words(std::istream_iterator<std::string>(in), {});
    std::sort(words.begin(), words.end());
    return words;
}

// The same arguments go to print and to chart, once for the closing chart and once for the full
// one, so the two PDFs can differ in layout but not in wording.
TEST_F(TrackPrint, ThePrintedChartHoldsTheTextsOfTheExportedOne) {
    ASSERT_TRUE(m_cups->set_default(queue));
    for (bool is_full : {false, true}) {
        std::vector<std::string> args = {"IBM"};
        if (is_full)
            args.insert(args.begin(), "--full");
        const auto printed = print(args);
        ASSERT_EQ(printed.exit_code, 0) << printed.err;
        ASSERT_TRUE(m_cups->wait_until_idle(queue));
        std::vector<std::string> chart = {"chart", "--out", "exported.pdf"};
        chart.insert(chart.end(), args.begin(), args.end());
        const auto exported = run_tool(chart);
        ASSERT_EQ(exported.exit_code, 0) << exported.err;

        std::vector<std::string> expected =
            words_of(page_test::pdf_text(m_folder.path() / "exported.pdf"));
        for (const char* banner_word : {"Charted", "by", "Quotara"})
            expected.push_back(banner_word); // the page's banner
        // The banner words were appended at the end, so the list has to be sorted again before it
        // can equal the sorted words of the page.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(words_of(pdf_text()), expected) << (is_full ? "full chart" : "closing chart");
    }
}

// The order of the cases matters. The first needs a scheduler on which no default has been set,
// and a default set by a later case stays. The last case sets the working queue, so there the
// missing MSFT track is the one reason left for the failure.
TEST_F(TrackPrint, NothingIsPrintedWhenThereIsNoDefaultQueueOrNoTrack) {
    ASSERT_TRUE(m_cups->add_raw_queue("Quotara_Raw"));
    struct {
        const char* what;
        const char* default_queue;
        std::string symbol;
    } cases[] = {
        {"no default destination", nullptr, "IBM"},
        {"a raw queue as the default", "Quotara_Raw", "IBM"},
        {"a track that is not there", queue.c_str(), "MSFT"},
    };
    for (const auto& c : cases) {
        if (c.default_queue) {
            ASSERT_TRUE(m_cups->set_default(c.default_queue));
        }
        const auto run = print({c.symbol});
        EXPECT_EQ(run.exit_code, 1) << c.what;
        EXPECT_FALSE(run.err.empty()) << c.what;
        EXPECT_EQ(m_cups->job_count(queue), 0) << c.what;
    }
    // Usage errors end with 2 instead of 1: no symbol, a period that is not offered, two symbols,
    // an unknown option. The working queue is still the default here, so the status cannot come
    // from a missing printer.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"--period", "7", "IBM"}, {"IBM", "MSFT"}, {"--wide", "IBM"}}) {
        const auto run = print(args);
        EXPECT_EQ(run.exit_code, 2) << ::testing::PrintToString(args);
        EXPECT_NE(run.err.find("Try 'quotara-track --help'."), std::string::npos);
    }
}

// A scheduler that takes the connection and never answers may have a default queue: it is
// named for what it is.
TEST_F(TrackPrint, ASchedulerThatDoesNotAnswerIsNamed) {
    // The socket lies in the test's folder. The fixture's scheduler keeps running, but the tool is
    // pointed at this one.
    const std::string silent_path = (m_folder.path() / "silent.sock").string();
    cups_test::SilentServer silent(silent_path);
    ASSERT_TRUE(silent.is_listening());
    const auto run = print({"IBM"}, silent_path);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("The chart was not printed.\nThe print spooler does not answer."),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("There is no default printer queue"), std::string::npos) << run.err;
}

// The fixture's queue exists but set_default is not called, so having a queue is not enough: the
// tool does not pick one by itself.
TEST_F(TrackPrint, NoDefaultQueueGivesTheProgramsMessage) {
    const auto run = print({"IBM"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("The chart was not printed."), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("There is no default printer queue with a printer driver."),
              std::string::npos)
        << run.err;
}

} // namespace
