// What a rewrite of a profile keeps: comment and blank lines where they stood, a comment after a
// value with its key, and the README's own example of the download options.
#include "file_bytes.h"
#include "host/profile_file.h"
#include "host/profile_format.h"
#include "profiles.h"
#include "working_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Gathers diagnostic lines in m_reports, so that a test can also ask that a sound profile causes
// none.
class ProfileRewrite : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::host::set_profile_diagnostic_sink(
            [this](const std::string& line) { m_reports.push_back(line); });
    }
    // The sink holds a pointer to this fixture and must not outlive it.
    void TearDown() override { platform::host::set_profile_diagnostic_sink(nullptr); }

    // Zero from the query means no value; an empty value still counts its terminating zero and
    // comes back as "".
    std::string text_of(HINI hini, const char* app, const char* key) {
        char buf[256] = "";
        return PrfQueryProfileString(hini, app, key, nullptr, buf, sizeof buf) ? buf : "<absent>";
    }

    testkit::WorkingFolder m_folder;
    std::vector<std::string> m_reports;
};

// One write and the whole file before and after it, compared byte for byte.
struct Rewrite {
    const char* name;
    std::string before;
    const char* app;
    const char* key;
    const char* value; // null deletes the key
    std::string after;
};

class KeptLines : public ProfileRewrite, public ::testing::WithParamInterface<Rewrite> {};

TEST_P(KeptLines, StayWhereTheyStood) {
    const Rewrite& c = GetParam();
    m_folder.write("quotara.ini", c.before);
    HINI hini = PrfOpenProfile(1, "quotara.ini");
    ASSERT_NE(hini, 0u);
    // Deleting goes through the same call: a null value in the row removes the key and is expected
    // to succeed like a write.
    EXPECT_TRUE(PrfWriteProfileString(hini, c.app, c.key, c.value));
    EXPECT_TRUE(PrfCloseProfile(hini));
    EXPECT_EQ(m_folder.read("quotara.ini"), c.after);
    // The message after the check is evaluated on failure alone, so front() is not called on an
    // empty list.
    EXPECT_TRUE(m_reports.empty()) << m_reports.front();
}

// A new key goes right after the last key of its application, ahead of the blank line that
// follows. Spaces and tabs before a trailing comment stay as they were. A deleted key leaves its
// comments behind, even when its application's header goes with it. A new application is set off
// by a blank line and placed before comments that end the file. Carriage returns are the exception
// to keeping things: lines come out ending in a plain newline.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeptLines,
    ::testing::Values(
        Rewrite{"CommentsAndBlanksOfEveryPlace",
                "# my settings\n\n[Quotara]  # the program's own\n  # the path\nA = \"1\"\n\n"
                "[Other]\nB = hex:01\n# the end\n",
                "Quotara", "C", "3",
                "# my settings\n\n[Quotara]  # the program's own\n  # the path\nA = \"1\"\n"
                "C = \"3\"\n\n[Other]\nB = hex:01\n# the end\n"},
        Rewrite{"ACommentAfterAValueStaysWithItsKey",
                "[Q]\nA = \"1\"    # one\nB = hex:02\t# two\n", "Q", "A", "9",
                "[Q]\nA = \"9\"    # one\nB = hex:02\t# two\n"},
        Rewrite{"ARemovedKeysCommentsGoToTheNextKey",
                "[Q]\n# about A\nA = \"1\"\n# about B\nB = \"2\"\n", "Q", "A", nullptr,
                "[Q]\n# about A\n# about B\nB = \"2\"\n"},
        Rewrite{"TheLastKeyGoneItsLinesStay",
                "# head\n[T]\n# symbols\nIBM = \"Checked\"\n[Q]\nA = \"1\"\n", "T", "IBM", nullptr,
                "# head\n# symbols\n[Q]\nA = \"1\"\n"},
        Rewrite{"ANewApplicationComesAfterTheLastOne", "[Q]\nA = \"1\"\n# tail\n", "New", "K", "v",
                "[Q]\nA = \"1\"\n\n[New]\nK = \"v\"\n# tail\n"},
        Rewrite{"CrLfLinesAreKeptAsLines", "# c\r\n[Q]\r\nA = \"1\"\r\n", "Q", "A", "2",
                "# c\n[Q]\nA = \"2\"\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileRewrite, ThousandsOfCommentLinesSurviveAWrite) {
    std::string comments;
    for (int i = 0; i < 20000; ++i)
        comments += "# comment line " + std::to_string(i) + "\n";
    // The comments stand before the first application, so they belong to no key and have to be
    // carried through the rewrite on their own.
    m_folder.write("quotara.ini", comments + "[Q]\nA = \"1\"\n");
    HINI hini = PrfOpenProfile(1, "quotara.ini");
    EXPECT_TRUE(PrfWriteProfileString(hini, "Q", "B", "2"));
    PrfCloseProfile(hini);
    EXPECT_EQ(m_folder.read("quotara.ini"), comments + "[Q]\nA = \"1\"\nB = \"2\"\n");
}

// The block of the README that shows the download options, under its application line.
std::string readme_example() {
    // The README is looked up two levels above the test data folder, so moving either one breaks
    // this path.
    const std::string readme =
        testkit::read_file(std::filesystem::path(QUOTARA_TEST_DATA) / ".." / ".." / "README.md");
    // The first option serves as the anchor: the block is whatever fenced text surrounds it.
    const std::size_t key = readme.find("QUOTARA_TRANSCRIPTS = ");
    // Searches backwards for a fence with nothing after it on its line; the 4 skips the three
    // backquotes and the newline. An opening fence with a language name would not be found.
    const std::size_t start = readme.rfind("```\n", key) + 4;
    const std::size_t end = readme.find("```", key);
    return "[Quotara]\n" + readme.substr(start, end - start);
}

TEST_F(ProfileRewrite, TheReadmesExampleIsReadWithItsComments) {
    const std::string example = readme_example();
    // Makes sure the block was found and still carries comments, without which the rest would
    // prove little.
    ASSERT_NE(example.find("# minutes"), std::string::npos) << example;
    m_folder.write("quotara.ini", example);
    HINI hini = PrfOpenProfile(1, "quotara.ini");
    ASSERT_NE(hini, 0u);
    EXPECT_EQ(text_of(hini, "Quotara", "QUOTARA_TRANSCRIPTS"), "1");
    EXPECT_EQ(text_of(hini, "Quotara", "QUOTARA_SESSION_LIMIT"), "60");
    char damage[256];
    EXPECT_EQ(PrfQueryProfileDamage(hini, damage, sizeof damage), 0u) << damage;
    EXPECT_TRUE(PrfWriteProfileString(hini, "Quotara", "QUOTARA_SESSION_LIMIT", "30"));
    PrfCloseProfile(hini);
    EXPECT_TRUE(m_reports.empty()) << m_reports.front();
    std::string expected = example;
    // The quotes are part of the search, so a 60 inside a comment is not hit. The old and the new
    // text are both 4 characters long.
    expected.replace(expected.find("\"60\""), 4, "\"30\"");
    // Since the whole text is compared, the README's block has to be in the form the writer
    // produces, with its spacing around the equals sign, and must keep "60" as the session limit.
    EXPECT_EQ(m_folder.read("quotara.ini"), expected);
}

// A single key line, and what the key k then reads as.
struct CommentCase {
    const char* name;
    std::string line;
    std::string value; // "<absent>" for a refused line
};

class ValueComments : public ProfileRewrite, public ::testing::WithParamInterface<CommentCase> {};

TEST_P(ValueComments, AreReadAsComments) {
    m_folder.write("quotara.ini", "[Q]\n" + GetParam().line + "\n");
    HINI hini = PrfOpenProfile(1, "quotara.ini");
    // No check of damage here, because one row is refused on purpose.
    EXPECT_EQ(text_of(hini, "Q", "k"), GetParam().value);
    PrfCloseProfile(hini);
}

// A # inside quotes belongs to the value; outside them it starts a comment, with or without a
// space before it. hex:4142 gives the bytes 0x41 and 0x42, read as "AB", while in hex:41#42 the
// digits end at the #, leaving "A". Empty hex is a present value of length zero, not an absent
// one. Anything else after the closing quote makes the line unusable.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueComments,
    ::testing::Values(CommentCase{"AfterText", "k = \"a # b\"   # c", "a # b"},
                      CommentCase{"RightAfterTheQuote", "k = \"v\"#c", "v"},
                      CommentCase{"AfterHex", "k = hex:4142  # two bytes", "AB"},
                      CommentCase{"AfterEmptyHex", "k = hex: # none", ""},
                      CommentCase{"OtherTextIsStillRefused", "k = \"v\" x # c", "<absent>"},
                      CommentCase{"HexWithACommentInside", "k = hex:41#42", "A"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
