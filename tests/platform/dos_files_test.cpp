// File delete and copy: names through the path translation, the original's return codes, and
// a copy that never leaves a partial target; small regular files read whole, anything else
// refused without waiting; a file's size and digest.
#include "doscalls.h"
#include "dosfileinfo.h"
#include "dosreadfile.h"
#include "working_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Directory iteration has no fixed order, so the names are sorted to compare with a literal list.
// The sort is by byte value, which puts capitals first: "Copy.ini" comes before "quotara.ini".
// Subfolders are listed by name but not entered.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class DosFiles : public ::testing::Test {
  protected:
    testkit::WorkingFolder m_folder; // home too, so "c:\" is the folder
};

} // namespace

TEST_F(DosFiles, DeleteFindsTheFileInAnyCase) {
    // Stored in mixed case and deleted by a lowercase name, so both the folder and the file must
    // be matched without regard to case.
    m_folder.write("Prodigy/KEY.TXT", "keys");
    EXPECT_EQ(DosDelete("c:\\prodigy\\key.txt"), NO_ERROR);
    EXPECT_FALSE(m_folder.exists("Prodigy/KEY.TXT"));
    // The folder is still there and only the last part is missing, which gives the file code. A
    // missing folder, as in the next call, gives the path code instead.
    EXPECT_EQ(DosDelete("c:\\prodigy\\key.txt"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DosDelete("c:\\nofolder\\key.txt"), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosDelete("c:\\prodigy"), ERROR_ACCESS_DENIED); // a folder is not deleted
    EXPECT_TRUE(m_folder.exists("Prodigy"));
    EXPECT_EQ(DosDelete("q:\\key.txt"), ERROR_PATH_NOT_FOUND); // unmapped drive
    EXPECT_EQ(DosDelete(""), ERROR_FILE_NOT_FOUND);
}

TEST_F(DosFiles, CopyCreatesAndReplacesOnlyWhenAsked) {
    m_folder.write("source/QUOTARA.INI", "new settings");
    // The target is stored in lowercase but the copies name it in capitals. The refusal therefore
    // depends on finding the existing file in any case.
    m_folder.write("target/quotara.ini", "old settings");
    EXPECT_EQ(DosCopy("c:\\source\\QUOTARA.INI", "c:\\target\\QUOTARA.INI", 0),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(m_folder.read("target/quotara.ini"), "old settings");

    EXPECT_EQ(DosCopy("c:\\source\\QUOTARA.INI", "c:\\target\\QUOTARA.INI", DCPY_EXISTING),
              NO_ERROR);
    // Replacing keeps the name already on disk. The folder listing at the end would show a second
    // file if the copy had created QUOTARA.INI next to it.
    EXPECT_EQ(m_folder.read("target/quotara.ini"), "new settings");

    EXPECT_EQ(DosCopy("c:\\SOURCE\\quotara.ini", "c:\\target\\Copy.ini", 0), NO_ERROR);
    EXPECT_EQ(m_folder.read("target/Copy.ini"), "new settings");
    EXPECT_EQ(m_folder.read("source/QUOTARA.INI"), "new settings");
    // No temporary file stays behind.
    EXPECT_EQ(names_in(m_folder.path() / "target"),
              (std::vector<std::string>{"Copy.ini", "quotara.ini"}));
}

TEST_F(DosFiles, CopyKeepsLargeContentAndMode) {
    std::string content;
    // The bytes step by 7 and wrap at 256, so i = 37 gives 259, stored as 3. As 7 and 256 share no
    // factor, every byte value occurs, zero included, and a copy that stops at a zero byte or
    // loses a block would differ.
    for (int i = 0; i < 300'000; ++i)
        content += static_cast<char>(i * 7);
    m_folder.write("big.bin", content);
    // Set explicitly so that the umask has no say in the source's mode. The check on the copy is
    // for equality, so an extra permission bit fails it just as a lost one does.
    ASSERT_EQ(::chmod((m_folder.path() / "big.bin").c_str(), 0640), 0);
    ASSERT_EQ(DosCopy("c:\\big.bin", "c:\\big2.bin", 0), NO_ERROR);
    EXPECT_EQ(m_folder.read("big2.bin"), content);
    EXPECT_EQ(fs::status(m_folder.path() / "big2.bin").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(DosFiles, CopyReportsMissingSourceAndTargetFolder) {
    m_folder.write("a.txt", "a");
    m_folder.write("folder/x", "");
    EXPECT_EQ(DosCopy("c:\\missing.txt", "c:\\b.txt", 0), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DosCopy("c:\\nofolder\\missing.txt", "c:\\b.txt", 0), ERROR_PATH_NOT_FOUND);
    // DCPY_EXISTING permits replacing a file, but it neither creates a missing target folder nor,
    // in the next call, lets a file take the place of a folder.
    EXPECT_EQ(DosCopy("c:\\a.txt", "c:\\nofolder\\b.txt", DCPY_EXISTING), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosCopy("c:\\a.txt", "c:\\folder", DCPY_EXISTING), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosCopy("c:\\folder", "c:\\b.txt", 0), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosCopy("q:\\a.txt", "c:\\b.txt", 0), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosCopy("c:\\a.txt", "q:\\b.txt", 0), ERROR_PATH_NOT_FOUND);
    // Several of the refused copies named b.txt as their target, so this covers all of them at
    // once.
    EXPECT_FALSE(m_folder.exists("b.txt"));
}

TEST_F(DosFiles, CopyIntoAReadOnlyFolderIsDeniedAndLeavesNothing) {
    m_folder.write("a.txt", "a");
    m_folder.write("locked/old.txt", "old");
    const fs::path locked = m_folder.path() / "locked";
    // Without write permission the folder can still be listed and searched, but no entry can be
    // added, renamed or removed. Only the folder's mode changes, not that of old.txt, so the
    // denial expected below comes from the folder.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // A privileged user such as root passes this check in spite of the mode, and the copy would
    // then succeed. The permissions are restored before skipping, so that the folder's contents
    // can be removed again.
    if (::access(locked.c_str(), W_OK) == 0) {
        fs::permissions(locked, fs::perms::owner_all);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    EXPECT_EQ(DosCopy("c:\\a.txt", "c:\\locked\\old.txt", DCPY_EXISTING), ERROR_ACCESS_DENIED);
    // The copy is checked with EXPECT rather than ASSERT, so this line is reached even when that
    // check fails.
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(m_folder.read("locked/old.txt"), "old");
    EXPECT_EQ(names_in(locked), std::vector<std::string>{"old.txt"});
}

TEST_F(DosFiles, OnlyARegularFileIsReadAndNothingWaitsForAWriter) {
    m_folder.write("keys.txt", "abc");
    // Nobody opens this fifo for writing. An ordinary blocking open for reading would wait for a
    // writer forever, so the refusal has to come without such a wait.
    ASSERT_EQ(mkfifo((m_folder.path() / "fifo").c_str(), 0600), 0);
    fs::create_directory(m_folder.path() / "folder");
    fs::create_symlink(m_folder.path() / "keys.txt", m_folder.path() / "link");
    // The limits around the three bytes of "abc" are the point: 3 fits exactly and reports nothing
    // more, while 2 yields "ab" and reports that more follows. The link is followed to its regular
    // file.
    const struct {
        const char* name;
        ULONG cb_max;
        APIRET rc;
        std::string bytes;
        BOOL is_more;
    } cases[] = {
        {"KEYS.TXT", 16, NO_ERROR, "abc", FALSE},
        {"keys.txt", 3, NO_ERROR, "abc", FALSE},
        {"keys.txt", 2, NO_ERROR, "ab", TRUE},
        {"link", 16, NO_ERROR, "abc", FALSE},
        {"fifo", 16, ERROR_ACCESS_DENIED, "", FALSE},
        {"folder", 16, ERROR_ACCESS_DENIED, "", FALSE},
        {"missing", 16, ERROR_FILE_NOT_FOUND, "", FALSE},
        {"q:\\keys.txt", 16, ERROR_PATH_NOT_FOUND, "", FALSE},
    };
    for (const auto& c : cases) {
        char buffer[16] = {};
        // The count and the flag start with values that no row expects, so the refused rows show
        // that both outputs are set on failure too.
        ULONG cb = 99;
        BOOL is_more = TRUE;
        EXPECT_EQ(DosReadRegularFile(c.name, buffer, c.cb_max, &cb, &is_more), c.rc) << c.name;
        EXPECT_EQ(std::string(buffer, cb), c.bytes) << c.name;
        EXPECT_EQ(is_more, c.is_more) << c.name;
    }
}

TEST_F(DosFiles, DigestIsTheSha256OfTheContents) {
    m_folder.write("a.txt", "abc");
    unsigned long long size = 0;
    char digest[CCHFILEDIGEST];
    ASSERT_EQ(DosQueryFileDigest("A.TXT", &size, digest), NO_ERROR);
    EXPECT_EQ(size, 3u);
    // This is the published SHA-256 test value for "abc": 64 lowercase hex digits. It is compared
    // as a C string, so the digest buffer also needs room for the terminating zero.
    EXPECT_STREQ(digest, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    fs::create_directory(m_folder.path() / "folder");
    EXPECT_EQ(DosQueryFileDigest("folder", &size, digest), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosQueryFileDigest("none", &size, digest), ERROR_FILE_NOT_FOUND);
}
