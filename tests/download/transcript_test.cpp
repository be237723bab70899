// Transcripts on their own, in a fresh working folder: output is recorded up to 10 MB and one
// line tells how much more was left out; the newest 100 transcripts stay; output while keys
// are typed is left out until the program's next line end or 2 s after the Enter.
#include "clock.h"
#include "dl_transcript.h"
#include "file_bytes.h"
#include "working_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

class Transcript : public ::testing::Test {
  protected:
    Transcript() { platform::clock::use_virtual(763750800); } // 15 March 1994
    ~Transcript() override {
        TranscriptEnd();
        platform::clock::use_real();
    }
    std::string text() const { return m_folder.read(TranscriptFileName()); }
    std::size_t count(const std::string& what) const {
        const std::string all = text();
        std::size_t n = 0;
        for (std::size_t i = all.find(what); i != std::string::npos; i = all.find(what, i + 1))
            n++;
        return n;
    }
    testkit::WorkingFolder m_folder;
};

TEST_F(Transcript, OutputStopsAtTenMegabytesWithOneLineForTheRest) {
    TranscriptBegin(1);
    const std::string line = std::string(99, 'a') + "\n";
    std::string burst;
    for (int i = 0; i < 1024; i++)
        burst += line;            // 100 KiB
    for (int i = 0; i < 120; i++) // 12 000 KiB
        TranscriptOutput(burst.data(), burst.size());
    TranscriptCommandOutput("more\n", 5);
    TranscriptLine("session end: the program ended");
    const std::string name = TranscriptFileName();
    TranscriptEnd();

    const auto size = std::filesystem::file_size(m_folder.path() / name);
    EXPECT_GT(size, CBTRANSCRIPTOUTPUT);
    EXPECT_LT(size, CBTRANSCRIPTOUTPUT + CBTRANSCRIPTOUTPUT / 3); // with the time stamps
    const std::string all = m_folder.read(name);
    const std::size_t left_out = all.find("bytes of output left out");
    ASSERT_NE(left_out, std::string::npos);
    EXPECT_EQ(all.find("bytes of output left out", left_out + 1), std::string::npos);
    const std::size_t number = all.rfind('[', left_out);
    const unsigned long long bytes = std::stoull(all.substr(number + 1));
    // The bound is on what is recorded; the line ends it drops come on top.
    const unsigned long long written = 120ull * burst.size() + 5;
    EXPECT_GE(bytes, written - CBTRANSCRIPTOUTPUT * line.size() / (line.size() - 1) - line.size());
    EXPECT_LE(bytes, written - CBTRANSCRIPTOUTPUT);
    // Events still go in after the bound.
    EXPECT_NE(all.find("session end: the program ended"), std::string::npos);
}

TEST_F(Transcript, TheNewestHundredStay) {
    // Older ones of the same second carry a number; other files are not transcripts.
    for (int day = 1; day <= 20; day++)
        for (const char* number : {"", "-2", "-3"}) {
            char name[64];
            std::snprintf(name, sizeof name, "quotara-dl-199402%02d-120000%s.txt", day, number);
            m_folder.write(name, "old\n");
        }
    for (int second = 0; second < 45; second++) {
        char name[64];
        std::snprintf(name, sizeof name, "quotara-dl-19940314-1200%02d.txt", second);
        m_folder.write(name, "newer\n");
    }
    for (const char* other : {"quotara-dl-notes.txt", "quotara-dl-19940101-000000.txt.bak"})
        m_folder.write(other, "the user's\n");
    TranscriptBegin(1);
    TranscriptEnd();

    std::size_t transcripts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("quotara-dl-199") && name.ends_with(".txt"))
            transcripts++;
    }
    EXPECT_EQ(transcripts, MAXTRANSCRIPTS);
    EXPECT_TRUE(m_folder.exists(TranscriptFileName()));
    EXPECT_TRUE(m_folder.exists("quotara-dl-19940314-120000.txt"));
    // 60 older and 45 newer and the new one: the six oldest go, the base name of a second
    // before its numbered ones.
    for (const char* gone : {"quotara-dl-19940201-120000.txt", "quotara-dl-19940201-120000-3.txt",
                             "quotara-dl-19940202-120000.txt", "quotara-dl-19940202-120000-3.txt"})
        EXPECT_FALSE(m_folder.exists(gone)) << gone;
    EXPECT_TRUE(m_folder.exists("quotara-dl-19940203-120000.txt"));
    EXPECT_TRUE(m_folder.exists("quotara-dl-19940203-120000-2.txt"));
    EXPECT_TRUE(m_folder.exists("quotara-dl-notes.txt"));
    EXPECT_TRUE(m_folder.exists("quotara-dl-19940101-000000.txt.bak"));
}

TEST_F(Transcript, OutputWhileKeysAreTypedIsLeftOutUntilTheNextLineEnd) {
    TranscriptBegin(1);
    TranscriptOutput("Password: ", 10);
    // A program that redraws its line after each key, echoing in its own way.
    for (const char* redraw : {"\r\x1b[KPassword: x", "\r\x1b[KPassword: xy"}) {
        TranscriptKeyTyped(0, 0);
        TranscriptOutput(redraw, std::strlen(redraw));
    }
    TranscriptKeyTyped(1, 0);
    TranscriptOutput("\r\nWelco", 7);
    TranscriptOutput("me\r\n", 4);
    // A terminal that echoes: its echo of Enter is passed, the program's next line end ends it.
    TranscriptKeyTyped(0, 1);
    TranscriptOutput("ab", 2);
    TranscriptKeyTyped(1, 1);
    TranscriptOutput("\r\n", 2);
    TranscriptOutput("ab\r\nMenu\r\n", 10);
    // No line end: 2 s after the Enter the output counts again.
    TranscriptKeyTyped(1, 1);
    TranscriptOutput("cd", 2);
    platform::clock::advance_ms(TYPINGQUIET_MS + 1);
    TranscriptOutput("Later\r\n", 7);
    TranscriptEnd();

    const std::string all = text();
    for (const char* piece : {"x", "xy", "ab", "cd"})
        EXPECT_EQ(all.find(std::string(": ") + piece + "\n"), std::string::npos) << all;
    EXPECT_EQ(all.find("ab"), std::string::npos) << all;
    EXPECT_NE(all.find("output: Password: \n"), std::string::npos) << all;
    EXPECT_NE(all.find("[33 bytes of output while keys were typed left out]\n"), std::string::npos)
        << all;
    EXPECT_NE(all.find("[8 bytes of output while keys were typed left out]\n"), std::string::npos)
        << all;
    EXPECT_NE(all.find("[2 bytes of output while keys were typed left out]\n"), std::string::npos)
        << all;
    EXPECT_NE(all.find("output: Menu\n"), std::string::npos) << all;
    EXPECT_NE(all.find("output: Later\n"), std::string::npos) << all;
    EXPECT_NE(all.find("output: Welcome\n"), std::string::npos) << all;
}

} // namespace
