// Import of text captures: the price notation, the change/bid column bound, sections and
// duplicates, "Close Price", and the last line without a line end.
#include "quote_test_support.h"
#include "text_import.h"

#include <algorithm>
#include <cstring>

namespace {

using quote_test::QuoteTest;

const std::string kHeader = "PRODIGY (R)  Quote Track   05/12/1994   16:05 ET\n";

std::string capture(const std::string& body) {
    return "Quote list\n" + kHeader + body;
}

// One quote line and the whole track file it must give: date and time from the header, then last,
// change/bid, open/asked, high, low and volume.
struct PriceCase {
    const char* name;
    const char* line; // the quote line of IBM
    const char* record;
};

// Columns: the symbol at 0, the change/bid beginning at column 20 unless the case moves it.
const PriceCase kPriceCases[] = {
    {"fractions_and_sign", "IBM       52 3/8    -1 1/4   52 1/2   52 5/8   52 1/8    1234500\n",
     "05/12/1994,16:05,52.375000,-1.250000,52.500000,52.625000,52.125000,1234500\n"},
    {"plus_fraction_alone", "IBM       52 3/8    +1/8  52  52  52  1000\n",
     "05/12/1994,16:05,52.375000,0.125000,52.000000,52.000000,52.000000,1000\n"},
    {"unsigned_whole_then_star", "IBM       52 *      2  3/8  1/2  1/4  77\n",
     "05/12/1994,16:05,52.000000,2.000000,0.375000,0.500000,0.250000,77\n"},
    {"change_starts_at_column_29", "IBM       52                 -1/4  52  52  52  5\n",
     "05/12/1994,16:05,52.000000,-0.250000,52.000000,52.000000,52.000000,5\n"},
    {"volume_stops_at_other_text", "IBM  7  -1/4  7  7  7  12x34\n",
     "05/12/1994,16:05,7.000000,-0.250000,7.000000,7.000000,7.000000,12\n"},
};

class PriceNotation : public QuoteTest, public ::testing::WithParamInterface<PriceCase> {};

// A fraction joins the whole number one space before it: "52 3/8" is 52 + 0.375 = 52.375000, and
// the sign covers both parts, so "-1 1/4" is -1.250000. Two spaces part two prices: "2  3/8" is a
// change of 2 and then an open of 0.375. The volume is copied as digits up to the first other
// character, so "12x34" gives 12.
TEST_P(PriceNotation, GivesTheRecord) {
    m_folder.write("cap.txt", capture(GetParam().line));
    EXPECT_EQ(GetQuotes(HWND_DESKTOP, "cap.txt", "IBM"), 1);
    EXPECT_EQ(m_folder.read("IBM.QTS"), GetParam().record);
    EXPECT_TRUE(box_texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Quotes, PriceNotation, ::testing::ValuesIn(kPriceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One quote line that cannot be read, with the message naming the column where reading stopped.
// The closing "Error: GetDayData..." line is common to the cases, so the test adds it.
struct BadLineCase {
    const char* name;
    const char* line;
    const char* diagnostic;
};

// The first case is the partner of the accepted column 29: one more space and the change is no
// longer found. The length cases go one digit over the limit, 8 digits in a whole part and 3 in a
// numerator or denominator. In bad_low the single space makes "1 2" one price whose fraction has
// no slash, so Low is named and not the volume.
const BadLineCase kBadLines[] = {
    {"change_starts_at_column_30", "IBM       52                  -1/4  52  52  52  5\n",
     "No ChangeBid.\n"},
    {"whole_part_over_7", "IBM   12345678  -1/4  52  52  52  5\n", "Error: ReadNumber...Last.\n"},
    {"numerator_over_2", "IBM   52 123/8  -1/4  52  52  52  5\n", "Error: ReadNumber...Last.\n"},
    {"fraction_without_slash", "IBM   52 38  -1/4  52  52  52  5\n", "Error: ReadNumber...Last.\n"},
    {"zero_denominator", "IBM   52  -1/0  52  52  52  5\n", "Error: ReadNumber...Change/Bid.\n"},
    {"bad_open", "IBM   52  -1/4  5/  52  52  5\n", "Error: ReadNumber...Open/Asked.\n"},
    {"bad_high", "IBM   52  -1/4  52  1/234  52  5\n", "Error: ReadNumber...High.\n"},
    {"bad_low", "IBM   52  -1/4  52  52  1 2  5\n", "Error: ReadNumber...Low.\n"},
    {"symbol_alone", "IBM\n", "Error: ReadNumber...Last.\n"},
    {"line_ends_before_low", "IBM   52  -1/4  52  52\n", "Error: ReadNumber...Low.\n"},
};

class BadQuoteLine : public QuoteTest, public ::testing::WithParamInterface<BadLineCase> {};

TEST_P(BadQuoteLine, StopsTheFileWithTheColumnDiagnostic) {
    // A good section first: its record stays when a later one fails.
    m_folder.write("cap.txt",
                   capture("IBM  10  -1/4  10  10  10  9\n") + kHeader + GetParam().line);
    // Standard output is compared whole, so the test also fails if reading goes on after the first
    // bad column and reports a second one.
    testing::internal::CaptureStdout();
    EXPECT_EQ(GetQuotes(HWND_DESKTOP, "cap.txt", "IBM"), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, std::string(GetParam().diagnostic) + "Error: GetDayData...\n");
    EXPECT_EQ(m_folder.read("IBM.QTS"),
              "05/12/1994,16:05,10.000000,-0.250000,10.000000,10.000000,10.000000,9\n");
}

INSTANTIATE_TEST_SUITE_P(Quotes, BadQuoteLine, ::testing::ValuesIn(kBadLines),
                         [](const auto& info) { return std::string(info.param.name); });

// The price ends at index 7, the "8", so the cursor must stand at 8. The next read starts there,
// and the space it finds is what parts the two prices.
TEST(ReadNumber, LeavesTheCursorOnTheSpaceAfterThePrice) {
    const char* line = "  52 3/8 -1";
    const char* cursor = line;
    char whole[CB_WHOLE] = "", num[CB_FRACTION] = "", den[CB_FRACTION] = "";
    ASSERT_EQ(ReadNumber(&cursor, whole, num, den), 1);
    EXPECT_STREQ(whole, "52");
    EXPECT_STREQ(num, "3");
    EXPECT_STREQ(den, "8");
    EXPECT_EQ(cursor - line, 8);
}

// Month and hour are the two characters before the slash or colon, so a one-digit value keeps its
// space: "5/12/1994" gives " 5" and " 9:05" gives " 9". With "/1" there is nothing before the
// slash and one character after it, so month and year come out empty and the day is "1".
TEST(GetDateTime, CopiesTheFieldsAroundTheFirstSlashAndColon) {
    char m[CB_MONTH], d[CB_DAY], y[CB_YEAR], h[CB_HOUR], mi[CB_MINUTE];
    GetDateTime("PRODIGY (R) x 5/12/1994  9:05", m, d, y, h, mi);
    EXPECT_STREQ(m, " 5");
    EXPECT_STREQ(d, "12");
    EXPECT_STREQ(y, "1994");
    EXPECT_STREQ(h, " 9");
    EXPECT_STREQ(mi, "05");
    // At the very start and end of a line nothing outside the line is copied.
    GetDateTime("/1", m, d, y, h, mi);
    EXPECT_STREQ(m, "");
    EXPECT_STREQ(d, "1");
    EXPECT_STREQ(y, "");
}

// A quote line counts only below a header, which gives it its date and time. Finding none is no
// error: the answer is still 1.
TEST_F(QuoteTest, CaptureWithoutHeaderAppendsNothing) {
    m_folder.write("cap.txt", "IBM  52  -1/4  52  52  52  5\nno header here\n");
    EXPECT_EQ(GetQuotes(HWND_DESKTOP, "cap.txt", "IBM"), 1);
    EXPECT_EQ(m_folder.read("IBM.QTS"), "");
}

// The file's lines are 1 title, 2 header, 3 the recorded quote, 4 and 6 duplicates, 7 the second
// header and 8 its quote. A new header lets the symbol be recorded again. Records keep the order
// of the capture, so 16:05 stays ahead of 10:30; nothing is sorted here.
TEST_F(QuoteTest, EachSectionGivesOneRecordAndLaterLinesAreDuplicates) {
    m_folder.write("cap.txt", capture("IBM  52  -1/4  52  52  52  5\n"
                                      "IBM  53  -1/4  53  53  53  6\n"
                                      "other line\n"
                                      "IBMX 54  -1/4  54  54  54  7\n") +
                                  "PRODIGY (R)  Quote Track   05/12/1994   10:30 ET\n"
                                  "IBM  55  +1/2  55  55  55  8\n");
    EXPECT_EQ(GetQuotes(HWND_DESKTOP, "cap.txt", "IBM"), 1);
    EXPECT_EQ(m_folder.read("IBM.QTS"),
              "05/12/1994,16:05,52.000000,-0.250000,52.000000,52.000000,52.000000,5\n"
              "05/12/1994,10:30,55.000000,0.500000,55.000000,55.000000,55.000000,8\n");
    const auto seen = boxes();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, "Duplicate Quote at File: cap.txt, Line: 4");
    // IBMX is taken for IBM, since only the symbol's own length is compared.
    EXPECT_EQ(seen[1].text, "Duplicate Quote at File: cap.txt, Line: 6");
    EXPECT_FALSE(seen[0].has_caption);
    EXPECT_EQ(seen[0].icon(), MB_WARNING);
}

// Reading goes on right after the three letters of the symbol, so "X" takes the place of the last
// price and gives 0. The other values move one column along: 54 becomes the change, -1/4 the open,
// the third 54 the volume, and the 7 is left over.
TEST_F(QuoteTest, IbmxIsTakenForIbm) {
    // Read as IBM's quote line, whose last price is then the text "X".
    m_folder.write("cap.txt", capture("IBMX  54  -1/4  54  54  54  7\n"));
    // The capture keeps whatever is printed out of the test log; its text is not part of what is
    // tested.
    testing::internal::CaptureStdout();
    EXPECT_EQ(GetQuotes(HWND_DESKTOP, "cap.txt", "IBM"), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_folder.read("IBM.QTS"),
              "05/12/1994,16:05,0.000000,54.000000,-0.250000,54.000000,54.000000,54\n");
}

// The words stand between the second header and its quote line, so that section is refused and the
// import answers 0. The record of the first section has been written by then and stays.
TEST_F(QuoteTest, ClosePriceBeforeTheQuoteStopsTheImport) {
    m_folder.write("cap.txt", capture("IBM  52  -1/4  52  52  52  5\n") + kHeader +
                                  "Symbol  Close Price\nIBM  53  -1/4  53  53  53  6\n");
    EXPECT_EQ(GetQuotes(HWND_DESKTOP, "cap.txt", "IBM"), 0);
    const auto seen = boxes();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Use 'Current Price' please.");
    EXPECT_EQ(seen[0].caption, "Collect data");
    EXPECT_EQ(seen[0].icon(), MB_ERROR);
    EXPECT_EQ(m_folder.read("IBM.QTS"),
              "05/12/1994,16:05,52.000000,-0.250000,52.000000,52.000000,52.000000,5\n");
}

// Once the section has its quote, the same words further down neither open a box nor change the
// answer.
TEST_F(QuoteTest, ClosePriceAfterTheQuoteIsNotChecked) {
    m_folder.write("cap.txt", capture("IBM  52  -1/4  52  52  52  5\nClose Price\n"));
    EXPECT_EQ(GetQuotes(HWND_DESKTOP, "cap.txt", "IBM"), 1);
    EXPECT_TRUE(box_texts().empty());
}

TEST_F(QuoteTest, LastLineWithoutLineEndIsExamined) {
    m_folder.write("cap.txt", capture("IBM  52  -1/4  52  52  52  5"));
    EXPECT_EQ(GetQuotes(HWND_DESKTOP, "cap.txt", "IBM"), 1);
    EXPECT_EQ(m_folder.read("IBM.QTS"),
              "05/12/1994,16:05,52.000000,-0.250000,52.000000,52.000000,52.000000,5\n");
}

// The carriage return must not get into the record: the volume ends at "5" and the track file gets
// a plain newline.
TEST_F(QuoteTest, DosLineEndsAreRead) {
    m_folder.write("cap.txt",
                   "PRODIGY (R) 05/12/1994 16:05\r\nIBM  52 3/8  -1/4  52  52  52  5\r\n");
    EXPECT_EQ(GetQuotes(HWND_DESKTOP, "cap.txt", "IBM"), 1);
    EXPECT_EQ(m_folder.read("IBM.QTS"),
              "05/12/1994,16:05,52.375000,-0.250000,52.000000,52.000000,52.000000,5\n");
}

// Without a date there is nothing to put at the front of a record, so the 52 quote under the first
// header is dropped and that header's line number is printed. The import goes on, and the next
// good header gives the 53 record.
TEST_F(QuoteTest, HeaderWithoutDateSkipsItsSection) {
    m_folder.write("cap.txt", "PRODIGY (R) no date\nIBM  52  -1/4  52  52  52  5\n" + kHeader +
                                  "IBM  53  -1/4  53  53  53  6\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(GetQuotes(HWND_DESKTOP, "cap.txt", "IBM"), 1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("line 1"), std::string::npos);
    EXPECT_EQ(m_folder.read("IBM.QTS"),
              "05/12/1994,16:05,53.000000,-0.250000,53.000000,53.000000,53.000000,6\n");
}

// Taken as the end of the text, the zero byte would cut the volume 1045300 to a believable 1045.
// The line is refused instead and nothing is written. The byte is added as a std::string of length
// 1 because a plain literal would end at it.
TEST_F(QuoteTest, ZeroByteInTheQuoteLineStopsTheFile) {
    m_folder.write("cap.txt",
                   capture("IBM  10  -1/4  10  10  10  1045" + std::string(1, '\0') + "300\n"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(GetQuotes(HWND_DESKTOP, "cap.txt", "IBM"), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Error: GetDayData...\n"), std::string::npos) << out;
    EXPECT_EQ(m_folder.read("IBM.QTS"), "");
}

// The line is 1,048,576 characters long. It must count as one line, number 3, and not be cut into
// pieces that are each looked at as a line of their own; the quote after it is still read.
TEST_F(QuoteTest, ALineLongerThanAnyQuoteIsPassedOverAsOneLine) {
    m_folder.write("cap.txt",
                   capture(std::string(1 << 20, 'I') + "\nIBM  52  -1/4  52  52  52  5\n"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(GetQuotes(HWND_DESKTOP, "cap.txt", "IBM"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "GetQuotes: Line 3 is longer than any quote line; it is passed over.\n");
    EXPECT_EQ(m_folder.read("IBM.QTS"),
              "05/12/1994,16:05,52.000000,-0.250000,52.000000,52.000000,52.000000,5\n");
    EXPECT_TRUE(box_texts().empty());
}

TEST_F(QuoteTest, DuplicateBoxesOfOneFileAreBounded) {
    std::string body = "IBM  52  -1/4  52  52  52  5\n";
    for (int i = 0; i < 10; ++i)
        body += "IBM  53  -1/4  53  53  53  6\n";
    m_folder.write("cap.txt", capture(body));
    testing::internal::CaptureStderr();
    EXPECT_EQ(GetQuotes(HWND_DESKTOP, "cap.txt", "IBM"), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    const auto texts = box_texts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[2], "Duplicate Quote at File: cap.txt, Line: 6");
    EXPECT_EQ(texts[3], "Duplicate Quote - 7 more lines were dropped the same way; standard "
                        "error lists them.");
    // Seven newlines for seven lines: the three duplicates that had a box are not repeated here.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 7);
    EXPECT_NE(err.find("Duplicate Quote at File: cap.txt, Line: 13\n"), std::string::npos);
}

// The drive and the letter case of the given name do not matter: "c:\capture.txt" finds
// CAPTURE.TXT in the test's folder. The track file is matched the same way, so the record goes
// into the existing ibm.qts and no second file appears beside it.
TEST_F(QuoteTest, OriginalStyleNamesAreResolved) {
    m_folder.write("CAPTURE.TXT", capture("IBM  52  -1/4  52  52  52  5\n"));
    m_folder.write("ibm.qts", "");
    EXPECT_EQ(GetQuotes(HWND_DESKTOP, "c:\\capture.txt", "IBM"), 1);
    EXPECT_NE(m_folder.read("ibm.qts"), "");
    EXPECT_FALSE(m_folder.exists("IBM.QTS"));
}

// A capture with two dated sections, read through its full path. Each gives one record, the low of
// the first being 51 7/8 = 51.875000.
TEST_F(QuoteTest, FixtureCaptureImports) {
    EXPECT_EQ(GetQuotes(HWND_DESKTOP, quote_test::fixture_path("capture.txt").c_str(), "IBM"), 1);
    EXPECT_EQ(m_folder.read("IBM.QTS"),
              "05/11/1994,16:00,52.000000,-0.375000,52.250000,52.500000,51.875000,1045300\n"
              "05/12/1994,16:05,52.375000,0.375000,52.000000,52.625000,52.000000,1234500\n");
}

} // namespace
