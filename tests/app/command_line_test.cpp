/*
 * Runs ReadCommandLine on a table of argument lists and compares the four globals it leaves. Each
 * case reads twice: a first list sets all four, then the case's own list is read, so a value that
 * is not reset shows up as a mismatch.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CommandLineCase {
    const char* name;
    std::vector<std::string> arguments; // after the program name
    std::string prodigy_path;
    std::string key_file;
    BOOL is_path_given;
    BOOL is_start_dl;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const CommandLineCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, SetsTheFourGlobals) {
    const CommandLineCase& c = GetParam();
    // Left-overs of an earlier reading must not survive.
    std::vector<std::string> stale = {"quotara", "/Pstale", "/Kstale", "/A"};
    std::vector<char*> stale_argv;
    for (auto& s : stale)
        stale_argv.push_back(s.data());
    ReadCommandLine(static_cast<int>(stale_argv.size()), stale_argv.data());

    std::vector<std::string> args = {"quotara"};
    args.insert(args.end(), c.arguments.begin(), c.arguments.end());
    // The pointers lead into the strings of args, so args must be complete before the first is
    // taken and stay unchanged until the call returns.
    std::vector<char*> argv;
    for (auto& s : args)
        argv.push_back(s.data());
    ReadCommandLine(static_cast<int>(argv.size()), argv.data());

    EXPECT_EQ(szProdigyPath, c.prodigy_path);
    EXPECT_EQ(szKeyFileName, c.key_file);
    EXPECT_EQ(bCmdSetProdigyPath, c.is_path_given);
    EXPECT_EQ(bCmdStartDL, c.is_start_dl);
}

// Longer than both buffers: 128 leaves 127 characters and a terminator, 256 leaves 255.
const std::string long_path(300, 'x');

// The default paths appear only when there is no argument at all; a lone "/" already leaves both
// texts empty. The first character is skipped, so "xkkeys.txt" is the letter k with the value
// "keys.txt".
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLine,
    ::testing::Values(
        CommandLineCase{
            "NoArguments", {}, "c:\\prodigy\\prodigy.exe", "c:\\prodigy\\key.txt", 0, 0},
        CommandLineCase{
            "KeyFileAndAutoStart", {"/Kd:\\keys\\mine.txt", "-a"}, "", "d:\\keys\\mine.txt", 0, 1},
        CommandLineCase{
            "ProdigyPath", {"/pd:\\prodigy\\prodigy.exe"}, "d:\\prodigy\\prodigy.exe", "", 1, 0},
        CommandLineCase{"EmptyProdigyPathStillCounts", {"/P"}, "", "", 1, 0},
        CommandLineCase{"SwitchCharacterIsNotChecked", {"xkkeys.txt", "?A"}, "", "keys.txt", 0, 1},
        CommandLineCase{"LaterArgumentReplacesEarlier",
                        {"/Kfirst.txt", "/kSECOND.TXT"},
                        "",
                        "SECOND.TXT",
                        0,
                        0},
        CommandLineCase{"UnknownLetterChangesNothing", {"/Xwhatever", "/"}, "", "", 0, 0},
        CommandLineCase{"OneCharacterArgument", {"A"}, "", "", 0, 0},
        CommandLineCase{"AutoStartIgnoresTheRest", {"/Afoo"}, "", "", 0, 1},
        CommandLineCase{"OverlongPathIsCut", {"/P" + long_path}, std::string(127, 'x'), "", 1, 0},
        CommandLineCase{
            "OverlongKeyFileIsCut", {"/K" + long_path}, "", std::string(255, 'x'), 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
