// Every reader's open-failure box, for a name that is missing and for one that is a folder:
// the box of its operation, result 0, and no track file made.
#include "delimited_import.h"
#include "quote_test_support.h"
#include "text_import.h"
#include "track_merge.h"

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>

namespace {

using quote_test::QuoteTest;

// Runs four operations that read a file, each once with the file missing and once with a folder in
// its place, and expects one error box, result 0 and nothing loaded. Small functions without
// parameters wrap the operations, so one test body can run them all from a table. A last test
// turns to the output side, where the track to be written is itself a folder.
struct Reader {
    const char* name;
    const char* file; // the name it opens
    std::function<int()> operation;
    const char* text;
};

// Each reader with its file missing (false) and with a folder in the file's place (true).
using OpenFailureCase = std::tuple<Reader, bool>;

class OpenFailure : public QuoteTest, public ::testing::WithParamInterface<OpenFailureCase> {};

TEST_P(OpenFailure, ShowsTheOpenBoxAndFails) {
    const auto& [reader, is_folder] = GetParam();
    // On POSIX systems fopen can open a folder for reading and only the read then fails, so a
    // folder needs its own case.
    if (is_folder)
        std::filesystem::create_directory(m_folder.path() / reader.file);
    EXPECT_EQ(reader.operation(), 0);
    const auto seen = boxes();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, reader.text);
    EXPECT_EQ(seen[0].caption, "Open file error");
    EXPECT_EQ(seen[0].icon(), MB_ERROR);
    // Asks for a regular file because in the merge and load cases the folder made above is itself
    // named IBM.QTS.
    EXPECT_FALSE(std::filesystem::is_regular_file(m_folder.path() / "IBM.QTS"));
    EXPECT_EQ(pafLast, nullptr);
}

int import_text() {
    return GetQuotes(HWND_DESKTOP, "cap.txt", "IBM");
}
int import_csv() {
    return GetPQDelimited(HWND_DESKTOP, "cap.csv", "IBM");
}
int merge() {
    return SortQuote(HWND_DESKTOP, "IBM", ".QTS");
}
int load() {
    return quote_test::read_track("IBM");
}

const Reader readers[] = {
    {"text_capture", "cap.txt", import_text, "GetQuotes: Can't find cap.txt to open!"},
    {"csv_capture", "cap.csv", import_csv, "GetPQDelimited: Can't find cap.csv to open!"},
    {"merge_track", "IBM.QTS", merge, "SortQuote: Can't find IBM.QTS to open!"},
    {"load_track", "IBM.QTS", load, "ReadPData: Can't find IBM.QTS to open!"},
};

// Joins both parameters, as in text_capture_folder, because test names within a suite must be
// unique.
std::string case_name(const ::testing::TestParamInfo<OpenFailureCase>& info) {
    const auto& [reader, is_folder] = info.param;
    return std::string(reader.name) + (is_folder ? "_folder" : "_missing");
}

INSTANTIATE_TEST_SUITE_P(Quotes, OpenFailure,
                         ::testing::Combine(::testing::ValuesIn(readers), ::testing::Bool()),
                         case_name);

TEST_F(QuoteTest, ImportIntoATrackThatIsAFolderFails) {
    std::filesystem::create_directory(m_folder.path() / "IBM.QTS");
    // Both captures exist as files, so the box expected from each import is about the track and
    // not about its input.
    m_folder.write("cap.txt", "PRODIGY (R) 05/12/1994 16:05\nIBM  1  +1  1  1  1  1\n");
    m_folder.write("cap.csv", "\"IBM\",\"05/12/94\",1,2,3,4,5,6\n");
    EXPECT_EQ(import_text(), 0);
    EXPECT_EQ(import_csv(), 0);
    const auto texts = box_texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "GetQuotes: Can't open temp symbol file(IBM.QTS)!");
    EXPECT_EQ(texts[1], "GetPQDelimited: Can't open temp symbol file(IBM.QTS)!");
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.path() / "IBM.QTS"));
}

} // namespace
