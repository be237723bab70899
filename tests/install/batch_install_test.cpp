// The installer run without a window, as a process: what lands in the destination, the
// desktop entry, what a re-run keeps, the failures and their exit codes, and the removal.
#include "dosfilelock.h"
#include "install_folders.h"
#include "tool_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using install_test::InstallFolders;
using install_test::k_product_files;
using install_test::read_file;

namespace {

// Building m_folders sets HOME and the installer's source folder in this process's environment
// before a test body runs, and the tests count on the installer they start seeing that
// environment. A test that changes another variable has to do so before its call of install() and
// put it back afterwards.
class BatchInstall : public ::testing::Test {
  protected:
    // The arguments given replace the default list instead of adding to it, so a call with its own
    // options has to name "--batch" again unless it asks for another action such as "--uninstall".
    tool_test::ToolRun install(std::vector<std::string> args = {"--batch"}) {
        tool_test::ToolOptions options;
        options.program = QUOTARA_INSTALLER;
        return tool_test::run_tool(args, options);
    }
    // Only text closed by a newline becomes a line: "a\nb" gives just "a", and empty text gives an
    // empty vector. An unfinished last line therefore makes a comparison with the expected lines
    // fail.
    std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> result;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            result.push_back(text.substr(start, end - start));
        return result;
    }
    InstallFolders m_folders;
};

TEST_F(BatchInstall, CleanInstallCopiesTheTenFilesAndWritesAnEntryThatStartsTheProgram) {
    const auto run = install();
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    for (const auto& name : k_product_files)
        EXPECT_EQ(read_file(m_folders.destination() / name), m_folders.source_bytes(name)) << name;
    // The fixture gives the source program mode 0644, so the execute bit seen here can only come
    // from the installer.
    EXPECT_TRUE(install_test::is_executable(m_folders.destination() / "QUOTARA.EXE"));

    // Eleven status lines and the PATH advice make twelve. The whole output is compared, so one
    // extra, missing or reordered line fails the test.
    std::vector<std::string> expected = install_test::status_of_a_clean_install();
    expected.push_back("Please include " + m_folders.destination().string() +
                       " in the PATH variable in your shell's start-up file (~/.profile).");
    EXPECT_EQ(lines(run.out), expected);

    // The home folder's name holds a space, "%", "$" and a quote: all survive the quoting.
    std::string report;
    EXPECT_TRUE(install_test::passes_validator(m_folders.entry(), &report)) << report;
    // Reading a key that is absent from the map adds it with an empty value, so the checks for
    // non-empty texts below also catch keys the entry lacks.
    auto keys = install_test::entry_keys(m_folders.entry());
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Name"], "Quotara");
    EXPECT_EQ(keys["Path"], m_folders.destination().string());
    // The test's icon file is no image, so the entry names the file itself.
    EXPECT_EQ(keys["Icon"], (m_folders.destination() / "QUOTARA.ICO").string());
    EXPECT_EQ(keys["Categories"], "Office;Finance;");
    EXPECT_EQ(keys["StartupWMClass"], "quotara");
    EXPECT_FALSE(keys["Comment"].empty());
    EXPECT_FALSE(keys["GenericName"].empty());
    EXPECT_FALSE(keys["Keywords"].empty());
    // Two layers are undone in turn: entry_keys has already removed the string escapes, and
    // exec_arguments now removes the quoting. A single argument must come out although the path
    // holds spaces; an unquoted path would be split or refused.
    const auto arguments = install_test::exec_arguments(keys["Exec"]);
    ASSERT_TRUE(arguments) << keys["Exec"];
    EXPECT_EQ(*arguments,
              std::vector<std::string>{(m_folders.destination() / "QUOTARA.EXE").string()});
    // No desktop folder: no copy is made anywhere else.
    EXPECT_FALSE(fs::exists(m_folders.home() / "Desktop"));
}

TEST_F(BatchInstall, EntryGoesToTheDataFolderAndAnExistingDesktopFolder) {
    fs::create_directories(m_folders.home() / "Bureau");
    // write_file makes no folders, so .config has to exist before user-dirs.dirs is written into
    // it.
    fs::create_directories(m_folders.home() / ".config");
    install_test::write_file(
        m_folders.home() / ".config/user-dirs.dirs",
        "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
    const fs::path data = m_folders.home() / "data";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    const auto run = install();
    // The variable is cleared before the first assertion, because a failed ASSERT leaves the test
    // at once and would otherwise leave it set for whatever runs next in this process.
    unsetenv("XDG_DATA_HOME");
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    const fs::path entry = data / "applications/quotara.desktop";
    ASSERT_TRUE(fs::exists(entry));
    EXPECT_FALSE(fs::exists(m_folders.entry()));
    const fs::path copy = m_folders.home() / "Bureau/quotara.desktop";
    // The desktop's copy must match the entry in the data folder byte for byte; only its execute
    // bit is checked separately.
    EXPECT_EQ(read_file(copy), read_file(entry));
    EXPECT_TRUE(install_test::is_executable(copy)); // file managers start only those
}

TEST_F(BatchInstall, RerunReplacesProgramFilesAndKeepsTheProfileAndTracks) {
    ASSERT_EQ(install().exit_code, 0);
    const fs::path dest = m_folders.destination();
    // Three kinds of user data are set up: an edited profile, a product track with other contents,
    // and a track that is no product file at all.
    install_test::write_file(dest / "QUOTARA.INI", "[Quotara]\nedited = \"by the user\"\n");
    install_test::write_file(dest / "AMD.QTS", "1\n05/12/1994,16:05,52.375000,-0.250000,52.500000,"
                                               "52.625000,52.125000,1234500\n");
    install_test::write_file(dest / "ZZZ.QTS", "0\n");
    const std::string previous_entry = read_file(m_folders.entry());
    // With the first entry gone, finding the same bytes at the end shows that the second run wrote
    // the entry anew and did not merely leave the old one in place.
    fs::remove(m_folders.entry());
    m_folders.set_source("README.TXT", "a newer README\n");
    m_folders.set_source("QUOTARA.EXE", "a newer program\n");
    // This gives the installer a changed AMD.QTS to copy. The user's track begins with "1" and a
    // newline, the new sample with "newer", so the first two characters tell which one survived.
    m_folders.set_source("AMD.QTS", "newer sample quotes\n");

    const auto run = install();
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(read_file(dest / "README.TXT"), "a newer README\n");
    EXPECT_EQ(read_file(dest / "QUOTARA.EXE"), "a newer program\n");
    EXPECT_EQ(read_file(dest / "QUOTARA.INI"), "[Quotara]\nedited = \"by the user\"\n");
    EXPECT_EQ(read_file(dest / "AMD.QTS").substr(0, 2), "1\n");
    EXPECT_EQ(read_file(dest / "ZZZ.QTS"), "0\n");
    EXPECT_EQ(read_file(m_folders.entry()), previous_entry);
    // Nothing but the product's files, the record and the user's extra track: no temporary
    // files left.
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& file : fs::directory_iterator(dest))
        ++count;
    // Ten product files, QUOTARA.LST and ZZZ.QTS make twelve.
    EXPECT_EQ(count, k_product_files.size() + 2);
}

TEST_F(BatchInstall, MissingSourceFileStopsThereWithoutAnEntry) {
    fs::remove(m_folders.source() / "QUOTARA.ICO");
    const auto run = install();
    EXPECT_EQ(run.exit_code, 2);
    const auto out = lines(run.out);
    // The size is unsigned, so with fewer than two lines the index size() - 2 would wrap round;
    // the assertion has to stop the test first.
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[out.size() - 2],
              "ERROR_FILE_NOT_FOUND: " + (m_folders.source() / "QUOTARA.ICO").string());
    EXPECT_EQ(out.back(), "Installation Failed. Return Code = 2");
    // The list stands in copy order. QUOTARA.ICO has index 3, so README.TXT, QUOTARA.EXE and
    // QUOTARA.INI (0 to 2) are already there, while the icon and all that follow it are not.
    for (std::size_t i = 0; i < k_product_files.size(); ++i)
        EXPECT_EQ(fs::exists(m_folders.destination() / k_product_files[i]), i < 3)
            << k_product_files[i];
    EXPECT_FALSE(fs::exists(m_folders.entry()));
}

TEST_F(BatchInstall, FoldersThatDoNotWorkFailOnTheFirstFile) {
    // The slash and 253 letters make 254 characters, and "/README.TXT" adds 11, for 265 in all.
    const std::string long_folder = "/" + std::string(253, 'x');
    // When the destination is too long for a file name, the message still names the source file
    // being copied; when the source is too long, it names the source path; a folder longer than
    // the field is named by itself.
    struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--batch", "--dest", "c:\\NoSuchFolder"}, "ERROR_PATH_NOT_FOUND."},
        // Fits the field, but not with a file name after it: no cut name is tried.
        {{"--batch", "--dest", long_folder},
         "ERROR_FILENAME_EXCED_RANGE: " + (m_folders.source() / "README.TXT").string()},
        {{"--batch", "--source", long_folder},
         "ERROR_FILENAME_EXCED_RANGE: " + long_folder + "/README.TXT"},
        // Longer than the field.
        {{"--batch", "--dest", std::string(300, 'y')},
         "ERROR_FILENAME_EXCED_RANGE: " + std::string(300, 'y')},
    };
    for (const auto& c : cases) {
        const auto run = install(c.args);
        EXPECT_EQ(run.exit_code, 2) << c.message;
        // The newline belongs to the match, so the message must end there: a path with further
        // text after it would not pass.
        EXPECT_NE(run.out.find(c.message + "\n"), std::string::npos) << run.out;
        EXPECT_FALSE(fs::exists(m_folders.destination() / "README.TXT"));
        EXPECT_FALSE(fs::exists(m_folders.entry()));
    }
}

// A file-size limit makes a write fail like a full disk, whether or not the signal it raises
// was already ignored by whoever started the installer (a shell's "ulimit -f" does not).
TEST_F(BatchInstall, AFileSizeLimitFailsLikeAFullDiskAndLeavesNoPartialFile) {
    // The program's 262144 bytes exceed the limit of 65536, while README.TXT stays far below it.
    // The first copy therefore succeeds and the second fails partway.
    m_folders.set_source("QUOTARA.EXE", std::string(256 * 1024, 'p'));
    // Both rounds use the same destination, so the second starts with the README.TXT and the
    // record left by the first and must end with the same two files.
    for (const bool is_sigxfsz_ignored : {true, false}) {
        tool_test::ToolOptions options;
        options.program = QUOTARA_INSTALLER;
        options.file_size_limit = 64 * 1024;
        options.is_sigxfsz_ignored = is_sigxfsz_ignored;
        const auto run = tool_test::run_tool({"--batch"}, options);
        // Two numbers are involved: the process exits with 2, as for other failed copies, while
        // the printed return code is 112. The signal goes into the message because a run killed by
        // it would have no ordinary exit code.
        EXPECT_EQ(run.exit_code, 2) << "signal " << run.signal;
        EXPECT_NE(run.out.find("ERROR_DISK_FULL.\nInstallation Failed. Return Code = 112\n"),
                  std::string::npos)
            << run.out;
        std::set<std::string> names;
        for (const auto& file : fs::directory_iterator(m_folders.destination()))
            names.insert(file.path().filename().string());
        // Comparing the full set of names rules out both a cut QUOTARA.EXE and a leftover
        // temporary file under some other name.
        EXPECT_EQ(names, (std::set<std::string>{"QUOTARA.LST", "README.TXT"}));
        EXPECT_FALSE(fs::exists(m_folders.entry()));
    }
}

TEST_F(BatchInstall, AnEntryThatCannotBeWrittenIsReported) {
    // A plain file stands where the data folder should be, so no applications folder can be made
    // beneath it.
    const fs::path not_a_folder = m_folders.home() / "data-file";
    install_test::write_file(not_a_folder, "");
    setenv("XDG_DATA_HOME", not_a_folder.c_str(), 1);
    const auto run = install();
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_NE(run.out.find("The desktop entry for Quotara could not be written.\n"),
              std::string::npos);
    // Exit code 3 marks a failure after the copying: all ten files are in place and only the entry
    // is absent.
    for (const auto& name : k_product_files)
        EXPECT_TRUE(fs::exists(m_folders.destination() / name)) << name;
}

TEST_F(BatchInstall, UninstallRemovesTheProgramAndTheEntryAndKeepsTheUsersFiles) {
    ASSERT_EQ(install().exit_code, 0);
    install_test::write_file(m_folders.destination() / "ZZZ.QTS", "0\n");
    const auto run = install({"--uninstall"});
    ASSERT_EQ(run.exit_code, 0) << run.out;
    for (const auto& name : k_product_files) {
        // The profile and the tracks stay even when they are unchanged since the install, as they
        // are here. The other four product files must go.
        const bool is_kept = name == "QUOTARA.INI" || name.ends_with(".QTS");
        EXPECT_EQ(fs::exists(m_folders.destination() / name), is_kept) << name;
    }
    EXPECT_TRUE(fs::exists(m_folders.destination() / "ZZZ.QTS"));
    EXPECT_FALSE(fs::exists(m_folders.entry()));
    EXPECT_EQ(install({"--uninstall"}).exit_code, 0); // nothing left to remove is no failure
    EXPECT_EQ(install({"--frobnicate"}).exit_code, 1);
    // The files removed are named as the system names them.
    EXPECT_NE(run.out.find("Removed " + (m_folders.destination() / "QUOTARA.EXE").string() + "\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find('\\'), std::string::npos) << run.out;
}

TEST_F(BatchInstall, WithoutItsDestinationTheBatchRunNamesTheFolder) {
    // The fixture makes this folder itself, so it has to be removed to get a default destination
    // that does not exist.
    fs::remove_all(m_folders.destination());
    const auto run = install();
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.out.find("ERROR_PATH_NOT_FOUND.\nThe folder " + m_folders.destination().string() +
                           " does not exist: make it, or name another with --dest DIR.\n"),
              std::string::npos)
        << run.out;
    // A destination the user named is the user's to check: the table's message alone.
    const auto named = install({"--batch", "--dest", (m_folders.home() / "missing").string()});
    EXPECT_EQ(named.exit_code, 2);
    EXPECT_EQ(named.out.find("The folder"), std::string::npos) << named.out;
}

TEST_F(BatchInstall, HelpAndVersionExitWithZeroAndNoWindow) {
    tool_test::ToolOptions options;
    options.program = QUOTARA_INSTALLER;
    // The display variables carry no value here, so neither option may depend on a window system
    // being present.
    options.environment = {{"DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt}};
    const auto help = tool_test::run_tool({"--help"}, options);
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_TRUE(help.out.starts_with("usage: install")) << help.out;
    EXPECT_EQ(help.err, "");
    const auto version = tool_test::run_tool({"--version"}, options);
    EXPECT_EQ(version.exit_code, 0);
    // The version output is compared whole, newline included, while the help text is checked only
    // by its beginning and may grow.
    EXPECT_EQ(version.out, std::string("install ") + QUOTARA_VERSION + "\n");
}

// Uninstall removes only what it can tell it installed: files never installed into a folder,
// and files changed since, stay and are named; the desktop entry of another copy stays. The
// paths it prints are the folder's own, with no backslash.
TEST_F(BatchInstall, UninstallRemovesOnlyTheFilesItInstalledAndOnlyItsOwnEntry) {
    ASSERT_EQ(install().exit_code, 0);
    const fs::path dest = m_folders.destination();
    const fs::path other = m_folders.home() / "b";
    // This folder holds two files with product names but no QUOTARA.LST, since nothing was
    // installed into it. A matching name alone must not get a file deleted.
    fs::create_directories(other);
    install_test::write_file(other / "README.TXT", "the user's own notes\n");
    install_test::write_file(other / "QUOTARA.HLP", "the user's own help\n");

    auto run = install({"--uninstall", "--dest", other.string()});
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(read_file(other / "README.TXT"), "the user's own notes\n");
    EXPECT_EQ(read_file(other / "QUOTARA.HLP"), "the user's own help\n");
    EXPECT_NE(
        run.out.find("Kept " + (other / "README.TXT").string() + ": Quotara did not install it\n"),
        std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("Removed"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("The desktop entry for Quotara starts another copy of it; it stays.\n"),
              std::string::npos)
        << run.out;
    // The entry starts the copy in the default destination, so removing from another folder must
    // leave it in place.
    EXPECT_TRUE(fs::exists(m_folders.entry()));
    // The uninstall must not leave a record behind in a folder that had none.
    EXPECT_FALSE(fs::exists(other / "QUOTARA.LST"));

    // In the installed copy a changed file stays; the rest goes, and so does the entry.
    install_test::write_file(dest / "README.TXT", "edited by the user\n");
    run = install({"--uninstall", "--dest", dest.string()});
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(read_file(dest / "README.TXT"), "edited by the user\n");
    EXPECT_NE(run.out.find("Kept " + (dest / "README.TXT").string() +
                           ": it is not the file Quotara installed\n"),
              std::string::npos)
        << run.out;
    for (const char* name : {"QUOTARA.EXE", "QUOTARA.ICO", "QUOTARA.HLP"}) {
        EXPECT_FALSE(fs::exists(dest / name)) << name;
        EXPECT_NE(run.out.find("Removed " + (dest / name).string() + "\n"), std::string::npos)
            << run.out;
    }
    EXPECT_EQ(run.out.find('\\'), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(m_folders.entry()));
    // The record goes too, although the edited README.TXT it covered stays behind.
    EXPECT_FALSE(fs::exists(dest / "QUOTARA.LST"));
}

// A second installer into the same folder waits for the first one.
TEST_F(BatchInstall, ASecondInstallerIntoTheSameFolderWaitsForTheFirst) {
    HFILELOCK lock = 0;
    const std::string record = (m_folders.destination() / "QUOTARA.LST").string();
    // The test takes the lock on the installer's own record, creating the file if needed, before
    // the installer starts. The assertion comes before the thread exists, so failing here leaves
    // no thread unjoined.
    ASSERT_EQ(DosLockFile(record.c_str(), FLK_EXCLUSIVE | FLK_CREATE, 0, &lock), NO_ERROR);
    // The handle is captured by value and released after 1500 ms. The installer has to reach the
    // lock within that time for its waiting line to appear.
    std::thread holder([lock] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        DosUnlockFile(lock);
    });
    const auto waited = install();
    // The join comes before the next assertion: leaving the test with a thread still joinable
    // would end the whole process through std::terminate.
    holder.join();
    ASSERT_EQ(waited.exit_code, 0) << waited.out;
    EXPECT_EQ(lines(waited.out).front(), "Another installation into " +
                                             m_folders.destination().string() +
                                             "/ is running: waiting for it to end...");

    // Two at once, several rounds: both end well, and neither reports a failure.
    for (int round = 0; round < 6; round++) {
        // Emptying the folder makes each round start without a record, so the two installers also
        // compete to create it.
        fs::remove_all(m_folders.destination());
        fs::create_directories(m_folders.destination());
        tool_test::ToolRun runs[2];
        // Each thread writes its own element of runs, and both are read only after the joins, so
        // no lock is needed.
        std::thread first([&] { runs[0] = install(); });
        std::thread second([&] { runs[1] = install(); });
        first.join();
        second.join();
        for (const auto& run : runs) {
            EXPECT_EQ(run.exit_code, 0) << run.out;
            EXPECT_EQ(run.out.find("ERROR_"), std::string::npos) << run.out;
        }
        for (const auto& name : k_product_files)
            EXPECT_EQ(read_file(m_folders.destination() / name), m_folders.source_bytes(name));
    }
}

TEST_F(BatchInstall, WithoutADisplayTheWindowedInstallerEndsWithExitCode1) {
    tool_test::ToolOptions options;
    options.program = QUOTARA_INSTALLER;
    // Qt can find a platform through any of these three variables. If QT_QPA_PLATFORM still named
    // a headless one, the window could open and the run would not end with 1.
    options.environment = {{"DISPLAY", std::nullopt},
                           {"WAYLAND_DISPLAY", std::nullopt},
                           {"QT_QPA_PLATFORM", std::nullopt}};
    const auto run = tool_test::run_tool({}, options);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.out.empty());
    EXPECT_FALSE(fs::exists(m_folders.destination() / "README.TXT"));
}

} // namespace
