// Sessions as the download sequence drives them: a terminal program started from its path
// with one argument, its screen kept as it drew it, keys pasted from the clipboard through the
// session window's system menu and paced on the layer clock, typing, the window closing when
// the program ends, and hang-ups with the child reaped.
#include "doscalls.h"
#include "dossession.h"
#include "gui_user.h"
#include "pmclipboard.h"
#include "pmwin.h"
#include "process_end.h"
#include "resources.h"
#include "session_screen.h"
#include "virtual_clock.h"
#include "watchdog.h"
#include "working_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using process_test::ends_within;

constexpr ULONG kPasteIntervalMs = 5;
constexpr ULONG kHangUpGraceMs = 3000;

class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        forget_probe_settings();
        m_hab = WinInitialize(0);
        m_hmq = WinCreateMsgQueue(m_hab, 0);
        // A name with a space: the argument must arrive as one.
        m_record = (m_folder.path() / "typed keys.txt").string();
    }
    void TearDown() override {
        if (m_id != 0 && testkit::session_has_child(m_id)) {
            DosStopSession(STOP_SESSION_SPECIFIED, m_id);
            m_clock.advance_ms(60 * 1000); // well past any grace period: nothing is left behind
            testkit::pump_until([&] { return !testkit::session_has_child(m_id); });
        }
        forget_probe_settings();
        WinDestroyMsgQueue(m_hmq);
        WinTerminate(m_hab);
    }

    // The start record as the download sequence fills it.
    STARTDATA start_data(const char* program, const char* inputs) {
        STARTDATA sd{};
        sd.Length = 60;
        sd.Related = SSF_RELATED_CHILD;
        sd.FgBg = SSF_FGBG_FORE;
        sd.TraceOpt = SSF_TRACEOPT_NONE;
        sd.PgmTitle = const_cast<PSZ>("Download Session");
        sd.PgmName = const_cast<PSZ>(program);
        sd.PgmInputs = const_cast<PSZ>(inputs);
        sd.InheritOpt = SSF_INHERTOPT_PARENT;
        sd.SessionType = SSF_TYPE_WINDOWEDVDM;
        sd.PgmControl = SSF_CONTROL_SETPOS;
        sd.InitXPos = 5;
        sd.InitYPos = 5;
        sd.InitXSize = 600;
        sd.InitYSize = 350;
        sd.ObjectBuffer = m_failed_module;
        sd.ObjectBuffLen = sizeof m_failed_module;
        return sd;
    }

    static void forget_probe_settings() {
        for (const char* name :
             {"SESSION_PROBE_MODE", "SESSION_PROBE_OUTPUT", "SESSION_PROBE_CHILD"})
            unsetenv(name);
    }

    // Starts the probe and waits until it has drawn its screen (or what is_drawn looks for).
    void start_probe(const std::function<bool(HWND frame)>& is_drawn = {}) {
        const STARTDATA sd = start_data(QUOTARA_SESSION_PROBE, m_record.c_str());
        ASSERT_EQ(DosStartSession(&sd, &m_id, &m_pid), NO_ERROR);
        ASSERT_NE(m_id, 0u);
        ASSERT_GT(m_pid, 0u);
        m_frame = testkit::session_frame(m_id);
        ASSERT_NE(m_frame, 0u);
        ASSERT_TRUE(testkit::pump_until([&] {
            return is_drawn ? is_drawn(m_frame)
                            : testkit::session_row_text(m_frame, 4) == "         XY";
        }));
        // The probe has made its record files: what it writes there wakes the waits below.
        m_record_changes = std::make_unique<testkit::FileWakeup>(
            std::vector<std::string>{m_record, m_record + ".hup"});
    }

    std::string recorded() const { return m_folder.read("typed keys.txt"); }
    // The process id of the child the probe started (SESSION_PROBE_CHILD).
    pid_t probe_child() const {
        const std::string pid = m_folder.read("typed keys.txt.child");
        return pid.empty() ? 0 : static_cast<pid_t>(std::stol(pid));
    }
    std::string hangup_record() const { return m_folder.read("typed keys.txt.hup"); }
    bool reaped() const {
        return !testkit::session_has_child(m_id) && kill(static_cast<pid_t>(m_pid), 0) != 0 &&
               errno == ESRCH;
    }

    // The key script step of a download: the text goes onto the clipboard as one item.
    static void put_on_clipboard(const std::string& text, ULONG extra_flags) {
        ASSERT_TRUE(WinOpenClipbrd(0));
        PVOID block = nullptr;
        ASSERT_EQ(DosAllocSharedMem(&block, nullptr, static_cast<ULONG>(text.size() + 1),
                                    OBJ_GIVEABLE | PAG_COMMIT | PAG_WRITE),
                  NO_ERROR);
        std::memcpy(block, text.c_str(), text.size() + 1);
        ASSERT_TRUE(WinEmptyClipbrd(0));
        ASSERT_TRUE(WinSetClipbrdData(0, reinterpret_cast<ULONG_PTR>(block), CF_TEXT,
                                      CFI_POINTER | CFI_OWNERFREE | extra_flags));
        ASSERT_TRUE(WinCloseClipbrd(0));
    }

    testkit::Watchdog m_watchdog{60};
    testkit::VirtualClock m_clock{2024, 3, 4, 9, 30, 0};
    testkit::WorkingFolder m_folder;
    HAB m_hab = 0;
    HMQ m_hmq = 0;
    std::string m_record;
    std::unique_ptr<testkit::FileWakeup> m_record_changes;
    char m_failed_module[100] = {};
    ULONG m_id = 0;
    PID m_pid = 0;
    HWND m_frame = 0;
};

TEST_F(SessionTest, TheTerminalKeepsWhatTheProgramDrew) {
    start_probe();
    EXPECT_EQ(testkit::session_row_text(m_frame, 0), "READY");
    const testkit::TerminalCellState r = testkit::session_cell(m_frame, 0, 0);
    EXPECT_EQ(r.text, "R");
    EXPECT_TRUE(r.bold);
    EXPECT_GT((r.foreground_rgb >> 16) & 0xFF, 0x80u) << std::hex << r.foreground_rgb;
    EXPECT_LT((r.foreground_rgb >> 8) & 0xFF, 0x40u) << std::hex << r.foreground_rgb;
    // After the colour reset, text is in the default colours again.
    const testkit::TerminalCellState x = testkit::session_cell(m_frame, 4, 9);
    EXPECT_EQ(x.text, "X");
    EXPECT_FALSE(x.bold);
    EXPECT_NE(x.foreground_rgb, r.foreground_rgb);
    EXPECT_EQ(testkit::session_cell(m_frame, 4, 8).text, "");
}

TEST_F(SessionTest, SystemMenuPasteTypesTheClipboardTextOneKeyPerInterval) {
    start_probe();
    // The download sequence samples the focus: the session's client, inside its frame.
    const HWND focus = WinQueryFocus(HWND_DESKTOP);
    ASSERT_EQ(WinQueryWindow(focus, QW_PARENT), m_frame);
    const HWND sysmenu = WinWindowFromID(WinQueryWindow(focus, QW_PARENT), FID_SYSMENU);
    ASSERT_NE(sysmenu, 0u);

    const std::string keys = "ABC\tpw\rj\rquote track\ne\r\r";
    put_on_clipboard(keys, CFI_PRIVATE);
    ASSERT_TRUE(WinFocusChange(HWND_DESKTOP, focus, 0));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(sysmenu, MM_SELECTITEM, MPFROM2SHORT(SC_PASTE_SESSION, TRUE),
                                    MPFROM2SHORT(0, TRUE))),
              static_cast<ULONG>(TRUE));
    // The private item was taken by the paste and is gone from the clipboard.
    EXPECT_FALSE(testkit::clipboard_holds_text(nullptr));

    for (std::size_t typed = 1; typed <= keys.size(); ++typed) {
        m_clock.advance_ms(kPasteIntervalMs);
        ASSERT_TRUE(testkit::pump_until([&] { return recorded().size() >= typed; }))
            << "key " << typed;
        ASSERT_EQ(recorded().size(), typed) << "more than one key in one interval";
    }
    EXPECT_EQ(recorded(), keys); // Enter arrives as a carriage return, the rest as written
    EXPECT_TRUE(WinIsWindow(m_hab, m_frame));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), focus);
}

TEST_F(SessionTest, TypedKeysReachTheProgramAndItsEndClosesTheWindow) {
    start_probe();
    const HWND client = WinWindowFromID(m_frame, FID_CLIENT);
    testkit::press_key(m_frame, 'h', 0, false);
    testkit::press_key(m_frame, 'i', 0, false);
    testkit::press_key(m_frame, 'd', AF_CONTROL, false); // the probe ends on Ctrl+D
    ASSERT_TRUE(testkit::pump_until([&] { return recorded() == "hi\x04"; })) << recorded();
    ASSERT_TRUE(testkit::pump_until([&] { return !WinIsWindow(m_hab, m_frame); }));
    EXPECT_TRUE(testkit::pump_until([&] { return reaped(); }));
    // The end of a download: the focus has left the session window.
    EXPECT_NE(WinQueryFocus(HWND_DESKTOP), client);
    EXPECT_EQ(DosStopSession(STOP_SESSION_SPECIFIED, m_id), ERROR_SMG_SESSION_NOT_FOUND);
    EXPECT_EQ(hangup_record(), "");
}

// A session window asked for at a place and size the screen cannot hold opens inside it.
TEST_F(SessionTest, ASessionWindowFitsTheScreen) {
    STARTDATA sd = start_data(QUOTARA_SESSION_PROBE, m_record.c_str());
    const LONG cx_screen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG cy_screen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    sd.InitXPos = static_cast<SHORT>(cx_screen / 2);
    sd.InitYPos = static_cast<SHORT>(-cy_screen / 2);
    sd.InitXSize = static_cast<USHORT>(cx_screen + 100);
    sd.InitYSize = static_cast<USHORT>(cy_screen + 100);
    ASSERT_EQ(DosStartSession(&sd, &m_id, &m_pid), NO_ERROR);
    m_frame = testkit::session_frame(m_id);
    ASSERT_NE(m_frame, 0u);
    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(m_frame, &swp));
    EXPECT_GE(swp.x, 0);
    EXPECT_GE(swp.y, 0);
    EXPECT_LE(swp.x + swp.cx, cx_screen);
    EXPECT_LE(swp.y + swp.cy, cy_screen);
    EXPECT_GT(swp.cx, cx_screen / 2); // shrunk to the screen, not to nothing
}

struct HangUpCase {
    const char* name;
    bool by_stop_session; // else the user closes the window
    bool child_ignores_hangup;
    bool has_child = false; // which ignores the hang-up
};

void PrintTo(const HangUpCase& c, std::ostream* os) {
    *os << c.name;
}

class SessionHangUpTest : public SessionTest, public ::testing::WithParamInterface<HangUpCase> {};

TEST_P(SessionHangUpTest, ClosingHangsTheProgramUpAndReapsIt) {
    if (GetParam().child_ignores_hangup)
        setenv("SESSION_PROBE_MODE", "ignore-hup", 1);
    if (GetParam().has_child)
        setenv("SESSION_PROBE_CHILD", "1", 1);
    start_probe();
    const pid_t child = probe_child();
    ASSERT_EQ(child != 0, GetParam().has_child);
    if (GetParam().by_stop_session)
        ASSERT_EQ(DosStopSession(STOP_SESSION_SPECIFIED, m_id), NO_ERROR);
    else
        testkit::close_frame(m_frame);
    ASSERT_TRUE(testkit::pump_until([&] { return !WinIsWindow(m_hab, m_frame); }));
    ASSERT_TRUE(testkit::pump_until([&] { return hangup_record().starts_with("HUP"); }));
    if (GetParam().child_ignores_hangup) {
        EXPECT_TRUE(testkit::session_has_child(m_id)); // it is given the grace period
        m_clock.advance_ms(kHangUpGraceMs);
    }
    EXPECT_TRUE(testkit::pump_until([&] { return reaped(); }));
    // What the program started goes with it.
    if (child != 0) {
        EXPECT_TRUE(ends_within(child, 5000));
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, SessionHangUpTest,
                         ::testing::Values(HangUpCase{"WindowClosed", false, false},
                                           HangUpCase{"SessionStopped", true, false},
                                           HangUpCase{"HangUpIgnoredThenKilled", false, true},
                                           HangUpCase{"ItsChildIgnoresHangUp", false, false, true},
                                           HangUpCase{"BothIgnoreHangUp", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char c : bytes) {
        text += digits[c >> 4];
        text += digits[c & 0xF];
    }
    return text;
}

struct OutputCase {
    const char* name;
    std::string bytes;
};

void PrintTo(const OutputCase& c, std::ostream* os) {
    *os << c.name;
}

class SessionHostileOutputTest : public SessionTest,
                                 public ::testing::WithParamInterface<OutputCase> {};

// Each of these crashed the program or froze its window for ever.
TEST_P(SessionHostileOutputTest, TheScreenGoesOnAndTheProgramKeepsRunning) {
    setenv("SESSION_PROBE_MODE", "print", 1);
    setenv("SESSION_PROBE_OUTPUT", hex(GetParam().bytes).c_str(), 1);
    start_probe([](HWND frame) { return testkit::session_row_text(frame, 0) == "PRINTED"; });
    testkit::press_key(m_frame, 'k', 0, false);
    EXPECT_TRUE(testkit::pump_until([&] { return recorded() == "k"; }));
}

INSTANTIATE_TEST_SUITE_P(
    Output, SessionHostileOutputTest,
    ::testing::Values(OutputCase{"SeventeenParameters",
                                 "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17m"},
                      OutputCase{"RepeatAfterALoneCombiningMark", "\x1b[H\xcc\x81\x1b[b"},
                      OutputCase{"RepeatAfterC1", "\xc2\x85\x1b[3b"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionTest, DuringAFloodTypingAndClosingStillWork) {
    setenv("SESSION_PROBE_MODE", "flood", 1);
    start_probe(
        [](HWND frame) { return testkit::session_row_text(frame, 0).starts_with("flood "); });
    testkit::press_key(m_frame, 'h', 0, false);
    testkit::press_key(m_frame, 'i', 0, false);
    ASSERT_TRUE(testkit::pump_until([&] { return recorded() == "hi"; })) << recorded();
    testkit::close_frame(m_frame);
    ASSERT_TRUE(testkit::pump_until([&] { return !WinIsWindow(m_hab, m_frame); }));
    EXPECT_TRUE(testkit::pump_until([&] { return reaped(); }));
}

struct QuitCase {
    const char* name;
    bool program_ignores_hangup;
};

void PrintTo(const QuitCase& c, std::ostream* os) {
    *os << c.name;
}

class SessionQuitTest : public SessionTest, public ::testing::WithParamInterface<QuitCase> {};

// The program's end destroys the GUI thread's queue: no session program, nor its child, which
// ignores the hang-up, outlives it, and the end waits out the grace period at most.
TEST_P(SessionQuitTest, NothingOfTheSessionOutlivesTheProgram) {
    if (GetParam().program_ignores_hangup)
        setenv("SESSION_PROBE_MODE", "ignore-hup", 1);
    setenv("SESSION_PROBE_CHILD", "1", 1);
    start_probe();
    const pid_t child = probe_child();
    ASSERT_GT(child, 0);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(WinDestroyMsgQueue(m_hmq));
    m_hmq = 0;
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(ends_within(static_cast<pid_t>(m_pid), 0)); // and reaped: its id is free
    EXPECT_FALSE(testkit::session_has_child(m_id));
    EXPECT_TRUE(ends_within(child, 2000));
    EXPECT_LT(took, std::chrono::milliseconds(kHangUpGraceMs + 1500));
}

INSTANTIATE_TEST_SUITE_P(Programs, SessionQuitTest,
                         ::testing::Values(QuitCase{"EndsOnHangUp", false},
                                           QuitCase{"IgnoresHangUp", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StartFailure {
    const char* name;
    const char* program; // relative to the working folder
    APIRET expected;
};

void PrintTo(const StartFailure& c, std::ostream* os) {
    *os << c.name;
}

class SessionStartFailureTest : public SessionTest,
                                public ::testing::WithParamInterface<StartFailure> {};

TEST_P(SessionStartFailureTest, ReportsTheReturnCodeAndOpensNoWindow) {
    m_folder.write("notes.txt", "not a program\n");
    chmod((m_folder.path() / "notes.txt").c_str(), 0644);
    std::filesystem::create_directory(m_folder.path() / "folder");
    const int windows_before = testkit::visible_top_level_windows();
    const HWND focus_before = WinQueryFocus(HWND_DESKTOP);

    const STARTDATA sd = start_data(GetParam().program, "");
    ULONG id = 99;
    PID pid = 99;
    EXPECT_EQ(DosStartSession(&sd, &id, &pid), GetParam().expected);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(pid, 0u);
    EXPECT_STREQ(m_failed_module, GetParam().program);
    EXPECT_EQ(testkit::visible_top_level_windows(), windows_before);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), focus_before);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, SessionStartFailureTest,
    ::testing::Values(StartFailure{"Missing", "c:\\prodigy\\prodigy.exe", ERROR_FILE_NOT_FOUND},
                      StartFailure{"NoPath", "", ERROR_FILE_NOT_FOUND},
                      StartFailure{"NotExecutable", "notes.txt", ERROR_ACCESS_DENIED},
                      StartFailure{"Folder", "folder", ERROR_ACCESS_DENIED}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
