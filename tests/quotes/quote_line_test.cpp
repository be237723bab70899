// Reading a quote line: a line of text whole; a zero byte; and a line longer than any record,
// which is one line however long it is, passed over to its end.
#include "quote_test_support.h"
#include "track_file.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<int> results;      // what each ReadQuoteLine call returns, up to QLINE_END
    std::vector<std::string> text; // the text of each call that read one
};

const std::string longest_record = std::string(CB_LINE - 2, 'r') + "\n";

const LineCase kLineCases[] = {
    {"a line", "a,b\n", {4, QLINE_END}, {"a,b\n"}},
    {"the longest record",
     longest_record + "n\n",
     {CB_LINE - 1, 2, QLINE_END},
     {longest_record, "n\n"}},
    {"one character more",
     std::string(CB_LINE - 1, 'x') + "\nn\n",
     {QLINE_TOOLONG, 2, QLINE_END},
     {std::string(CB_LINE - 1, 'x'), "n\n"}},
    {"a megabyte without a comma",
     std::string(1 << 20, 'x') + "\nn\n",
     {QLINE_TOOLONG, 2, QLINE_END},
     {std::string(CB_LINE - 1, 'x'), "n\n"}},
    {"a long last line without its end",
     "n\n" + std::string(3 * CB_LINE, 'x'),
     {2, QLINE_TOOLONG, QLINE_END},
     {"n\n", std::string(CB_LINE - 1, 'x')}},
    {"a zero byte",
     std::string("a") + '\0' + "b\nn\n",
     {QLINE_DAMAGED, 2, QLINE_END},
     {"a", "n\n"}},
};

class QuoteLine : public quote_test::QuoteTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(QuoteLine, IsReadAsOneLine) {
    m_folder.write("lines.txt", GetParam().bytes);
    std::FILE* file = std::fopen("lines.txt", "rb");
    ASSERT_NE(file, nullptr);
    std::vector<int> results;
    std::vector<std::string> text;
    char line[CB_LINE];
    for (int i = 0; i < 10; ++i) {
        const int result = ReadQuoteLine(file, line);
        results.push_back(result);
        if (result == QLINE_END)
            break;
        text.emplace_back(line);
    }
    std::fclose(file);
    EXPECT_EQ(results, GetParam().results);
    EXPECT_EQ(text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Quotes, QuoteLine, ::testing::ValuesIn(kLineCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ' ')
            c = '_';
    return name;
});

} // namespace
