// A text in memory is cut into lines exactly as ReadQuoteLine cuts the same file: line ends,
// pieces of long lines, zero bytes, a last line without its end.
#include "quote_test_support.h"
#include "track_file.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// What a reader sees of a line: its text, a damaged piece up to its zero byte, the first
// characters of a line too long.
std::string seen_text(int result, const char* line) {
    if (result >= 0)
        return std::string(line, static_cast<std::size_t>(result));
    return result == QLINE_TOOLONG ? std::string(line, CB_LINE - 1) : std::string(line);
}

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
        pieces.push_back({result, seen_text(result, line)});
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
        pieces.push_back({result, seen_text(result, line)});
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
        std::string(CB_LINE - 2, 'x') + "\n" + std::string(CB_LINE - 1, 'y') + "\nok\n",
        std::string(CB_LINE - 1, 'x'),
        std::string(CB_LINE + 40, 'x') + zero + "x\nok\n" + zero + "\n",
        std::string(3000, 'x') + "\n" + std::string(10, 'x') + zero,
    };
    std::mt19937 random(5);
    const char alphabet[] = {'a', ',', '/', '\n', '\0', '1'};
    for (int i = 0; i < 30; ++i) {
        std::string content;
        // Every other text has few line ends, so long lines too.
        const int size = static_cast<int>(random() % 900);
        const unsigned common = i % 2 ? 4 : 3;
        for (int j = 0; j < size; ++j)
            content += random() % 50 == 0 ? alphabet[random() % 6] : alphabet[random() % common];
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
