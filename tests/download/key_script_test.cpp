// Key files as the download reads them and the script it pastes: lines as fgets reads them,
// CR LF read as LF, one Enter after each line, at most 128 keys; files that would overflow
// the line table or hide keys behind a zero byte are refused. The fuzz seeds of the reader
// run through the same checks.
#include "../../fuzz/fuzz_key_file.h"
#include "file_bytes.h"
#include "key_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct Script {
    bool is_refused;
    std::string keys;
};

Script ScriptOf(const std::string& file) {
    static CHAR lines[MAXKEYLINES][CCHKEYLINE];
    USHORT count = 0;
    if (ParseKeyFile(file.data(), file.size(), lines, &count) != KEYFILE_OK)
        return {true, ""};
    CHAR script[MAXKEYSCRIPT + 1];
    const LONG length = BuildKeyScript(lines, count, script, sizeof script);
    if (length < 0)
        return {true, ""};
    return {false, std::string(script, static_cast<std::size_t>(length))};
}

TEST(KeyScript, LinesJoinWithEnterAfterEach) {
    const std::string id_and_password = std::string("ABC\tpass\rj\rquote track\re\r\r");
    struct {
        std::string file;
        std::string keys;
    } cases[] = {
        {"abc", "abc\r"},
        {"abc\r\nde\r\n", "abc\n\rde\n\r"},
        {"abc\nde", "abc\n\rde\r"},
        {"", "\r"},
        {"\n", "\n\r"},
        {"a\rb\tc\n", "a\rb\tc\n\r"}, // a CR inside a line types Enter, a tab Tab
        {"x\r", "x\r\r"},             // a CR at the end is kept: there is no LF after it
        {id_and_password, id_and_password + "\r"},
    };
    for (const auto& c : cases) {
        const Script script = ScriptOf(c.file);
        EXPECT_FALSE(script.is_refused) << c.file;
        EXPECT_EQ(script.keys, c.keys) << c.file;
    }
    EXPECT_EQ(ScriptOf(id_and_password).keys.size(), 27u);
}

TEST(KeyScript, RefusesWhatWouldNotFitOrHidesKeys) {
    struct {
        const char* what;
        std::string file;
        bool is_refused;
    } cases[] = {
        {"127 keys and Enter", std::string(127, 'k'), false},
        {"128 keys and Enter", std::string(128, 'k'), true},
        {"64 empty lines", std::string(64, '\n'), false},
        {"65 empty lines", std::string(65, '\n'), true},
        {"a zero byte", std::string("ab\0cd", 5), true},
        {"a line longer than 255", std::string(300, 'x'), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScriptOf(c.file).is_refused, c.is_refused) << c.what;
    // 64 empty lines: 64 line feeds and 64 Enters is 128 keys exactly.
    EXPECT_EQ(ScriptOf(std::string(64, '\n')).keys.size(), 128u);
}

TEST(KeyScript, LongLinesSplitAsFgetsSplitsThem) {
    static CHAR lines[MAXKEYLINES][CCHKEYLINE];
    USHORT count = 0;
    const std::string file = std::string(300, 'x') + "\n";
    ASSERT_EQ(ParseKeyFile(file.data(), file.size(), lines, &count), KEYFILE_OK);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::string(lines[0]), std::string(255, 'x'));
    EXPECT_EQ(std::string(lines[1]), std::string(45, 'x') + "\n");
}

TEST(KeyScript, FuzzSeedsRunCleanly) {
    const auto folder = std::filesystem::path(QUOTARA_TEST_DATA) / ".." / ".." / "fuzz" / "corpus" /
                        "fuzz_key_file";
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    int seeds = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        const std::string bytes = testkit::read_file(file.path());
        EXPECT_TRUE(
            fuzz_key_file::check(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
            << file.path();
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
}

} // namespace
