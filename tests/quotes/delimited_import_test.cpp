// Import of comma-delimited captures: the record formed, the line passed over after each quote
// line, the century of two-digit years, and a line without a volume.
#include "delimited_import.h"
#include "quote_test_support.h"

#include <algorithm>
#include <string>

namespace {

using quote_test::QuoteTest;

// Each test writes a small capture to cap.csv, has GetPQDelimited pick out the IBM quotes, and
// compares the resulting IBM.QTS as a whole string. Records are stored as the lines are read, so a
// line that stops the import makes the call return 0 but leaves the earlier records in the file.
// Because the line after a quote is passed over, captures with several quotes need a filler line
// between those that are to be read. The two constants and the two builders below give matching
// input and output.
const std::string kIbm94 = "\"IBM\",\"05/12/94\",52.375,-0.25,52.5,52.625,52.125,1234500\n";
const std::string kRecord94 =
    "05/12/1994,00:00,52.375000,-0.250000,52.500000,52.625000,52.125000,1234500\n";

// Only the symbol, date and last price vary. The remaining fields are fixed at 1 to 5, and
// record() spells out the same values, so the two must be changed together.
std::string quote_line(const std::string& symbol, const std::string& date, int last) {
    return "\"" + symbol + "\",\"" + date + "\"," + std::to_string(last) + ",1,2,3,4,5\n";
}

// The stored form of a quote_line() with the same last price: time 00:00, prices with six
// decimals, the volume as a whole number. The date must be given with its four-digit year, as the
// import writes it.
std::string record(const std::string& date, int last) {
    return date + ",00:00," + std::to_string(last) + ".000000,1.000000,2.000000,3.000000," +
           "4.000000,5\n";
}

TEST_F(QuoteTest, DelimitedExampleLineGivesTheRecord) {
    m_folder.write("cap.csv", kIbm94);
    EXPECT_EQ(GetPQDelimited(HWND_DESKTOP, "cap.csv", "IBM"), 1);
    EXPECT_EQ(m_folder.read("IBM.QTS"), kRecord94);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores. The taken lines are listed in file order, because the expected text is built in
// that order.
struct FollowCase {
    const char* name;
    std::vector<int> quote_lines; // 1-based lines holding an IBM quote, the rest are other text
    int line_count;
    std::vector<int> taken;
};

class DelimitedFollowingLine : public QuoteTest,
                               public ::testing::WithParamInterface<FollowCase> {};

TEST_P(DelimitedFollowingLine, IsPassedOver) {
    std::string content, expected;
    for (int line = 1; line <= GetParam().line_count; ++line) {
        const auto& q = GetParam().quote_lines;
        content += std::find(q.begin(), q.end(), line) != q.end()
                       ? quote_line("IBM", "05/" + std::to_string(10 + line) + "/94", line)
                       : "\"DEC\",\"05/01/94\",1,1,1,1,1,1\n";
    }
    for (int line : GetParam().taken)
        expected += record("05/" + std::to_string(10 + line) + "/1994", line);
    m_folder.write("cap.csv", content);
    EXPECT_EQ(GetPQDelimited(HWND_DESKTOP, "cap.csv", "IBM"), 1);
    EXPECT_EQ(m_folder.read("IBM.QTS"), expected);
}

INSTANTIATE_TEST_SUITE_P(Quotes, DelimitedFollowingLine,
                         ::testing::Values(FollowCase{"lines_3_and_4", {3, 4}, 6, {3}},
                                           FollowCase{"lines_3_and_5", {3, 5}, 6, {3, 5}},
                                           FollowCase{"lines_1_2_3", {1, 2, 3}, 3, {1, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct YearCase {
    const char* two_digits;
    const char* year;
};

class DelimitedCentury : public QuoteTest, public ::testing::WithParamInterface<YearCase> {};

TEST_P(DelimitedCentury, FollowsTheFiftyYearWindow) {
    m_folder.write("cap.csv", quote_line("IBM", std::string("05/12/") + GetParam().two_digits, 7));
    EXPECT_EQ(GetPQDelimited(HWND_DESKTOP, "cap.csv", "IBM"), 1);
    EXPECT_EQ(m_folder.read("IBM.QTS"), record(std::string("05/12/") + GetParam().year, 7));
}

// 49 and 50 are the two sides of the window: 00 to 49 become 2000 to 2049, and 50 to 99 become
// 1950 to 1999.
INSTANTIATE_TEST_SUITE_P(Quotes, DelimitedCentury,
                         ::testing::Values(YearCase{"94", "1994"}, YearCase{"50", "1950"},
                                           YearCase{"99", "1999"}, YearCase{"00", "2000"},
                                           YearCase{"05", "2005"}, YearCase{"49", "2049"}),
                         [](const auto& info) {
                             return std::string("Year") + info.param.two_digits;
                         });

TEST_F(QuoteTest, DelimitedIbmxIsTakenForIbm) {
    m_folder.write("cap.csv", quote_line("IBMX", "05/12/94", 9));
    EXPECT_EQ(GetPQDelimited(HWND_DESKTOP, "cap.csv", "IBM"), 1);
    EXPECT_EQ(m_folder.read("IBM.QTS"), record("05/12/1994", 9));
}

TEST_F(QuoteTest, DelimitedLineWithoutVolumeStopsTheFile) {
    // The filler line is needed: directly after the first quote, the line without a volume would
    // be passed over unread and nothing would fail.
    m_folder.write("cap.csv", kIbm94 + "skipped\n" +
                                  "\"IBM\",\"05/13/94\",52.375,-0.25,52.5,52.625,52.125\n" +
                                  quote_line("IBM", "05/14/94", 3));
    testing::internal::CaptureStdout();
    EXPECT_EQ(GetPQDelimited(HWND_DESKTOP, "cap.csv", "IBM"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: GetPDelimitedData...\n");
    // The failure does not undo what was stored: the record of 05/12 stays, and neither later date
    // is added.
    EXPECT_EQ(m_folder.read("IBM.QTS"), kRecord94);
}

TEST_F(QuoteTest, DelimitedRepeatedCommasCountAsOne) {
    // The empty fields are dropped instead of shifting the values after them, so this line gives
    // the same record as the plain one.
    m_folder.write("cap.csv", "\"IBM\",,\"05/12/94\",52.375,-0.25,,52.5,52.625,52.125,1234500\n");
    EXPECT_EQ(GetPQDelimited(HWND_DESKTOP, "cap.csv", "IBM"), 1);
    EXPECT_EQ(m_folder.read("IBM.QTS"), kRecord94);
}

// The line is a std::string because one case holds a zero byte, at which a plain C string would
// end.
struct RefusedCase {
    const char* name;
    std::string line;
};

class DelimitedRefused : public QuoteTest, public ::testing::WithParamInterface<RefusedCase> {};

// What a text capture cannot hold is refused here too, before it reaches the track file.
TEST_P(DelimitedRefused, StopsTheFileWithTheDiagnostic) {
    // A good quote first, so that the test also sees what was stored before the refusal; the
    // filler keeps the refused line from being the one passed over.
    m_folder.write("cap.csv", kIbm94 + "skipped\n" + GetParam().line);
    testing::internal::CaptureStdout();
    EXPECT_EQ(GetPQDelimited(HWND_DESKTOP, "cap.csv", "IBM"), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    // Searched for, not compared whole, so other output around the diagnostic is allowed.
    EXPECT_NE(out.find("Error: GetPDelimitedData...\n"), std::string::npos) << out;
    EXPECT_EQ(m_folder.read("IBM.QTS"), kRecord94);
}

// The volumes lie one step outside the signed 32-bit range, 2147483647 to -2147483648. The price
// 1e10 is a finite number and is still refused, so a check for nan and inf alone would not be
// enough.
INSTANTIATE_TEST_SUITE_P(
    Quotes, DelimitedRefused,
    ::testing::Values(
        RefusedCase{"nan", "\"IBM\",\"05/13/94\",nan,-0.25,52.5,52.625,52.125,1\n"},
        RefusedCase{"inf", "\"IBM\",\"05/13/94\",52,-inf,52.5,52.625,52.125,1\n"},
        RefusedCase{"price_1e10", "\"IBM\",\"05/13/94\",52,-0.25,1e10,52.625,52.125,1\n"},
        RefusedCase{"volume_over_32_bits", "\"IBM\",\"05/13/94\",52,0,52,52,52,2147483648\n"},
        RefusedCase{"volume_under_32_bits", "\"IBM\",\"05/13/94\",52,0,52,52,52,-2147483649\n"},
        RefusedCase{"zero_byte",
                    "\"IBM\",\"05/13/94\",52,0" + std::string(1, '\0') + ",52,52,52,1,1\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the refused 2147483648: the largest signed 32-bit value still goes through,
// digit for digit.
TEST_F(QuoteTest, DelimitedVolumeAtThe32BitLimitIsTaken) {
    m_folder.write("cap.csv", "\"IBM\",\"05/13/94\",52,0,52,52,52,2147483647\n");
    EXPECT_EQ(GetPQDelimited(HWND_DESKTOP, "cap.csv", "IBM"), 1);
    EXPECT_EQ(m_folder.read("IBM.QTS"),
              "05/13/1994,00:00,52.000000,0.000000,52.000000,52.000000,52.000000,2147483647\n");
}

TEST_F(QuoteTest, DelimitedFixtureImports) {
    // The temporary string behind c_str() lives until the end of the full expression, so the
    // pointer is valid during the call.
    EXPECT_EQ(GetPQDelimited(HWND_DESKTOP, quote_test::fixture_path("capture.csv").c_str(), "IBM"),
              1);
    EXPECT_EQ(m_folder.read("IBM.QTS"),
              "05/11/1994,00:00,52.000000,-0.375000,52.250000,52.500000,51.875000,1045300\n" +
                  kRecord94);
}

} // namespace
