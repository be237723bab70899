// A symbol becomes a file name: symbols that would name a path, or too long a name, are
// refused by every reader and writer before any file is touched.
#include "delimited_import.h"
#include "quote_test_support.h"
#include "text_import.h"
#include "track_file.h"
#include "track_merge.h"

#include <filesystem>

namespace {

using quote_test::QuoteTest;

// One refused symbol. The name becomes the suffix of the test's name, so it keeps to letters,
// digits and underscores and differs from the others; reason is a part of the text the box has to
// show.
struct SymbolCase {
    const char* name;
    std::string symbol;
    const char* reason;
};

const SymbolCase kRefused[] = {
    {"slash", "../IBM", "it holds \"/\""},
    {"backslash", "A\\B", "it holds \"\\\""},
    {"colon", "C:IBM", "it holds \":\""},
    {"control_character", "IB\tM", "it holds a control character"},
    {"dot", ".", "it names a folder"},
    {"dot_dot", "..", "it names a folder"},
    {"leading_dot", ".IBM", "it starts with \".\""},
    {"seventy_six_characters", std::string(76, 'A'), "it is longer than 75 characters"},
    {"empty", "", "it is empty"},
};

class RefusedSymbol : public QuoteTest, public ::testing::WithParamInterface<SymbolCase> {};

// The four operations get the same symbol, and each must answer 0 with one box of its own, hence
// the count of four. The capture does exist, so a refusal is not for want of it.
TEST_P(RefusedSymbol, IsRefusedByEveryOperationBeforeAnyFile) {
    m_folder.write("cap.txt", "PRODIGY (R) 05/12/1994 16:05\n");
    const char* symbol = GetParam().symbol.c_str();
    EXPECT_EQ(GetQuotes(HWND_DESKTOP, "cap.txt", symbol), 0);
    EXPECT_EQ(GetPQDelimited(HWND_DESKTOP, "cap.txt", symbol), 0);
    EXPECT_EQ(SortQuote(HWND_DESKTOP, symbol, ".QTS"), 0);
    EXPECT_EQ(quote_test::read_track(symbol), 0);
    const auto seen = boxes();
    ASSERT_EQ(seen.size(), 4u);
    for (const auto& box : seen) {
        EXPECT_EQ(box.caption, "Open file error");
        EXPECT_EQ(box.icon(), MB_ERROR);
        EXPECT_NE(box.text.find(GetParam().reason), std::string::npos) << box.text;
    }
    // The symbol is named, control characters shown so the message stays one line.
    EXPECT_EQ(seen[0].text.find('\t'), std::string::npos);
    // The raw symbol is not looked for where that would prove nothing: an empty string is found in
    // any text, and "." may be there as punctuation. The tab case is left out because the box
    // shows that character in another form.
    if (GetParam().symbol.size() > 1 && GetParam().symbol.find('\t') == std::string::npos) {
        EXPECT_NE(seen[0].text.find(GetParam().symbol), std::string::npos);
    }
    // The one file is cap.txt itself; a track file made by a refused call would bring the count to
    // two.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_folder.path()))
        ++files;
    EXPECT_EQ(files, 1u);
}

INSTANTIATE_TEST_SUITE_P(Quotes, RefusedSymbol, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// The longest symbol that passes, one character below the refused case of 76.
TEST_F(QuoteTest, SeventyFiveCharactersAreAccepted) {
    const std::string symbol(75, 'A');
    m_folder.write("cap.csv", "\"" + symbol + "\",\"05/12/94\",1,1,1,1,1,5\n");
    EXPECT_EQ(GetPQDelimited(HWND_DESKTOP, "cap.csv", symbol.c_str()), 1);
    EXPECT_TRUE(m_folder.exists(symbol + ".QTS"));
    EXPECT_TRUE(box_texts().empty());
}

TEST_F(QuoteTest, SymbolWithInnerDotIsAFileName) {
    EXPECT_EQ(CheckSymbol(HWND_DESKTOP, "BRK.A"), 1);
    EXPECT_TRUE(box_texts().empty());
}

} // namespace
