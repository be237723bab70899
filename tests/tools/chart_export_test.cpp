// quotara-track chart: the window's picture of a track in a PNG, SVG or PDF file: the page
// size, a picture that fills it, real text that says what the chart's labels say, the chart
// font of the folder's profile (a damaged entry counting as absent), and refusals that write
// nothing.
#include "file_bytes.h"
#include "page_reading.h"
#include "pmgpi.h"
#include "profiles.h"
#include "svg_reading.h"
#include "tool_process.h"
#include "working_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using page_test::Picture;
using page_test::read_png;
using svg_test::svg_texts;
using tool_test::run_tool;

std::string fixture(const std::string& name) {
    return std::string(QUOTARA_TEST_DATA) + "/quotes/" + name;
}

// Repeats collapse in the set, so comparing it with a set of one name checks that no label uses
// another family.
std::set<std::string> svg_families(const std::string& svg) {
    const std::vector<std::string> families = svg_test::svg_text_attributes(svg, "font-family");
    return {families.begin(), families.end()};
}

// The words pdftotext finds on the page, one a line, blank lines left out.
std::multiset<std::string> pdf_lines(const std::filesystem::path& pdf) {
    // A multiset, since the order in which pdftotext gives the labels is not compared, but how
    // often each one appears is.
    std::multiset<std::string> lines;
    std::istringstream in(page_test::pdf_text(pdf));
    for (std::string line; std::getline(in, line);) {
        // pdftotext ends a page with a form feed. A line of blanks and form feeds becomes empty
        // here, finds no first character below and is dropped.
        while (!line.empty() && (line.back() == ' ' || line.back() == '\f'))
            line.pop_back();
        const auto first = line.find_first_not_of(' ');
        if (first != std::string::npos)
            lines.insert(line.substr(first));
    }
    return lines;
}

// Cuts the blanks as pdf_lines does, so that the two can be compared: "$57.50 " becomes "$57.50".
// Each text must hold something other than blanks, because substr throws when no such character is
// found.
std::multiset<std::string> trimmed(const std::vector<std::string>& texts) {
    std::multiset<std::string> result;
    for (std::string t : texts) {
        while (!t.empty() && t.back() == ' ')
            t.pop_back();
        result.insert(t.substr(t.find_first_not_of(' ')));
    }
    return result;
}

// The labels of IBM.QTS (30 days, closes 50 to 57.50, highs to 57.875 and lows from 49.50,
// volumes to 1,029,000): three prices, four volume quarters, two dates and the title.
struct ChartCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> labels; // in drawing order, as drawn
};

// The first four are the quarters of the largest volume: 1,029,000 / 4 = 257,250, then twice,
// three and four times that. No option in chart_cases changes them or the dates. Must stay defined
// above chart_cases, whose initialisation reads it.
const std::vector<std::string> volume_and_dates = {"257250",  "514500",     "771750",
                                                   "1029000", "01/03/1994", "02/01/1994"};

// Joins the parts in drawing order, which the SVG comparison depends on: prices, volumes, dates,
// title.
std::vector<std::string> labels(std::vector<std::string> prices, const std::string& title) {
    prices.insert(prices.end(), volume_and_dates.begin(), volume_and_dates.end());
    prices.push_back(title);
    return prices;
}

// The prices come as top, bottom and middle: (57.50 + 50.00) / 2 = 53.75 for the closes, and
// (58.00 + 49.50) / 2 = 53.75 for the full chart. The plain chart must stay first, as the font
// test takes its labels from chart_cases[0].
const ChartCase chart_cases[] = {
    {"closing", {}, labels({"$57.50 ", "$50.00 ", "$53.75 "}, "IBM (21 day moving avg)")},
    {"full", {"--full"}, labels({"$58.00 ", "$49.50 ", "$53.75 "}, "IBM (21 day moving avg)")},
    {"period 5",
     {"--period", "5"},
     labels({"$57.50 ", "$50.00 ", "$53.75 "}, "IBM (5 day moving avg)")},
};

// Gives each test a folder of its own that holds IBM.QTS and no profile. That folder is also the
// current one, so the tool and the relative names in the tests reach the same files.
class ChartExport : public ::testing::Test {
  protected:
    ChartExport() { m_folder.write("IBM.QTS", read_fixture("IBM.QTS")); }
    static std::string read_fixture(const std::string& name) {
        return testkit::read_file(fixture(name));
    }
    // Puts the command in front of the options and the output and symbol behind them: {"--full"}
    // with "chart.svg" becomes chart --full --out chart.svg ibm. The lower-case symbol still has
    // to find IBM.QTS.
    tool_test::ToolRun chart(std::vector<std::string> args, const std::string& out) {
        args.insert(args.begin(), "chart");
        args.insert(args.end(), {"--out", out, "ibm"});
        return run_tool(args);
    }
    // Writes the chart font entries into the folder's profile.
    void write_font_profile(const void* font, ULONG cb_font, const void* box, ULONG cb_box) {
        const HINI hini = PrfOpenProfile(0, "quotara.ini");
        // ASSERT returns from the function it stands in, so a failure here ends this helper before
        // the handle is used.
        ASSERT_NE(hini, 0u);
        EXPECT_TRUE(PrfWriteProfileData(hini, "*P Last S*", "LastVSizef", box, cb_box));
        // The lengths come from the caller, not from the type, so a test can store a record that
        // is too short or too long. Writing again replaces the entry of the earlier call.
        EXPECT_TRUE(PrfWriteProfileData(hini, "*P Last S*", "LastFont", font, cb_font));
        PrfCloseProfile(hini);
    }
    testkit::WorkingFolder m_folder;
};

TEST_F(ChartExport, PngHasThePageSizeAndAPictureThatFillsIt) {
    struct SizeCase {
        std::vector<std::string> args;
        int width, height;
    };
    // With no --size the page is 1024 by 768. The second page is taller than wide, so the two
    // differ in which direction is likely to be the tight one.
    const SizeCase sizes[] = {{{}, 1024, 768}, {{"--size", "400x600", "--full"}, 400, 600}};
    for (const SizeCase& size : sizes) {
        SCOPED_TRACE(size.width);
        const auto run = chart(size.args, "chart.png");
        ASSERT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
        const Picture png = read_png(m_folder.path() / "chart.png");
        ASSERT_EQ(png.width, size.width);
        ASSERT_EQ(png.height, size.height);
        // The box starts inside out, so the first pixel that is not white sets all four edges. A
        // blank page leaves it so, and then both fill checks fail.
        int left = png.width, right = -1, top = png.height, bottom = -1;
        long black = 0, red = 0;
        for (int row = 0; row < png.height; ++row)
            for (int x = 0; x < png.width; ++x) {
                const unsigned int p = png.pixel(x, row);
                if (p == 0xFFFFFFu)
                    continue;
                // Only pure black and pure red are counted; a blended pixel at the edge of a line
                // widens the box but adds to neither count.
                black += p == 0x000000u;
                red += p == 0xFF0000u;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
        EXPECT_GT(black, 2000) << "lines and labels";
        EXPECT_GT(red, 20) << "the moving average";
        // The measured box, widened by 5 units, fills the page in its tighter direction and
        // is centred in the other.
        const bool fills_width = left <= 3 && right >= png.width - 4;
        const bool fills_height = top <= 3 && bottom >= png.height - 4;
        EXPECT_TRUE(fills_width || fills_height)
            << left << " " << right << " " << top << " " << bottom;
        // The two margins in the looser direction may differ by 3 pixels: with top at 100 on a
        // page 768 high, bottom must lie from 664 to 670.
        if (fills_width)
            EXPECT_NEAR(top, png.height - 1 - bottom, 3);
        else
            EXPECT_NEAR(left, png.width - 1 - right, 3);
    }
}

TEST_F(ChartExport, SvgAndPdfTextIsTheChartsLabels) {
    for (const ChartCase& c : chart_cases) {
        SCOPED_TRACE(c.name);
        const auto svg_run = chart(c.args, "chart.svg");
        ASSERT_EQ(svg_run.exit_code, 0) << svg_run.err;
        EXPECT_EQ(svg_run.err, "");
        // The SVG is held to the exact texts in their order, trailing blanks included; the PDF
        // below only to the trimmed texts in any order.
        EXPECT_EQ(svg_texts(m_folder.read("chart.svg")), c.labels);

        // The ending in capitals checks that the format is recognised whatever the case of the
        // name.
        const auto pdf_run = chart(c.args, "chart.PDF");
        ASSERT_EQ(pdf_run.exit_code, 0) << pdf_run.err;
        EXPECT_EQ(pdf_lines(m_folder.path() / "chart.PDF"), trimmed(c.labels));
    }
}

// The font size of the first label of an SVG.
std::string first_font_size(const std::string& svg) {
    // Without any font-size attribute the result is empty, which the font test rules out before it
    // compares sizes.
    const std::vector<std::string> sizes = svg_test::svg_text_attributes(svg, "font-size");
    return sizes.empty() ? std::string() : sizes.front();
}

TEST_F(ChartExport, LabelsAreInTheProfilesChartFontUnlessItsEntryIsDamaged) {
    // Drawn before any profile exists, so this size is the one that each damaged box must fall
    // back to.
    ASSERT_EQ(chart({}, "default.svg").exit_code, 0);
    const std::string default_size = first_font_size(m_folder.read("default.svg"));
    ASSERT_NE(default_size, "");

    FATTRS font{};
    font.usRecordLength = sizeof font;
    std::strcpy(font.szFacename, "DejaVu Serif");
    font.fsFontUse = FATTR_FONTUSE_OUTLINE;
    // The fields are fixed point with 16 fraction bits: 1048512 / 65536 is a little under 16
    // pixels.
    const SIZEF box{1048512, 1048512}; // 12 points at 96 dpi
    write_font_profile(&font, sizeof font, &box, sizeof box);
    auto run = chart({}, "chart.svg");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::string svg = m_folder.read("chart.svg");
    EXPECT_EQ(svg_families(svg), std::set<std::string>{"DejaVu Serif"});
    // The stored size has to differ from the default one, or the checks of damaged boxes below
    // could not tell a fallback from an accepted box.
    EXPECT_NE(first_font_size(svg), default_size);

    FATTRS unended = font;
    // Fills the whole name field, so that no null byte ends the name inside the record.
    std::memset(unended.szFacename, 'A', sizeof unended.szFacename);
    const std::string long_record(sizeof font + 4, '\0');
    struct Damage {
        const char* name;
        const void* font;
        ULONG cb_font;
    };
    // The short record holds the good font's own bytes and differs from it in its length alone.
    // The box stays good in each case, so a change in the face comes from the font entry.
    const Damage damaged_fonts[] = {
        {"face without its end", &unended, sizeof unended},
        {"short font record", &font, sizeof font - 1},
        {"long font record", long_record.data(), static_cast<ULONG>(long_record.size())},
    };
    for (const Damage& d : damaged_fonts) {
        SCOPED_TRACE(d.name);
        write_font_profile(d.font, d.cb_font, &box, sizeof box);
        run = chart({}, "chart.svg");
        ASSERT_EQ(run.exit_code, 0) << run.err;
        svg = m_folder.read("chart.svg");
        // The test does not fix which face replaces the damaged one, only that it is not the
        // stored one and that the labels are complete.
        EXPECT_EQ(svg_families(svg).count("DejaVu Serif"), 0u);
        EXPECT_EQ(svg_texts(svg), chart_cases[0].labels);
    }

    // A damaged box leaves the face; its labels get the default box, never no size at all.
    const SIZEF zero{0, 0};
    // Only the width is negative, so one bad side must be enough to refuse the box.
    const SIZEF negative{-1048512, 1048512};
    // 2000 pixels each way in the same fixed point; 2000 << 16 is 131,072,000 and still fits in 32
    // bits.
    const SIZEF huge{2000 << 16, 2000 << 16};
    for (const SIZEF& bad : {zero, negative, huge}) {
        SCOPED_TRACE(bad.cx);
        write_font_profile(&font, sizeof font, &bad, sizeof bad);
        ASSERT_EQ(chart({}, "chart.svg").exit_code, 0);
        svg = m_folder.read("chart.svg");
        EXPECT_EQ(svg_families(svg), std::set<std::string>{"DejaVu Serif"});
        EXPECT_EQ(first_font_size(svg), default_size);
        EXPECT_EQ(svg_texts(svg), chart_cases[0].labels);
    }
    // A good box stored one byte short: if it were accepted, the size would differ from the
    // default, as the check of the intact entry showed.
    write_font_profile(&font, sizeof font, &box, sizeof box - 1);
    ASSERT_EQ(chart({}, "chart.svg").exit_code, 0);
    EXPECT_EQ(first_font_size(m_folder.read("chart.svg")), default_size) << "a short box";
}

TEST_F(ChartExport, RefusalsWriteNothing) {
    // err is the text that standard error must begin with, not always the whole of it.
    struct Refusal {
        const char* name;
        std::vector<std::string> args;
        int exit_code;
        const char* err;
    };
    // The command lines that are wrong in themselves exit with 2. Those that fail on a track, a
    // file name or the number of days exit with 1.
    const Refusal refusals[] = {
        {"missing track",
         {"chart", "--out", "chart.png", "msft"},
         1,
         "Open file error: ReadPData: Can't find MSFT.QTS to open!\n"},
        {"size without a height",
         {"chart", "--size", "640", "--out", "chart.png", "ibm"},
         2,
         "quotara-track: --size takes WIDTHxHEIGHT"},
        {"size of zero",
         {"chart", "--size", "0x480", "--out", "chart.png", "ibm"},
         2,
         "quotara-track: --size takes WIDTHxHEIGHT"},
        {"size too large",
         {"chart", "--size", "640x16385", "--out", "chart.png", "ibm"},
         2,
         "quotara-track: --size takes WIDTHxHEIGHT"},
        {"size with a sign",
         {"chart", "--size", "+640x480", "--out", "chart.png", "ibm"},
         2,
         "quotara-track: --size takes WIDTHxHEIGHT"},
        {"no out", {"chart", "ibm"}, 2, "quotara-track: chart needs --out FILE"},
        {"bad period",
         {"chart", "--period", "7", "--out", "chart.png", "ibm"},
         2,
         "quotara-track: --period takes"},
        {"two symbols",
         {"chart", "--out", "chart.png", "ibm", "msft"},
         2,
         "quotara-track: chart needs exactly one symbol"},
        {"unknown format",
         {"chart", "--out", "chart.gif", "ibm"},
         1,
         "quotara-track: cannot write chart.gif: A picture file name ends with .png, .svg or "
         ".pdf.\n"},
        {"unwritable out",
         {"chart", "--out", "no-such-folder/chart.png", "ibm"},
         1,
         "quotara-track: cannot write no-such-folder/chart.png: Cannot write "
         "no-such-folder/chart.png"},
        {"too few days for the average",
         {"chart", "--period", "30", "--out", "chart.png", "ibm"},
         1,
         "X Day Average: You need moving_avg + 5 more days data"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        const auto run = run_tool(r.args);
        EXPECT_EQ(run.exit_code, r.exit_code);
        // rfind from position 0 can match only at the very start, so this tests for a prefix.
        EXPECT_EQ(run.err.rfind(r.err, 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
        // The cases share one folder and none may make a picture, so one found here was written by
        // this case.
        EXPECT_FALSE(m_folder.exists("chart.png"));
        EXPECT_FALSE(m_folder.exists("chart.gif"));
    }
    EXPECT_FALSE(m_folder.exists("quotara.ini")) << "reading the font creates no profile";
}

// What --out names is written only when it is, or leads by links to, a regular file or a name
// not made yet; a link to anything else is refused and left alone, and a full disk says so.
TEST_F(ChartExport, TheOutFileIsWrittenOnlyThroughLinksToFilesAndAFullDiskSaysSo) {
    // picture.png does not exist yet: the tool has to create it through the link and leave the
    // link in place.
    std::filesystem::create_symlink("picture.png", m_folder.path() / "chart.png");
    auto run = run_tool({"chart", "--out", "chart.png", "ibm"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // symlink_status looks at the link itself, where status would follow it to the picture.
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status("chart.png")));
    // A PNG file begins with one byte that is not text and then the letters PNG, hence the offset
    // of 1.
    EXPECT_EQ(m_folder.read("picture.png").substr(1, 3), "PNG");

    // Nobody reads this pipe, so a plain open for writing would wait for a reader and hang the
    // test; the tool must refuse before that.
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    std::filesystem::create_symlink("pipe", m_folder.path() / "piped.png");
    run = run_tool({"chart", "--out", "piped.png", "ibm"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "quotara-track: cannot write piped.png: Cannot write piped.png: it is a "
                       "link to pipe, which is a pipe; it is left alone.\n");
    EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status("pipe")));
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status("piped.png")));

    m_folder.write("full.png", "the old picture");
    tool_test::ToolOptions full_disk;
    // Less than the picture needs, so the write fails on the way. SIGXFSZ stays ignored by
    // default, which lets the tool report the failure itself.
    full_disk.file_size_limit = 1000;
    run = run_tool({"chart", "--out", "full.png", "ibm"}, full_disk);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err,
              "quotara-track: cannot write full.png: Cannot write full.png: the disk is full.\n");
    // Holds only if the new picture does not go straight into the old file.
    EXPECT_EQ(m_folder.read("full.png"), "the old picture");
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".full.png"), std::string::npos)
            << "a new file was left behind";
}

} // namespace
