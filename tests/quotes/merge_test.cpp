// The merge: order by date, one record per date (greatest time text, first of equal times),
// the count line, the no-record deletion, and a rewrite that never loses the old file.
#include "merge_node.h"
#include "quote_test_support.h"
#include "text_import.h"
#include "track_file.h"
#include "track_merge.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>

namespace {

using quote_test::QuoteTest;

// Puts a track file into a fresh working folder, runs SortQuote on it and checks what it returns,
// shows and leaves on disk. Table cases pin single merge rules and the no-record outcome. For
// random files the expected bytes come from a second route, merge_with_insert_node, which places
// the same lines one at a time through GetANode and InsertNode. The last tests call InsertNode and
// the date key functions directly, without a folder.
std::string rec(const std::string& date, const std::string& time, int last = 1) {
    return quote_lines::record_line(date, time, last);
}

struct MergeCase {
    const char* name;
    std::string before;
    std::string after;
};

// The number passed as last marks each record, so the expected text shows which of several
// same-date records survived. In the first case 05/12/1994 appears at 16:05 (1) and 10:30 (3):
// 16:05 is the greater text, so record 3 goes, 05/11/1994 moves to the front and the count line
// says 2.
const MergeCase kMergeCases[] = {
    {"order_and_dedupe_without_count_line",
     rec("05/12/1994", "16:05", 1) + rec("05/11/1994", "16:00", 2) + rec("05/12/1994", "10:30", 3),
     "2\n" + rec("05/11/1994", "16:00", 2) + rec("05/12/1994", "16:05", 1)},
    {"year_is_compared_first", rec("01/03/1994", "16:00", 1) + rec("12/31/1993", "16:00", 2),
     "2\n" + rec("12/31/1993", "16:00", 2) + rec("01/03/1994", "16:00", 1)},
    {"appended_earlier_time_changes_nothing",
     "3\n" + rec("05/10/1994", "16:00", 1) + rec("05/11/1994", "16:00", 2) +
         rec("05/12/1994", "16:00", 3) + rec("05/11/1994", "12:00", 4),
     "3\n" + rec("05/10/1994", "16:00", 1) + rec("05/11/1994", "16:00", 2) +
         rec("05/12/1994", "16:00", 3)},
    {"later_time_replaces", "1\n" + rec("05/11/1994", "12:00", 1) + rec("05/11/1994", "16:00", 2),
     "1\n" + rec("05/11/1994", "16:00", 2)},
    {"first_of_equal_times_wins",
     rec("05/11/1994", "00:00", 1) + rec("05/11/1994", "00:00", 2) + rec("05/11/1994", "00:00", 3),
     "1\n" + rec("05/11/1994", "00:00", 1)},
    {"leading_space_time_sorts_before_ten",
     rec("05/11/1994", "10:30", 1) + rec("05/11/1994", " 9:45", 2),
     "1\n" + rec("05/11/1994", "10:30", 1)},
    {"leading_space_time_loses_when_first",
     rec("05/11/1994", " 9:45", 1) + rec("05/11/1994", "10:30", 2),
     "1\n" + rec("05/11/1994", "10:30", 2)},
    {"last_line_without_line_end",
     "1\n" + rec("05/11/1994", "16:00", 1) + "05/12/1994,16:00,5,0,0,0,0,1",
     "2\n" + rec("05/11/1994", "16:00", 1) + "05/12/1994,16:00,5,0,0,0,0,1\n"},
    {"blank_lines_are_passed_over", "\n" + rec("05/11/1994", "16:00", 1) + "\n  \n",
     "1\n" + rec("05/11/1994", "16:00", 1)},
};

class Merge : public QuoteTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(Merge, RewritesTheTrackFile) {
    m_folder.write("IBM.QTS", GetParam().before);
    EXPECT_EQ(SortQuote(HWND_DESKTOP, "IBM", ".QTS"), 1);
    EXPECT_EQ(m_folder.read("IBM.QTS"), GetParam().after);
    const auto seen = boxes();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "QuotaraChart");
    EXPECT_EQ(seen[0].icon(), MB_INFORMATION);
    // The count in the box must equal the first line of the rewritten file: an expected text that
    // starts with 2 asks for "Total 2 records for IBM."
    EXPECT_EQ(seen[0].text, "Total " + GetParam().after.substr(0, GetParam().after.find('\n')) +
                                " records for IBM.");
    // Nothing but the track file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.path()), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(Quotes, Merge, ::testing::ValuesIn(kMergeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuoteTest, WrongDatesAreReportedAndDropped) {
    // Each bad line fails in its own way: a date without slashes, a year of eight digits, and a
    // line with no comma to end a date.
    m_folder.write("IBM.QTS", rec("05/11/1994", "16:00") + rec("13-05-1994", "16:00") +
                                  rec("05/11/12345678", "16:00") + "no time field\n");
    EXPECT_EQ(SortQuote(HWND_DESKTOP, "IBM", ".QTS"), 1);
    EXPECT_EQ(m_folder.read("IBM.QTS"), "1\n" + rec("05/11/1994", "16:00"));
    const auto seen = boxes();
    // Three error boxes in file order, then the total.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].text, "Error: Wrong date format - 13-05-1994.");
    EXPECT_EQ(seen[0].caption, "InsertNode");
    EXPECT_EQ(seen[0].owner, HWND_DESKTOP);
    EXPECT_EQ(seen[1].text, "Error: Wrong date format - 05/11/12345678.");
    EXPECT_EQ(seen[2].text, "Error: Wrong record format - no time field.");
}

struct NoRecordCase {
    const char* name;
    std::string content;
};

class NoRecord : public QuoteTest, public ::testing::WithParamInterface<NoRecordCase> {};

TEST_P(NoRecord, DeletesTheTrackFile) {
    m_folder.write("IBM.QTS", GetParam().content);
    EXPECT_EQ(SortQuote(HWND_DESKTOP, "IBM", ".QTS"), 0);
    EXPECT_FALSE(m_folder.exists("IBM.QTS"));
    const auto seen = boxes();
    ASSERT_FALSE(seen.empty());
    // Dropped lines can raise boxes of their own first, so the no-record box is expected last, not
    // alone.
    EXPECT_EQ(seen.back().text, "No Record has been found! Verify your symbol, and try again.");
    EXPECT_EQ(seen.back().caption, "QuotaraChart");
    EXPECT_EQ(seen.back().icon(), MB_WARNING);
}

INSTANTIATE_TEST_SUITE_P(
    Quotes, NoRecord,
    ::testing::Values(NoRecordCase{"empty", ""}, NoRecordCase{"count_line_only", "12\n"},
                      NoRecordCase{"invalid_dates_only", rec("1994", "16:00") + rec("x", "1")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuoteTest, ImportingTheSameCaptureTwiceChangesNothing) {
    const std::string capture = quote_test::fixture_path("capture.txt");
    ASSERT_EQ(GetQuotes(HWND_DESKTOP, capture.c_str(), "IBM"), 1);
    ASSERT_EQ(SortQuote(HWND_DESKTOP, "IBM", ".QTS"), 1);
    // Read after the merge, so the second round is compared with a file that already has its count
    // line and date order.
    const std::string once = m_folder.read("IBM.QTS");
    ASSERT_EQ(GetQuotes(HWND_DESKTOP, capture.c_str(), "IBM"), 1);
    ASSERT_EQ(SortQuote(HWND_DESKTOP, "IBM", ".QTS"), 1);
    EXPECT_EQ(m_folder.read("IBM.QTS"), once);
    EXPECT_EQ(once.substr(0, 2), "2\n");
}

TEST_F(QuoteTest, AUsersFileNamedLikeAnOldTemporaryIsLeftAlone) {
    // The records are out of order, so the merge has to change the file and cannot pass this test
    // by leaving the folder as it was.
    m_folder.write("IBM.QTS", rec("05/12/1994", "16:00") + rec("05/11/1994", "16:00"));
    m_folder.write("IBM.QTS.tmp", "the user's notes\n");
    EXPECT_EQ(SortQuote(HWND_DESKTOP, "IBM", ".QTS"), 1);
    EXPECT_EQ(m_folder.read("IBM.QTS.tmp"), "the user's notes\n");
    EXPECT_EQ(m_folder.read("IBM.QTS").substr(0, 2), "2\n");
}

TEST_F(QuoteTest, RecordsTheLoaderCannotTakeAreDropped) {
    // The zero byte is joined on as a string of length one. Inside the literal, the digits after
    // \0 would be read as part of an octal escape, and a plain literal turned into a string would
    // end at the zero.
    const std::string nul_line = "05/13/1994,16:00,1045" + std::string(1, '\0') + "300,0,0,0,0,1\n";
    m_folder.write("IBM.QTS", rec("05/11/1994", "16:00") + "05/12/1994,16:00,52.3" + "\n" +
                                  nul_line + "\x1b[31m/1/1,x\n");
    EXPECT_EQ(SortQuote(HWND_DESKTOP, "IBM", ".QTS"), 1);
    EXPECT_EQ(m_folder.read("IBM.QTS"), "1\n" + rec("05/11/1994", "16:00"));
    const auto texts = box_texts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "Error: Wrong record format - 05/12/1994,16:00,52.3.");
    // The text shown stops at the zero byte, so 300 and the fields after it do not appear.
    EXPECT_EQ(texts[1], "Error: Wrong record format - 05/13/1994,16:00,1045.");
    // A control character is shown, never sent raw to the screen.
    EXPECT_EQ(texts[2], "Error: Wrong record format - \\x1B[31m/1/1,x.");
    // The rewritten file must also load, which ties the merge's idea of a valid record to the
    // loader's.
    EXPECT_EQ(quote_test::read_track("IBM"), 1);
}

TEST_F(QuoteTest, ADamagedFileRaisesAFewBoxesAndListsTheRest) {
    // A line of a megabyte is one line that is no record, shown by its start.
    m_folder.write("IBM.QTS", rec("05/11/1994", "16:00") + std::string(1 << 20, 'x') + "\n" +
                                  "a\nb\nc\nd\n" + rec("1994", "16:00") + rec("x/y", "16:00") +
                                  rec("05/12/1994", "16:00"));
    // The capture has to start before SortQuote runs, or the lines listed on standard error would
    // be missed.
    testing::internal::CaptureStderr();
    EXPECT_EQ(SortQuote(HWND_DESKTOP, "IBM", ".QTS"), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    const auto texts = box_texts();
    // Five lines are no record: the long one, a, b, c and d. The first three get boxes, while c
    // and d go to standard error and into the count of 2. The two bad dates still get their boxes
    // after that limit is reached, so they do not share it.
    ASSERT_EQ(texts.size(), 7u); // three, two dates, the count of the rest, the total
    // CB_LINE - 1 characters are what a line buffer of CB_LINE holds beside its ending zero.
    EXPECT_EQ(texts[0], "Error: Wrong record format - " + std::string(CB_LINE - 1, 'x') + ".");
    EXPECT_EQ(texts[1], "Error: Wrong record format - a.");
    EXPECT_EQ(texts[3], "Error: Wrong date format - 1994.");
    EXPECT_EQ(texts[5], "Error: Wrong record format - 2 more lines were dropped the same way; "
                        "standard error lists them.");
    EXPECT_EQ(texts[6], "Total 2 records for IBM.");
    EXPECT_EQ(err, "InsertNode: Error: Wrong record format - c.\n"
                   "InsertNode: Error: Wrong record format - d.\n");
}

TEST_F(QuoteTest, TrackFileIsFoundWhateverItsCase) {
    m_folder.write("ibm.qts", rec("05/12/1994", "16:00") + rec("05/11/1994", "16:00"));
    EXPECT_EQ(SortQuote(HWND_DESKTOP, "IBM", ".QTS"), 1);
    EXPECT_EQ(m_folder.read("ibm.qts").substr(0, 2), "2\n");
    // The rewrite keeps the spelling found on disk. A second file in the caller's spelling would
    // split the track in two where file names are case sensitive.
    EXPECT_FALSE(m_folder.exists("IBM.QTS"));
}

// The merged file is what placing every record with InsertNode gives, for any mix of dates,
// times, repeats and bad dates.
std::string merge_with_insert_node(const std::vector<std::string>& lines) {
    PQUOTENODE head = nullptr, tail = nullptr;
    LONG count = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Only the first line can be a count line, and the missing slash is what marks it. A first
        // record dated 1994 has no slash either, so it is passed over here without being tried as
        // a record.
        if (i == 0 && lines[0].find('/') == std::string::npos)
            continue;
        PQUOTENODE node = nullptr;
        if (!GetANode(lines[i].c_str(), &node))
            continue;
        // On 0 the list has not taken the node, so it still belongs to this loop and would leak if
        // not freed.
        if (!InsertNode(&tail, &head, node, &count))
            FreeANode(node);
    }
    std::string out = std::to_string(count) + "\n";
    // The tail is the oldest record and prev leads to newer ones, so this walk writes the dates in
    // rising order.
    for (PQUOTENODE at = tail; at;) {
        out += at->szRecord;
        // Taken before the node is freed, since prev cannot be read afterwards.
        PQUOTENODE newer = at->prev;
        FreeANode(at);
        at = newer;
    }
    return out;
}

// A random date: mostly the usual form over a span of years, now and then another form the
// key rules read (short pieces, extra pieces, a leading slash) or a bad one.
std::string random_date(std::mt19937& random, bool usual_only, int years) {
    // Picks 0 to 5 choose an unusual form and 6 to 39 the usual one, so about 34 dates in 40 are
    // usual.
    const unsigned pick = random() % 40;
    // Six months (00 to 02 and 10 to 12) and the five days below give 30 dates a year. Over four
    // years that is 120 dates, few enough for many repeats in a file.
    const std::string month = std::to_string(random() % 2 ? 0 : 1) + std::to_string(random() % 3);
    const std::string day = std::to_string(10 + random() % 5);
    const std::string year = std::to_string(1990 + random() % years);
    if (usual_only || pick > 5)
        return month + "/" + day + "/" + year;
    const char* bad_dates[] = {"1994", "05/11/12345678", "//"};
    switch (pick) {
    case 0:
        return bad_dates[random() % 3];
    case 1:
        return month.substr(1) + "/" + day + "/" + year;
    case 2:
        return month + "/" + day + "/" + year + "/x";
    case 3:
        return "/" + month + "/" + day + "/" + year;
    case 4:
        return month + "/" + day + "/" + year.substr(2);
    default:
        return month + "//" + day + "/" + year;
    }
}

TEST_F(QuoteTest, MergeMatchesInsertNodeOnRandomFiles) {
    // Times compare as text, not as clock times: "9" is greater than "16:00:00", which is greater
    // than "16:00", and " 9:45" is below them all. Having "10:30" twice makes equal times more
    // frequent.
    const char* times[] = {"16:00", "10:30", " 9:45", "00:00", "16:05", "10:30", "16:00:00", "9"};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        std::vector<std::string> lines;
        if (seed % 2)
            lines.push_back("7\n");
        // Every fourth file has usual dates only, over up to 8000 years, and more records.
        const bool usual_only = seed % 4 == 0;
        // The last year possible is 1990 + 7999 = 9989, so the year keeps four digits and the date
        // its usual form.
        const int years = usual_only ? 1 + static_cast<int>(random() % 8000) : 4;
        const int n = (usual_only ? 2000 : 20) + static_cast<int>(random() % 200);
        // The index becomes the last price, so no two records of a file are equal and keeping the
        // wrong one of a repeated date shows in the comparison.
        for (int i = 0; i < n; ++i)
            lines.push_back(rec(random_date(random, usual_only, years), times[random() % 8], i));
        if (seed % 3 == 0) {
            // Mostly newest first, the order a reversed history arrives in, then the rest.
            const auto key = [](const std::string& line) {
                // Starts as an empty string so the key is readable even if FixDate turns the date
                // down without writing one.
                char k[CB_SORTKEY] = "";
                FixDate(line.substr(0, line.find(',')).c_str(), k);
                return std::string(k);
            };
            // Sorting starts after the count line that odd seeds have, and leaves the last five
            // lines in random order unless the seed divides by 5. With at least 20 records the
            // range is never reversed. Being stable, the sort keeps same-date records in their
            // drawn order, which decides between equal times.
            std::stable_sort(
                lines.begin() + (seed % 2), lines.end() - (seed % 5 == 0 ? 0 : 5),
                [&](const std::string& a, const std::string& b) { return key(a) > key(b); });
        }
        std::string content;
        for (const auto& line : lines)
            content += line;
        const std::string expected = merge_with_insert_node(lines);
        m_folder.write("IBM.QTS", content);
        ASSERT_EQ(SortQuote(HWND_DESKTOP, "IBM", ".QTS"), 1) << "seed " << seed;
        ASSERT_EQ(m_folder.read("IBM.QTS"), expected) << "seed " << seed;
    }
}

// The usual date's number orders as FixDate's key text does, and gives back that text.
TEST(UsualDate, NumberFollowsTheKeyText) {
    struct Case {
        const char* date;
        bool is_usual;
    };
    // The form alone decides, not the calendar: 99/99/9999 counts as usual, while one letter in
    // 05/1a/1994 rules it out.
    const Case cases[] = {{"05/12/1994", true},  {"12/31/0999", true},  {"00/00/0000", true},
                          {"99/99/9999", true},  {"5/12/1994", false},  {"05/12/94", false},
                          {"05-12-1994", false}, {"05/12/199x", false}, {"05/1a/1994", false}};
    for (const Case& c : cases) {
        ULONG day = 0;
        ASSERT_EQ(UsualDateDay(c.date, 10, &day) == 1, c.is_usual && std::strlen(c.date) == 10)
            << c.date;
        if (!c.is_usual || std::strlen(c.date) != 10)
            continue;
        char key[CB_SORTKEY], usual_key[CB_SORTKEY];
        ASSERT_EQ(FixDate(c.date, key), 1);
        // The way back from the number must restore leading zeros too, as in the year 0999.
        UsualDayKey(day, usual_key);
        EXPECT_STREQ(usual_key, key) << c.date;
    }
    ULONG earlier = 0, later = 0;
    // The later date has the smaller month and day, so this holds only if the year weighs most in
    // the number.
    ASSERT_EQ(UsualDateDay("12/31/1993", 10, &earlier), 1);
    ASSERT_EQ(UsualDateDay("01/01/1994", 10, &later), 1);
    EXPECT_LT(earlier, later);
}

TEST(InsertNodeList, KeepsNewestAtTheHead) {
    PQUOTENODE head = nullptr, tail = nullptr;
    LONG count = 0;
    // The four dates take each way into the list in turn: into an empty one, before the head,
    // between two nodes, and after the tail.
    for (const char* line : {"05/11/1994,16:00,1\n", "05/13/1994,16:00,2\n", "05/12/1994,16:00,3\n",
                             "05/10/1994,16:00,4\n"}) {
        PQUOTENODE node = nullptr;
        ASSERT_EQ(GetANode(line, &node), 1);
        ASSERT_EQ(InsertNode(&tail, &head, node, &count), 1);
    }
    EXPECT_EQ(count, 4);
    std::string dates;
    for (PQUOTENODE at = head; at; at = at->next)
        dates += std::string(at->szDate) + " ";
    EXPECT_EQ(dates, "05/13/1994 05/12/1994 05/11/1994 05/10/1994 ");
    EXPECT_STREQ(tail->szDate, "05/10/1994");
    while (head) {
        PQUOTENODE next = head->next;
        FreeANode(head);
        head = next;
    }
}

TEST(FixDateKey, OrdersYearMonthDay) {
    char key[CB_SORTKEY];
    ASSERT_EQ(FixDate("05/12/1994", key), 1);
    EXPECT_STREQ(key, "1994/05/12");
    // Empty pieces between slashes are skipped and a fourth piece is ignored, so this gives the
    // same key as the plain date.
    ASSERT_EQ(FixDate("//05//12/1994/x", key), 1);
    EXPECT_STREQ(key, "1994/05/12");
    // Two pieces are too few for a key, and a year of eight digits is refused, not cut to four.
    EXPECT_EQ(FixDate("05/12", key), 0);
    EXPECT_EQ(FixDate("05/12/12345678", key), 0);
}

} // namespace
