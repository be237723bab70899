// The standard file dialog driven by the scripted user: one file or several, by typing or by
// picking in the list; masks that ignore case; the initial path, file and drive; the names it
// hands back and their list; cancel; help reaching the filter procedure; a choice too long for
// the record.
#include "file_dialog.h"
#include "paths.h"
#include "pmwin.h"
#include "scripted_user.h"
#include "watchdog.h"
#include "working_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Drives the file dialog from a callback and compares what the callback saw with what the dialog
// wrote back. A test queues the callback on m_user, then calls WinFileDlg, which works the dialog
// through it before returning, so the locals captured by reference are checked after the call.
// Results come back in the FILEDLG made by record(). Its messages pass through filter_proc into
// the shared g_seen, which the help test reads. Host files under m_folder stand behind the drive
// letters.
struct Seen {
    ULONG msg;
    ULONG p1;
    ULONG p2;
    PVOID mp2;
};
// Global because filter_proc is a plain function pointer and cannot reach the fixture. SetUp
// empties it, so messages of one test do not show up in the next.
std::vector<Seen> g_seen;

// A filter procedure in the program's style: help is its own, the rest is the default's.
MRESULT filter_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // mp2 is kept twice: as a number for the source of a help command, and as the untouched
    // pointer for WM_INITDLG, where the address itself is compared.
    g_seen.push_back({msg, LONGFROMMP(mp1), LONGFROMMP(mp2), mp2});
    // Help stops here and does not reach the default procedure. Every other message, WM_INITDLG
    // included, is passed on and its result returned.
    if (msg == WM_HELP)
        return nullptr;
    return WinDefFileDlgProc(hwnd, msg, mp1, mp2);
}

class FileDialogs : public ::testing::Test {
  protected:
    // The queue needs the anchor block from WinInitialize, so the order is fixed. The four files
    // differ on purpose: two match *.txt in different case, notes.csv does not match, and
    // inner.txt lies one folder deeper.
    void SetUp() override {
        g_seen.clear();
        m_hab = WinInitialize(0);
        m_hmq = WinCreateMsgQueue(m_hab, 0);
        for (const char* name : {"prodigy/qtrack01.txt", "prodigy/QTRACK02.TXT",
                                 "prodigy/notes.csv", "prodigy/sub/inner.txt"})
            write(name);
    }
    // Drive D is unmapped here, not in the test that sets it, so the mapping is gone however that
    // test ends. The queue goes before the anchor block it was made with.
    void TearDown() override {
        unsetenv("QUOTARA_DRIVE_D");
        WinDestroyMsgQueue(m_hmq);
        WinTerminate(m_hab);
    }
    // Parent folders are made first, so a name such as prodigy/sub/inner.txt works in an empty
    // working folder.
    void write(const std::string& name) {
        fs::create_directories((m_folder.path() / name).parent_path());
        m_folder.write(name, "x\n");
    }
    // Starts from a zeroed record, so the result fields hold nothing but what the dialog writes.
    // extra is added to the flags. full_file must fit szFullFile with its terminator, as strcpy
    // has no limit.
    FILEDLG record(const char* full_file, ULONG extra = 0) {
        FILEDLG fild{};
        fild.cbSize = sizeof fild;
        fild.fl = FDS_CENTER | FDS_HELPBUTTON | FDS_OPEN_DIALOG | extra;
        fild.pszTitle = "Open Quote Track file(s)...";
        fild.pszOKButton = "Open";
        fild.pfnDlgProc = filter_proc;
        std::strcpy(fild.szFullFile, full_file);
        return fild;
    }
    std::string host(const std::string& name) const { return (m_folder.path() / name).string(); }
    // Copies the names out, so they outlive WinFreeFileDlgList. The list pointer is tested as well
    // as the count, because a single selection returns a count of 1 with a null list.
    static std::vector<std::string> names_of(const FILEDLG& fild) {
        std::vector<std::string> names;
        for (ULONG i = 0; fild.papszFQFilename != nullptr && i < fild.ulFQFCount; ++i)
            names.emplace_back((*fild.papszFQFilename)[i]);
        return names;
    }

    // Declared first, so it is built before the other members and destroyed after them, and spans
    // their setup and teardown.
    testkit::Watchdog m_watchdog{60};
    testkit::WorkingFolder m_folder; // c: maps into it
    testkit::ScriptedUser m_user;
    HAB m_hab = 0;
    HMQ m_hmq = 0;
};

} // namespace

TEST_F(FileDialogs, OneFileTypedInAFolderWhoseMaskIgnoresCase) {
    testkit::SeenFileDialog seen;
    std::vector<std::string> listed;
    m_user.on_next_file_dialog([&](testkit::FileDialogHands& hands) {
        seen = hands.see();
        listed = hands.listed();
        EXPECT_TRUE(hands.type_and_open({"qtrack01.txt"}));
    });
    // Folder and mask are in upper case while the folder on disk is prodigy. The name that comes
    // back carries the spelling on disk.
    FILEDLG fild = record("C:\\PRODIGY\\*.TXT");
    EXPECT_NE(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &fild), 0u);
    EXPECT_EQ(fild.lReturn, static_cast<LONG>(DID_OK));
    EXPECT_EQ(fild.lSRC, FDS_SUCCESSFUL);
    EXPECT_STREQ(fild.szFullFile, "C:\\prodigy\\qtrack01.txt");
    EXPECT_EQ(platform::resolve_path(fild.szFullFile), host("prodigy/qtrack01.txt"));
    // Without FDS_MULTIPLESEL the name is in szFullFile alone: no list, nothing to free, yet the
    // count is 1.
    EXPECT_EQ(fild.papszFQFilename, nullptr);
    EXPECT_EQ(fild.ulFQFCount, 1u);

    EXPECT_EQ(seen.title, "Open Quote Track file(s)...");
    EXPECT_EQ(seen.ok_text, "Open");
    EXPECT_EQ(seen.folder, host("prodigy"));
    EXPECT_EQ(seen.mask, "*.TXT");
    EXPECT_TRUE(seen.has_help);
    EXPECT_FALSE(seen.is_multiple);
    // The expected order is that of the character codes: 'Q' (0x51) comes before 'q' (0x71).
    // notes.csv and the sub folder are absent.
    EXPECT_EQ(listed, (std::vector<std::string>{"QTRACK02.TXT", "qtrack01.txt"}));
    // Centred on the screen, as the owner is the desktop.
    EXPECT_NEAR(seen.x + seen.cx / 2, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) / 2, 1);
    // The tolerance of 1 takes up the halving of odd sizes, as 301 / 2 gives 150.
    EXPECT_NEAR(seen.y + seen.cy / 2, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) / 2, 1);
}

TEST_F(FileDialogs, SeveralFilesTypedOrPickedInTheListComeBackAsAList) {
    using Pick = bool (testkit::FileDialogHands::*)(const std::vector<std::string>&);
    // Both ways of choosing have the same signature, so one member pointer runs the same checks
    // over typing and picking.
    for (Pick pick :
         {&testkit::FileDialogHands::type_and_open, &testkit::FileDialogHands::select_and_open}) {
        bool is_multiple = false;
        m_user.on_next_file_dialog([&](testkit::FileDialogHands& hands) {
            is_multiple = hands.see().is_multiple;
            EXPECT_TRUE((hands.*pick)({"QTRACK02.TXT", "qtrack01.txt"}));
        });
        FILEDLG fild = record("c:\\prodigy\\*.txt", FDS_MULTIPLESEL);
        ASSERT_NE(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &fild), 0u);
        EXPECT_TRUE(is_multiple);
        ASSERT_EQ(fild.lReturn, static_cast<LONG>(DID_OK));
        ASSERT_EQ(fild.ulFQFCount, 2u);
        std::vector<std::string> names = names_of(fild);
        EXPECT_EQ(names.front(), fild.szFullFile); // the first is also the full file
        // Sorted only after the check of the first name, since sorting may put another one in
        // front. Apart from that first name, the test leaves the order open.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"C:\\prodigy\\QTRACK02.TXT",
                                                   "C:\\prodigy\\qtrack01.txt"}));
        EXPECT_TRUE(WinFreeFileDlgList(fild.papszFQFilename));
        // The record still holds the old address after the list is freed, and a second call with
        // it has to be refused.
        EXPECT_FALSE(WinFreeFileDlgList(fild.papszFQFilename)); // only once
    }
    EXPECT_FALSE(WinFreeFileDlgList(nullptr));
}

TEST_F(FileDialogs, CancelOrNoChoiceLeavesTheRecordAsItWas) {
    m_user.on_next_file_dialog(
        [](testkit::FileDialogHands& hands) { EXPECT_TRUE(hands.cancel()); });
    for (int round = 0; round < 2; ++round) { // the second is cancelled by the scripted user
        FILEDLG fild = record("C:\\prodigy\\*.TXT", FDS_MULTIPLESEL);
        // The return value is nonzero for a cancelled dialog too. Which way it ended is told by
        // lReturn.
        EXPECT_NE(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &fild), 0u);
        EXPECT_EQ(fild.lReturn, static_cast<LONG>(DID_CANCEL));
        EXPECT_STREQ(fild.szFullFile, "C:\\prodigy\\*.TXT");
        EXPECT_EQ(fild.papszFQFilename, nullptr);
        EXPECT_EQ(fild.ulFQFCount, 0u);
    }
    EXPECT_EQ(m_user.file_dialogs().size(), 2u);

    FILEDLG bad = record("*.TXT");
    // With this flag gone the record no longer asks for an open dialog. The call fails before one
    // appears, so the count of dialogs stays at 2.
    bad.fl &= ~FDS_OPEN_DIALOG;
    EXPECT_EQ(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &bad), 0u);
    EXPECT_EQ(bad.lSRC, FDS_ERR_INVALID_PARAMETER);
    EXPECT_EQ(m_user.file_dialogs().size(), 2u);
}

TEST_F(FileDialogs, HelpReachesTheFilterProcedureAndTheDialogStaysOpen) {
    bool is_open_after_help = false;
    m_user.on_next_file_dialog([&](testkit::FileDialogHands& hands) {
        EXPECT_TRUE(hands.press_help());
        is_open_after_help = hands.is_open();
        // Help leaves the dialog open, so the callback has to close it itself.
        EXPECT_TRUE(hands.cancel());
    });
    FILEDLG fild = record("C:\\prodigy\\*.TXT");
    EXPECT_NE(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &fild), 0u);
    EXPECT_TRUE(is_open_after_help);
    EXPECT_EQ(fild.lReturn, static_cast<LONG>(DID_CANCEL));
    int helps = 0;
    for (const Seen& s : g_seen) {
        if (s.msg == WM_INITDLG) {
            // The message carries the address of the caller's own record, not of a copy.
            EXPECT_EQ(s.mp2, &fild);
        }
        if (s.msg == WM_HELP) {
            ++helps;
            EXPECT_EQ(s.p1, DID_HELP_PB);
            // The source of the command is in the low 16 bits of mp2, so the rest is masked off.
            EXPECT_EQ(s.p2 & 0xFFFF, CMDSRC_PUSHBUTTON);
        }
    }
    EXPECT_EQ(helps, 1);
    // An assertion, because front() on an empty vector is undefined.
    ASSERT_FALSE(g_seen.empty());
    EXPECT_EQ(g_seen.front().msg, WM_INITDLG);

    // Without the option there is no Help button.
    bool has_help = true;
    // has_help starts as true, so a callback that did not run would fail the check below.
    m_user.on_next_file_dialog([&](testkit::FileDialogHands& hands) {
        has_help = hands.see().has_help;
        hands.cancel();
    });
    fild = record("C:\\prodigy\\*.TXT");
    fild.fl &= ~FDS_HELPBUTTON;
    WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &fild);
    EXPECT_FALSE(has_help);
}

TEST_F(FileDialogs, TheInitialDriveFileAndFolderAreHonoured) {
    write("ddrive/data.csv");
    write("other/far.txt");
    setenv("QUOTARA_DRIVE_D", host("ddrive").c_str(), 1);
    // One opening of the dialog: what the record asks for, where it should open, what is typed and
    // the name expected back. An empty folder stands for the working folder itself, the root of
    // C:.
    struct Case {
        const char* full_file;
        const char* drive;
        const char* folder; // under the working folder
        const char* field;  // the file name field as it opens
        const char* typed;
        std::string chosen;
    };
    // The host path in the form the dialog returns: /a/other becomes \a\other.
    const std::string far_folder = [&] {
        std::string text = host("other");
        std::replace(text.begin(), text.end(), '/', '\\');
        return text;
    }();
    // In order: pszIDrive applies when the path names no drive; a drive in the path wins over it,
    // and the file name fills the field; with neither, the dialog opens at the root of C:. An
    // unmapped drive or a folder that does not exist falls back to that root too. Typed names may
    // lead through subfolders with forward slashes.
    const Case cases[] = {
        {"*.CSV", "D:", "ddrive", "", "data.csv", "D:\\data.csv"},
        {"C:\\prodigy\\qtrack01.txt", "D:", "prodigy", "qtrack01.txt", "qtrack01.txt",
         "C:\\prodigy\\qtrack01.txt"},
        {"*.txt", nullptr, "", "", "prodigy/sub/inner.txt", "C:\\prodigy\\sub\\inner.txt"},
        {"", "Q:", "", "", "prodigy/notes.csv", "C:\\prodigy\\notes.csv"}, // unmapped drive
        {"c:\\no such folder\\*.TXT", nullptr, "", "", "prodigy/notes.csv",
         "C:\\prodigy\\notes.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full_file);
        testkit::SeenFileDialog seen;
        m_user.on_next_file_dialog([&](testkit::FileDialogHands& hands) {
            seen = hands.see();
            EXPECT_TRUE(hands.type_and_open({c.typed}));
        });
        FILEDLG fild = record(c.full_file);
        fild.pszIDrive = c.drive;
        WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &fild);
        EXPECT_EQ(seen.folder,
                  std::string(c.folder).empty() ? m_folder.path().string() : host(c.folder));
        EXPECT_EQ(seen.file, c.field);
        EXPECT_EQ(fild.lReturn, static_cast<LONG>(DID_OK));
        EXPECT_EQ(fild.szFullFile, c.chosen);
    }

    // A folder that no drive holds comes back rooted, with backslashes, and resolves again.
    setenv("QUOTARA_DRIVE_C", host("prodigy").c_str(), 1);
    // C: now covers prodigy alone and D: still covers ddrive, so the folder other lies outside
    // both.
    m_user.on_next_file_dialog(
        [](testkit::FileDialogHands& hands) { EXPECT_TRUE(hands.type_and_open({"far.txt"})); });
    FILEDLG fild = record((far_folder + "\\*.TXT").c_str());
    WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &fild);
    unsetenv("QUOTARA_DRIVE_C");
    EXPECT_EQ(fild.szFullFile, far_folder + "\\far.txt");
    EXPECT_EQ(platform::resolve_path(fild.szFullFile), host("other/far.txt"));
}

// The full name would take 3 + 200 + 1 + 64 = 268 characters, more than the record holds, while
// the folder name and file name are each short enough for the host to create. The starting mask
// path, at 209 characters, still fits.
TEST_F(FileDialogs, AChoiceTooLongForTheRecordIsNotHandedOut) {
    const std::string folder(200, 'f');
    const std::string name = std::string(60, 'n') + ".txt";
    write(folder + "/" + name);
    m_user.on_next_file_dialog(
        [&](testkit::FileDialogHands& hands) { EXPECT_TRUE(hands.select_and_open({name})); });
    FILEDLG fild = record(("C:\\" + folder + "\\*.txt").c_str(), FDS_MULTIPLESEL);
    const std::string before = fild.szFullFile;
    // Nonzero again, although the choice is refused: the dialog did run, and the failure shows in
    // lReturn and lSRC.
    EXPECT_NE(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &fild), 0u);
    EXPECT_EQ(fild.lReturn, static_cast<LONG>(DID_ERROR));
    EXPECT_EQ(fild.lSRC, FDS_ERR_PATH_TOO_LONG);
    EXPECT_EQ(fild.szFullFile, before);
    EXPECT_EQ(fild.papszFQFilename, nullptr);
}
