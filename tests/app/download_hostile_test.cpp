// Downloads against key files and programs that misbehave, through the real pseudo-terminal:
// key-file bytes typed as they stand; key files that are not regular files (a FIFO, a folder),
// missing or holding a zero byte; what the transcript says of each and of the session's end;
// output while keys are typed left out of it (a terminal that echoes, a program that redraws
// its line after each key); a follow-up command that never ends; a test key file that a
// killed run left behind.
#include "demo_key_file.h"
#include "dl_transcript.h"
#include "download_run.h"
#include "process_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

using quotara_test::DownloadSequence;
using quotara_test::kPasteIntervalMs;

class HostileDownload : public DownloadSequence {
  protected:
    void start_with_transcripts(const std::string& program, const std::string& extra = "") {
        m_folder.write("quotara.ini", "[Quotara]\nQUOTARA_TRANSCRIPTS = \"1\"\n" + extra);
        start_with(program);
    }
    // A manual download of key_file up to the paste.
    void download_until_the_paste(const char* key_file, bool is_probe = true) {
        ASSERT_TRUE(DLStartManual(Parm.hwndClient, key_file));
        ASSERT_TRUE(wait_phase(DLPHASE_STARTING));
        pass_three_delays(is_probe);
    }
    // Time for a paste of that many keys, one timer tick each.
    void type_keys(int keys) {
        for (int key = 0; key < keys; key++) {
            advance(kPasteIntervalMs);
            settle();
        }
    }
    // The user closes the session window; the run ends.
    void close_the_session() {
        if (const HWND session = DosQuerySessionWindow(DLSessionId()))
            WinDestroyWindow(session);
        advance(ENDCHECK_MS);
        ASSERT_TRUE(wait_phase(DLPHASE_IDLE));
    }
    std::string transcript() const { return m_folder.read(TranscriptFileName()); }
    bool has_box(const std::string& text) const {
        for (const auto& box : box_texts())
            if (box == text)
                return true;
        return false;
    }
};

TEST_F(HostileDownload, KeyFileBytesReachTheSessionAsTheyStand) {
    start_with(QUOTARA_SESSION_PROBE);
    m_folder.write("keys.txt", "caf\xe9 \xff\x80\x04");
    download_until_the_paste("keys.txt");
    ASSERT_TRUE(wait_typed("caf\xe9 \xff\x80\x04"));
}

TEST_F(HostileDownload, KeyFilesThatAreNotTextFilesTypeNothingAndTheTranscriptSaysWhy) {
    start_with_transcripts(QUOTARA_SESSION_PROBE);
    ASSERT_EQ(mkfifo((m_folder.path() / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(m_folder.path() / "folder");
    m_folder.write("zero.txt", std::string("ab\0cd", 5));
    const struct {
        const char* key_file;
        std::string box;
        std::string reason;
    } cases[] = {
        {"fifo", "Could not open file: fifo",
         "no keys pasted: key file fifo could not be read: it is not a regular file"},
        {"folder", "Could not open file: folder",
         "no keys pasted: key file folder could not be read: it is not a regular file"},
        {"missing.txt", "Could not open file: missing.txt",
         "no keys pasted: key file missing.txt is missing"},
        {"zero.txt",
         "The key file zero.txt holds a zero byte: a key file is a text of keys, and nothing "
         "was typed.",
         "no keys pasted: key file zero.txt was refused: it holds a zero byte"},
    };
    for (const auto& c : cases) {
        download_until_the_paste(c.key_file);
        ASSERT_TRUE(testkit::pump_until([&] { return has_box(c.box); })) << c.key_file;
        type_keys(10);
        EXPECT_EQ(typed(), "") << c.key_file;
        close_the_session();
        const std::string text = transcript();
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_NE(text.find("session end: the session window was closed"), std::string::npos)
            << text;
        EXPECT_EQ(text.find("keys pasted\n"), std::string::npos) << text;
    }
}

TEST_F(HostileDownload, TheTranscriptSaysWhyTheSessionEnded) {
    start_with_transcripts(QUOTARA_SESSION_PROBE, "QUOTARA_SESSION_LIMIT = \"1\"\n");
    m_folder.write("keys.txt", "\x04");
    m_folder.write("stay.txt", "x");

    download_until_the_paste("keys.txt");
    ASSERT_TRUE(wait_typed("\x04"));
    ASSERT_TRUE(testkit::pump_until([&] { return !session_window_open(); }));
    advance(ENDCHECK_MS);
    ASSERT_TRUE(wait_phase(DLPHASE_IDLE));
    EXPECT_NE(transcript().find("session end: the program ended"), std::string::npos)
        << transcript();

    advance(1000); // another second: another transcript
    download_until_the_paste("stay.txt");
    ASSERT_TRUE(wait_typed("x\r"));
    advance(60 * 1000 - 3 * quotara_test::kDelayMs);
    ASSERT_TRUE(testkit::pump_until([&] { return !session_window_open(); }));
    advance(ENDCHECK_MS);
    ASSERT_TRUE(wait_phase(DLPHASE_IDLE));
    EXPECT_NE(transcript().find("session end: hung up at the session limit"), std::string::npos)
        << transcript();

    advance(1000);
    download_until_the_paste("stay.txt");
    ASSERT_TRUE(wait_typed("x\r"));
    const std::string name = TranscriptFileName();
    EndProgram();
    m_is_started = false;
    const std::string text = m_folder.read(name);
    EXPECT_NE(text.find("session end: Quotara was quit"), std::string::npos) << text;
}

// Whatever the echo looks like, no piece of a typed line reaches the transcript: a terminal
// that echoes (with /bin/cat, which prints the line once more), a program that redraws its
// line after each key.
TEST_F(HostileDownload, OutputWhileKeysAreTypedIsLeftOutOfTheTranscriptOfAnEchoingTerminal) {
    start_with_transcripts("/bin/cat");
    m_folder.write("keys.txt", "xy\n");
    download_until_the_paste("keys.txt", false);
    type_keys(10);
    const HWND session = DosQuerySessionWindow(DLSessionId());
    // The echo, then cat's own copy of the line, below it.
    ASSERT_TRUE(testkit::pump_until([&] {
        return testkit::session_row_text(session, 0) == "xy" &&
               (testkit::session_row_text(session, 1) == "xy" ||
                testkit::session_row_text(session, 2) == "xy");
    }));
    close_the_session();
    std::string text = transcript();
    EXPECT_EQ(text.find("xy"), std::string::npos) << text;
    EXPECT_NE(text.find("bytes of output while keys were typed left out]"), std::string::npos)
        << text;
}

TEST_F(HostileDownload, OutputWhileKeysAreTypedIsLeftOutOfTheTranscriptOfARedrawingProgram) {
    setenv("SESSION_PROBE_MODE", "redraw", 1);
    start_with_transcripts(QUOTARA_SESSION_PROBE);
    m_folder.write("secret.txt", "s3cr3t\n");
    download_until_the_paste("secret.txt");
    ASSERT_TRUE(wait_typed("s3cr3t\n\r")) << typed();
    ASSERT_TRUE(testkit::pump_until([&] {
        return testkit::session_row_text(DosQuerySessionWindow(DLSessionId()), 7) == "WELCOME";
    }));
    close_the_session();
    unsetenv("SESSION_PROBE_MODE");
    const std::string text = transcript();
    EXPECT_EQ(text.find("s3"), std::string::npos) << text;
    EXPECT_EQ(text.find("Password: s"), std::string::npos) << text;
    EXPECT_NE(text.find("output: WELCOME"), std::string::npos) << text;
    EXPECT_NE(text.find("bytes of output while keys were typed left out]"), std::string::npos)
        << text;
}

// A follow-up command that never ends is ended with whatever it started at its limit, and
// the next entry runs; its output and its end go to the transcript.
TEST_F(HostileDownload, AFollowUpCommandIsEndedAtItsLimitAndTheNextEntryRuns) {
    start_with_transcripts(QUOTARA_SESSION_PROBE, "QUOTARA_FOLLOWUP_LIMIT = \"1\"\n");
    m_folder.write("keys.txt", "\x04");
    add_entry(15, 0, "keys.txt", "echo started; sleep 120 & echo $! > sleep.pid; wait");
    const LONGLONG next = add_entry(15, 5, "keys.txt", "echo second; exit 3");
    command(IDM_STARTAUTODL);
    ASSERT_TRUE(testkit::pump_until([] { return DLIsArmed(); }));
    next_arm_check();
    ASSERT_TRUE(wait_phase(DLPHASE_STARTING));
    ASSERT_NO_FATAL_FAILURE(run_session_to_its_end());
    advance(ENDCHECK_MS);
    ASSERT_TRUE(wait_phase(DLPHASE_FOLLOWUP));
    ASSERT_TRUE(testkit::pump_until(
        [&] { return m_folder.exists("sleep.pid") && m_folder.read("sleep.pid").size() > 1; }));
    const pid_t sleeper = std::stoi(m_folder.read("sleep.pid"));
    const std::string first = TranscriptFileName();

    testing::internal::CaptureStderr();
    advance(60 * 1000 - 1);
    settle();
    EXPECT_EQ(DLPhase(), DLPHASE_FOLLOWUP);
    advance(1);
    ASSERT_TRUE(testkit::pump_until([&] { return DLPhase() == DLPHASE_IDLE; }));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Follow-up command ended: it ran longer than 1 minutes"),
              std::string::npos)
        << errors;
    EXPECT_TRUE(testkit::wait_for_process_end(sleeper));
    std::string text = m_folder.read(first);
    EXPECT_NE(text.find("command output: started\n"), std::string::npos) << text;
    EXPECT_NE(text.find("follow-up command ended at its limit of 1 minutes"), std::string::npos)
        << text;
    ASSERT_TRUE(testkit::pump_until([&] { return DLIsArmed() && lDownloadTime == next; }));
    EXPECT_EQ(usNumOfDLSchedule, 1);

    // The next entry runs as usual; its command's status goes to its transcript.
    advance(5 * 60 * 1000);
    next_arm_check();
    ASSERT_TRUE(wait_phase(DLPHASE_STARTING));
    ASSERT_NO_FATAL_FAILURE(run_session_to_its_end());
    advance(ENDCHECK_MS);
    ASSERT_TRUE(testkit::pump_until([&] { return usNumOfDLSchedule == 0; }, 20000));
    text = transcript();
    EXPECT_NE(TranscriptFileName(), first);
    EXPECT_NE(text.find("command output: second\n"), std::string::npos) << text;
    EXPECT_NE(text.find("follow-up command exit status: 3"), std::string::npos) << text;
}

// A run killed during a test download could not remove the test key file: the next start
// does. A file of the user's under that name stays.
TEST_F(HostileDownload, ATestKeyFileLeftByAKilledRunIsRemovedAtTheNextStart) {
    m_folder.write("demokeys.txt", "ABC\tpass\rj\rquote track\re\r\r");
    start_with(QUOTARA_SESSION_PROBE);
    EXPECT_FALSE(m_folder.exists("demokeys.txt"));

    m_folder.write("demokeys.txt", "my own notes\n");
    RemoveLeftDemoKeyFile();
    EXPECT_EQ(m_folder.read("demokeys.txt"), "my own notes\n");
}

} // namespace
