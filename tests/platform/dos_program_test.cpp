// Drive defaults a program sets for itself, the program's own folder, file presence and the
// execute bits of an installed program.
#include "doscalls.h"
#include "dosfileinfo.h"
#include "dosprogram.h"
#include "paths.h"
#include "working_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

class DosProgram : public ::testing::Test {
  protected:
    // The drive default and the environment variable belong to the whole process. Clearing both
    // here, even after a failed assertion, keeps them from reaching the next test.
    ~DosProgram() override {
        DosSetDriveDefault('a', nullptr);
        unsetenv("QUOTARA_DRIVE_A");
    }
    testkit::WorkingFolder m_folder;
};

TEST_F(DosProgram, DriveDefaultMapsAnUnsetDriveAndTheVariableWins) {
    // The variable may be inherited from the environment the tests were started in, and it would
    // then hide the default.
    unsetenv("QUOTARA_DRIVE_A");
    m_folder.write("disk/README.TXT", "read me");
    EXPECT_EQ(platform::resolve_path("a:\\README.TXT"), "");
    ASSERT_EQ(DosSetDriveDefault('a', (m_folder.path() / "disk").c_str()), 1);
    EXPECT_EQ(platform::resolve_path("A:\\readme.txt"),
              (m_folder.path() / "disk/README.TXT").string());
    // The folder "other" is never created, yet the path is still returned: translating a name does
    // not require that it exists.
    setenv("QUOTARA_DRIVE_A", (m_folder.path() / "other").c_str(), 1);
    EXPECT_EQ(platform::resolve_path("a:\\x"), (m_folder.path() / "other/x").string());
    setenv("QUOTARA_DRIVE_A", "", 1); // set but empty: unmapped, whatever the default
    EXPECT_EQ(platform::resolve_path("a:\\x"), "");
    unsetenv("QUOTARA_DRIVE_A");
    // With the variable gone, an empty default also leaves the drive unmapped, so the earlier
    // "disk" mapping no longer applies.
    DosSetDriveDefault('a', "");
    EXPECT_EQ(platform::resolve_path("a:\\x"), "");
    EXPECT_EQ(DosSetDriveDefault('1', "/tmp"), 0);
}

TEST_F(DosProgram, ProgramFolderHoldsTheRunningExecutable) {
    char folder[4096];
    ASSERT_EQ(DosQueryProgramFolder(folder, sizeof folder), 1);
    // The folder is checked against the kernel's own link to the running program, so the test does
    // not depend on where or under what name it was built.
    EXPECT_TRUE(fs::exists(fs::path(folder) / fs::read_symlink("/proc/self/exe").filename()));
    // Too small for the path. The call must report 0 and leave an empty string, not a cut-off path
    // that could be mistaken for a real folder.
    char tiny[2];
    EXPECT_EQ(DosQueryProgramFolder(tiny, sizeof tiny), 0);
    EXPECT_STREQ(tiny, "");
}

TEST_F(DosProgram, FilePresenceAndExecuteBits) {
    m_folder.write("Prodigy/QUOTARA.EXE", "#!/bin/sh\n");
    const fs::path program = m_folder.path() / "Prodigy/QUOTARA.EXE";
    fs::permissions(program, fs::perms(0640));
    EXPECT_EQ(DosQueryFileExists("c:\\prodigy\\quotara.exe"), NO_ERROR);
    EXPECT_EQ(DosQueryFileExists("c:\\Prodigy\\QUOTARA.INI"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DosQueryFileExists("c:\\Missing\\QUOTARA.INI"), ERROR_PATH_NOT_FOUND);

    EXPECT_EQ(DosMakeExecutable("c:\\Prodigy\\quotara.exe"), NO_ERROR);
    struct stat info {};
    ASSERT_EQ(::stat(program.c_str(), &info), 0);
    // The mask drops the file type bits. From 0640, the owner and the group can read and each gain
    // execute (0110), while others cannot read and gain nothing: 0750.
    EXPECT_EQ(info.st_mode & 0777, 0750u); // execute only where reading is allowed
    EXPECT_EQ(DosMakeExecutable("c:\\Prodigy\\none"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DosMakeExecutable("c:\\Prodigy"), ERROR_ACCESS_DENIED);
    // A frequency of 60 is accepted and 10 is refused as too low, with the same duration in both
    // calls.
    EXPECT_EQ(DosBeep(60, 100), NO_ERROR);
    EXPECT_EQ(DosBeep(10, 100), ERROR_INVALID_PARAMETER);
}

} // namespace
