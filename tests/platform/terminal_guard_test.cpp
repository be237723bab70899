// The guard in front of libvterm: ordinary output reaches the screen unchanged; hostile output
// (too many parameters, a repeat with nothing to repeat, endless sequences, a flood in one
// piece) neither crashes nor freezes the screen, which goes on drawing what follows. The
// fuzz target's seeds are replayed through the same entry.
#include "../../fuzz/fuzz_terminal.h"
#include "file_bytes.h"
#include "terminal_feed.h"
#include "watchdog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using testkit::guarded;

// The separator goes before every piece but the first: repeated("1", 3, ":") gives "1:1:1". A
// count of zero gives an empty text.
std::string repeated(const std::string& piece, int times, const std::string& between = "") {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += (i ? between : "") + piece;
    return text;
}

// Counts up from 1, so parameters(3) is "1;2;3". As the numbers differ, a lost or reordered
// parameter shows in a comparison.
std::string parameters(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += (i > 1 ? ";" : "") + std::to_string(i);
    return text;
}

struct PassCase {
    // Becomes part of the test's name, so it must be unique within the suite and made of letters,
    // digits or underscores.
    const char* name;
    std::string bytes;
};

// GoogleTest finds this by its name and argument type. Without it, a failure would print the raw
// bytes of the case, control characters included.
void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.name;
}

class GuardPasses : public ::testing::TestWithParam<PassCase> {};

TEST_P(GuardPasses, OrdinaryOutputUnchanged) {
    EXPECT_EQ(guarded(GetParam().bytes), GetParam().bytes);
}

// Sixteen parameters are the most that pass untouched; the suite below starts at seventeen. A
// repeat is allowed once a plain character has been printed, even with a colour change in between.
// The literals in "Escapes" are split because a hex escape takes in every hex digit after it:
// "\x1b7" would be read as one number, not as ESC and "7".
INSTANTIATE_TEST_SUITE_P(
    Output, GuardPasses,
    ::testing::Values(PassCase{"Text", "Prodigy\r\n\tID: \x08\x07"},
                      PassCase{"Utf8", "\xc3\xa9\xe2\x94\x80\xe4\xb8\x80\xf0\x9f\x98\x80"},
                      PassCase{"Colours", "\x1b[1;31mREADY\x1b[0m\x1b[38;5;208mx\x1b[38:2:1:2:3m"},
                      PassCase{"SixteenParameters", "\x1b[" + parameters(16) + "m"},
                      PassCase{"CursorAndModes",
                               "\x1b[5;10H\x1b[?25l\x1b[?1049h\x1b[2J\x1b[K\x1b[>c\x1b[6n"},
                      PassCase{"RepeatAfterAscii", "-\x1b[78b\x1b[1m\x1b[3b"},
                      PassCase{"Escapes", "\x1b"
                                          "7\x1b"
                                          "8\x1b(B\x1b)0\x1b#8\x1b"
                                          "c\x1bM\x1b=\x1b>"},
                      PassCase{"Strings", "\x1b]0;Download Session\x07\x1bP$qm\x1b\\\x1b_x\x1b\\"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ChangeCase {
    const char* name;
    std::string bytes;
    // The exact bytes that must come out, with nothing left over from what was dropped.
    std::string passed;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class GuardChanges : public ::testing::TestWithParam<ChangeCase> {};

// The guard has to remember an unfinished sequence from one read to the next. The cuts run from 0
// to the full length, so every split point is tried, including those inside an escape sequence or
// a UTF-8 character. ASSERT stops at the first bad cut instead of reporting thousands:
// "LongString" alone has 5008 of them.
TEST_P(GuardChanges, HostileOutputMadeHarmless) {
    EXPECT_EQ(guarded(GetParam().bytes), GetParam().passed);
    // However the output is cut into reads, the guard passes the same.
    for (std::size_t cut = 0; cut <= GetParam().bytes.size(); ++cut)
        ASSERT_EQ(guarded(GetParam().bytes, cut), GetParam().passed) << "cut at " << cut;
}

// In "ControlInsideManyParameters" the carriage return goes out first; the 8 parameters before it
// and the first 8 after it make 16, and the other 12 are dropped. "LongString" keeps "0;" and 4094
// letters, 4096 bytes in all, then is closed with ESC and a backslash, and its remainder is
// swallowed up to the bell. In "NotAControlSequence" the byte that breaks the sequence goes with
// it and the next one counts as text: "?" vanishes but "m" stays, and \xc3 vanishes but \xa9
// stays.
INSTANTIATE_TEST_SUITE_P(
    Output, GuardChanges,
    ::testing::Values(
        // Carried out where it stands, as libvterm does: before the sequence it interrupts.
        ChangeCase{"ControlInsideASequence", "\x1b[1\r;2H", "\r\x1b[1;2H"},
        ChangeCase{"SeventeenParameters", "\x1b[" + parameters(17) + "m",
                   "\x1b[" + parameters(16) + "m"},
        ChangeCase{"ManySubParameters", "\x1b[" + repeated("1", 40, ":") + "mA",
                   "\x1b[" + repeated("1", 16, ":") + "mA"},
        ChangeCase{"ControlInsideManyParameters",
                   "\x1b[" + parameters(8) + "\r;" + parameters(20) + "H",
                   "\r\x1b[" + parameters(8) + ";" + parameters(8) + "H"},
        ChangeCase{"RepeatFirst", "\x1b[b\x1b[5bx", "x"},
        ChangeCase{"RepeatAfterCombiningMark", "\xcc\x81\x1b[3b", "\xcc\x81"},
        ChangeCase{"RepeatAfterC1", "\xc2\x85\x1b[b", "\xc2\x85"},
        ChangeCase{"OverlongSequence", "\x1b[" + std::string(300, '1') + "mok", "ok"},
        ChangeCase{"OverlongEscape", "\x1b" + std::string(300, '(') + "Bok", "ok"},
        ChangeCase{"LongString", "\x1b]0;" + std::string(5000, 't') + "\x07ok",
                   "\x1b]0;" + std::string(4094, 't') + "\x1b\\ok"},
        ChangeCase{"CancelledSequence", "\x1b[1;2\x18x\x1b[3\x1a", "x"},
        ChangeCase{"EscapeRestartsASequence", "\x1b[" + parameters(20) + "\x1b[1m", "\x1b[1m"},
        ChangeCase{"ControlSequenceAfterIntermediates",
                   "\x1b+(\x1b" + std::string(300, '+') + "[" + parameters(17) + "m",
                   "\x1b[" + parameters(16) + "m"},
        ChangeCase{"StringAfterIntermediates", "\x1b ]0;t\x07", "\x1b]0;t\x07"},
        ChangeCase{"NotAControlSequence", "\x1b[1?mx\x1b[\xc3\xa9y", "mx\xa9y"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each of these crashed libvterm 0.1.4 or made it loop for ever.
struct HostileCase {
    // Need not be unique here: twelve cases share one name, and the suite adds the index.
    const char* name;
    std::string bytes;
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileOutput : public ::testing::TestWithParam<HostileCase> {
  protected:
    // A case that loops for ever would otherwise hang the whole run; this ends it after 60
    // seconds.
    testkit::Watchdog m_watchdog{60};
};

TEST_P(HostileOutput, NeitherCrashesNorFreezesTheScreen) {
    testkit::TerminalFeed screen;
    screen.feed(GetParam().bytes);
    screen.read_all();
    // Resets the attributes, moves the cursor home and clears the screen, so that row 0 depends on
    // this text alone and not on what the case left behind. Finding the text there proves that the
    // screen still parses and draws.
    screen.feed("\x1b[0m\x1b[H\x1b[2JStill here");
    EXPECT_EQ(screen.row_text(0), "Still here");
}

std::vector<HostileCase> hostile_cases() {
    std::vector<HostileCase> cases;
    // The same seventeen parameters end in twelve different commands, because the final byte
    // decides which command is handed the parameter list.
    for (const char* final_byte : {"m", "H", "r", "J", "K", "@", "P", "X", "L", "M", "S", "T"})
        cases.push_back({"SeventeenParameters", "\x1b[" + parameters(17) + final_byte});
    cases.push_back({"FortyParameters", "\x1b[?" + parameters(40) + "h"});
    cases.push_back({"ControlInsideSeventeenParameters", "\x1b[1;2;3\r;" + parameters(14) + "m"});
    cases.push_back({"SeventeenParametersAfterIntermediates", "\x1b+[" + parameters(17) + "m"});
    cases.push_back({"RepeatBeforeAnyCharacter", "\x1b[b"});
    cases.push_back({"RepeatAfterIntermediates", "\x1b+[x\x1b[b"});
    cases.push_back({"RepeatAfterCombiningMark", "\xcc\x81\x1b[b"});
    cases.push_back({"RepeatAfterC1", "\xc2\x85\x1b[9b"});
    // 4,194,304 bytes in a single feed.
    cases.push_back({"FourMegabytesAtOnce", std::string(4 << 20, 'x')});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Output, HostileOutput, ::testing::ValuesIn(hostile_cases()),
                         [](const auto& info) {
                             // GoogleTest refuses duplicate names within a suite; the index turns
                             // the shared one into SeventeenParameters_0, SeventeenParameters_1
                             // and so on.
                             return std::string(info.param.name) + "_" + std::to_string(info.index);
                         });

TEST(TerminalScreenFlood, AFloodInOnePieceIsDrawnAsWritten) {
    testkit::TerminalFeed screen;
    std::string flood;
    for (int line = 0; line < 200000; ++line)
        flood += "line " + std::to_string(line) + "\r\n";
    screen.feed(flood);
    EXPECT_EQ(screen.row_text(screen.rows() - 2), "line 199999");
    EXPECT_EQ(screen.row_text(0), "line " + std::to_string(200000 - screen.rows() + 1));
}

// Nothing is compared after a seed is fed: a crash, or a hang that the watchdog ends, is the
// failure.
TEST(TerminalFuzzSeeds, RunCleanly) {
    testkit::Watchdog watchdog{60};
    const auto folder = std::filesystem::path(QUOTARA_TEST_DATA) / ".." / ".." / "fuzz" / "corpus" /
                        "fuzz_terminal";
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string bytes = testkit::read_file(entry.path());
        fuzz_terminal::feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++seeds;
    }
    // An empty folder would otherwise let the test pass without replaying anything.
    EXPECT_GT(seeds, 0);
}

} // namespace
