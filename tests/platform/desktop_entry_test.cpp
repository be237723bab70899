// Program objects as desktop entries: the quoting of Exec and the escapes of the other values,
// the setup string with awkward folder names, the desktop folder xdg-user-dirs names, and an
// object created, replaced, found and removed on disk.
#include "file_bytes.h"
#include "host/desktop_entry.h"
#include "pmshell.h"
#include "working_folder.h"

#include <QImage>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace platform::host;

namespace {

// Checks how a program object becomes a desktop entry, first in the text functions and then on
// disk. The plain tests feed strings to the quoting, setup-string, folder and file-name functions,
// where an empty optional means that the input was refused or that there is no such folder. The
// ProgramObjects tests go through WinCreateObject, WinQueryObject and WinDestroyObject, and
// compare the files that appear and vanish under a working folder that serves as the home folder.
TEST(DesktopEntry, ExecIsQuotedAndEscapedByTheEntryRules) {
    // The expected texts carry two layers of escaping besides the C++ one: a backslash for the
    // quoted Exec argument, then a doubling of backslashes for the value as a whole. A dollar thus
    // gets two backslashes and a single backslash becomes four. A percent sign is doubled without
    // quotes, and a space or semicolon needs quotes alone.
    struct {
        const char* program;
        const char* exec;
    } cases[] = {
        {"/home/ann/Prodigy/QUOTARA.EXE", "/home/ann/Prodigy/QUOTARA.EXE"},
        {"/home/ann smith/QUOTARA.EXE", "\"/home/ann smith/QUOTARA.EXE\""},
        {"/home/100%/QUOTARA.EXE", "/home/100%%/QUOTARA.EXE"},
        {"/home/a$b/Q", "\"/home/a\\\\$b/Q\""},
        {"/home/say \"hi\"/Q", "\"/home/say \\\\\"hi\\\\\"/Q\""},
        {"/home/back\\slash/Q", "\"/home/back\\\\\\\\slash/Q\""},
        {"/home/tick`/Q", "\"/home/tick\\\\`/Q\""},
        {"/home/semi;colon/Q", "\"/home/semi;colon/Q\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exec_value(c.program).value_or("(none)"), c.exec) << c.program;
        // And read back, as an uninstall does to tell whose entry it is.
        EXPECT_EQ(exec_program(c.exec).value_or("(none)"), c.program) << c.exec;
    }
    // Reading back yields the program alone, without its arguments.
    EXPECT_EQ(exec_program("/usr/bin/other --flag %f").value_or(""), "/usr/bin/other");
    EXPECT_FALSE(exec_program("\"/open quote"));
    EXPECT_FALSE(exec_program(""));
    EXPECT_FALSE(exec_value("/home/new\nline/Q"));
    // The byte 0xFF cannot occur in UTF-8, whereas the two-byte letter in the next check is valid
    // and passes unquoted.
    EXPECT_FALSE(exec_value("/home/\xff/Q")); // not UTF-8
    EXPECT_EQ(exec_value("/home/caf\xc3\xa9/Q").value_or(""), "/home/caf\xc3\xa9/Q");
    // Values other than Exec get their backslashes doubled, but no quotes and no doubled percent
    // sign.
    EXPECT_EQ(string_value("/a\\b %u").value_or(""), "/a\\\\b %u");
}

TEST(DesktopEntry, SetupStringKeepsSemicolonsInsideFolderNames) {
    // The semicolon in c:\a;b stays in the value, while the one before EXENAME= ends it.
    const ProgramSetup setup =
        parse_program_setup("PROGTYPE=PM;ICONFILE=c:\\a;b\\quotara.ico;EXENAME=c:\\a;b\\quotara."
                            "EXE;STARTUPDIR=c:\\a;b\\");
    EXPECT_EQ(setup.program_type, "PM");
    EXPECT_EQ(setup.icon, "c:\\a;b\\quotara.ico");
    EXPECT_EQ(setup.program, "c:\\a;b\\quotara.EXE");
    EXPECT_EQ(setup.startup_folder, "c:\\a;b\\");
    // A closing semicolon is not part of the value, and an unknown key does not disturb those
    // after it.
    EXPECT_EQ(parse_program_setup("EXENAME=x;").program, "x");
    EXPECT_EQ(parse_program_setup("UNKNOWN=1;EXENAME=y").program, "y");
}

TEST(DesktopEntry, DesktopFolderComesFromUserDirs) {
    const std::string home = "/home/ann";
    // An empty text or a relative path falls back to Desktop under the home folder. A setting that
    // names the home folder itself means no desktop folder. Indented lines count, and a slash at
    // the end is dropped.
    struct {
        const char* text;
        const char* folder; // null: none
    } cases[] = {
        {"", "/home/ann/Desktop"},
        {"XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", "/home/ann/Bureau"},
        {"# comment\nXDG_DOWNLOAD_DIR=\"$HOME/dl\"\n  XDG_DESKTOP_DIR=\"/srv/desk/\"\n",
         "/srv/desk"},
        {"XDG_DESKTOP_DIR=\"$HOME/\"\n", nullptr}, // turned off
        {"XDG_DESKTOP_DIR=\"relative\"\n", "/home/ann/Desktop"},
    };
    for (const auto& c : cases) {
        const auto folder = desktop_folder(c.text, home);
        if (c.folder) {
            EXPECT_EQ(folder.value_or("(none)"), c.folder) << c.text;
        } else {
            EXPECT_FALSE(folder) << c.text;
        }
    }
    // A null and an empty data folder both fall back to .local/share under the home folder.
    EXPECT_EQ(applications_folder(nullptr, home), "/home/ann/.local/share/applications");
    EXPECT_EQ(applications_folder("", home), "/home/ann/.local/share/applications");
    EXPECT_EQ(applications_folder("/data", home), "/data/applications");
    EXPECT_EQ(entry_file_name("Quotara"), "quotara.desktop");
    // The slash must not survive in a file name, or it would name a subfolder.
    EXPECT_EQ(entry_file_name("My Tool/2"), "my-tool-2.desktop");
}

// Gives a test its own home folder holding a program file. The two variables are unset because a
// value from the user's session would send the entries somewhere other than entry() expects.
class ProgramObjects : public ::testing::Test {
  protected:
    ProgramObjects() {
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        // The name on disk is in capitals while the setup string says quotara.EXE; the entry must
        // carry the spelling on disk.
        m_folder.write("Prodigy/QUOTARA.EXE", "program");
    }
    fs::path entry() const { return m_folder.path() / ".local/share/applications/quotara.desktop"; }
    static constexpr const char* setup =
        "PROGTYPE=PM;ICONFILE=c:\\Prodigy\\quotara.ico;EXENAME=c:\\Prodigy\\quotara.EXE;"
        "STARTUPDIR=c:\\Prodigy\\";
    testkit::WorkingFolder m_folder;
};

TEST_F(ProgramObjects, CreateWritesTheEntryWithResolvedPathsAndReplacesOnlyWhenAsked) {
    fs::create_directories(m_folder.path() / "Desktop");
    const HOBJECT object =
        WinCreateObject("WPProgram", "Quotara", setup, "<WP_DESKTOP>", CO_REPLACEIFEXISTS);
    ASSERT_NE(object, 0u);
    const std::string home = m_folder.path().string();
    // The drive path c:\Prodigy turns into the Prodigy folder under home. There is no icon file in
    // this test, so Icon keeps a full path with the setup string's spelling.
    EXPECT_EQ(testkit::read_file(entry()),
              "[Desktop Entry]\nType=Application\nName=Quotara\nExec=" + home +
                  "/Prodigy/QUOTARA.EXE\nPath=" + home + "/Prodigy\nIcon=" + home +
                  "/Prodigy/quotara.ico\nTerminal=false\n");
    const fs::path copy = m_folder.path() / "Desktop/quotara.desktop";
    EXPECT_EQ(testkit::read_file(copy), testkit::read_file(entry()));
    struct stat info {};
    ASSERT_EQ(::stat(copy.c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IXUSR, 0u);

    // Three refusals that return 0: the object exists already, the class is not WPProgram, and the
    // setup string names no program. The lookup below shows that the first object outlives them.
    EXPECT_EQ(WinCreateObject("WPProgram", "Quotara", setup, "<WP_DESKTOP>", CO_FAILIFEXISTS), 0u);
    EXPECT_EQ(WinCreateObject("WPFolder", "Quotara", setup, "<WP_DESKTOP>", CO_REPLACEIFEXISTS),
              0u);
    EXPECT_EQ(
        WinCreateObject("WPProgram", "Quotara", "PROGTYPE=PM", "<WP_DESKTOP>", CO_REPLACEIFEXISTS),
        0u);

    const HOBJECT found = WinQueryObject("Quotara");
    ASSERT_NE(found, 0u);
    char program[512];
    ASSERT_TRUE(WinQueryObjectProgram(found, program, sizeof program));
    EXPECT_EQ(std::string(program), home + "/Prodigy/QUOTARA.EXE");
    EXPECT_FALSE(WinQueryObjectProgram(found, program, 8)); // does not fit
    EXPECT_TRUE(WinDestroyObject(found));
    EXPECT_FALSE(fs::exists(entry()));
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(WinQueryObject("Quotara"), 0u);
    // The handle is dead after the first destroy, so a second one reports failure.
    EXPECT_FALSE(WinDestroyObject(found));
    // Nothing half-written is left beside the entries.
    EXPECT_TRUE(fs::is_empty(entry().parent_path()));
}

TEST_F(ProgramObjects, DetailsAndATheIconReachTheMenu) {
    // A real icon file: the entry names it in the user's icon theme, where a PNG of it is.
    QImage icon(48, 48, QImage::Format_ARGB32);
    icon.fill(Qt::darkBlue);
    ASSERT_TRUE(icon.save(
        QString::fromStdString((m_folder.path() / "Prodigy/QUOTARA.ICO").string()), "ico"));
    const OBJECTDETAILS details = {"Stock Quote Charts", "Chart quotes", "Office;Finance;",
                                   "stock;chart;", "quotara"};
    // The details are not an argument of WinCreateObject: they are set before the call and cleared
    // with null after it, so they cannot reach a later object.
    WinSetObjectDetails(&details);
    const HOBJECT object =
        WinCreateObject("WPProgram", "Quotara", setup, "<WP_DESKTOP>", CO_REPLACEIFEXISTS);
    WinSetObjectDetails(nullptr);
    ASSERT_NE(object, 0u);
    const std::string home = m_folder.path().string();
    EXPECT_EQ(testkit::read_file(entry()),
              "[Desktop Entry]\nType=Application\nName=Quotara\nGenericName=Stock Quote "
              "Charts\nComment=Chart quotes\nExec=" +
                  home + "/Prodigy/QUOTARA.EXE\nPath=" + home +
                  "/Prodigy\nIcon=quotara\nTerminal=false\nCategories=Office;Finance;\nKeywords="
                  "stock;chart;\nStartupWMClass=quotara\n");
    // A missing or unreadable file would load as a null image of size 0 by 0 and fail the size
    // check.
    const QImage themed(QString::fromStdString(
        (m_folder.path() / ".local/share/icons/hicolor/48x48/apps/quotara.png").string()));
    EXPECT_EQ(themed.size(), QSize(48, 48));
    EXPECT_TRUE(WinDestroyObject(object));
    EXPECT_FALSE(fs::exists(m_folder.path() / ".local/share/icons/hicolor/48x48/apps/quotara.png"));
}

TEST(DesktopEntry, OptionalKeysAreLeftOutWhenEmptyAndRefusedWhenUncarriable) {
    EntryFields fields;
    fields.name = "Q";
    fields.program = "/q";
    fields.folder = "/";
    // With no icon and no details given, their keys are absent rather than written with empty
    // values.
    EXPECT_EQ(desktop_entry_text(fields).value_or(""),
              "[Desktop Entry]\nType=Application\nName=Q\nExec=/q\nPath=/\nTerminal=false\n");
    // A line break would split the value over two lines, so the whole entry is refused, not just
    // this key.
    fields.comment = "two\nlines";
    EXPECT_FALSE(desktop_entry_text(fields));
}

} // namespace
