// A text in memory is cut into lines exactly as ReadQuoteLine cuts the same file: line ends,
// pieces of long lines, zero bytes, a last line without its end.
#include "quote_test_support.h"
#include "track_file.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

struct Piece {
    int result;
    std::string text;
    bool operator==(const Piece&) const = default;
};

std::vector<Piece> pieces_from_file(const std::string& path) {
    std::vector<Piece> pieces;
    std::FILE* file = std::fopen(path.c_str(), "r");
    char line[CB_LINE];
    for (int result = ReadQuoteLine(file, line); result != QLINE_END;
         result = ReadQuoteLine(file, line))
        pieces.push_back({result, result >= 0 ? std::string(line, static_cast<std::size_t>(result))
                                              : std::string(line)});
    std::fclose(file);
    return pieces;
}

std::vector<Piece> pieces_from_text(const std::string& content) {
    std::vector<Piece> pieces;
    QUOTETEXT text;
    OpenQuoteText(&text, content.data(), content.size());
    const char* line = nullptr;
    for (int result = NextQuoteLine(&text, &line); result != QLINE_END;
         result = NextQuoteLine(&text, &line))
        pieces.push_back({result, result >= 0 ? std::string(line, static_cast<std::size_t>(result))
                                              : std::string(line)});
    return pieces;
}

using quote_test::QuoteTest;

TEST_F(QuoteTest, TextLinesAreCutAsTheFileReaderCutsThem) {
    const std::string zero(1, '\0');
    std::vector<std::string> contents = {
        "",
        "1\n05/11/1994,16:00,1,2,3,4,5,6\n",
        "no line end",
        std::string(CB_LINE - 1, 'x') + "\n",
        std::string(CB_LINE - 2, 'x') + "\n" + std::string(CB_LINE, 'y'),
        "a" + zero + "b\nok\n",
        "ok\nlast" + zero,
        zero + "\n" + zero,
        std::string(CB_LINE - 2, 'x') + zero + "\nz",
    };
    std::mt19937 random(5);
    const char alphabet[] = {'a', ',', '/', '\n', '\0', '1'};
    for (int i = 0; i < 30; ++i) {
        std::string content;
        const int size = static_cast<int>(random() % 900);
        for (int j = 0; j < size; ++j)
            content += random() % 50 == 0 ? alphabet[random() % 6] : alphabet[random() % 4];
        contents.push_back(content);
    }
    for (std::size_t i = 0; i < contents.size(); ++i) {
        m_folder.write("LINES.TXT", contents[i]);
        EXPECT_EQ(pieces_from_text(contents[i]),
                  pieces_from_file((m_folder.path() / "LINES.TXT").string()))
            << "content " << i;
    }
}

} // namespace
