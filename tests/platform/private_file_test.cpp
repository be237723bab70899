// Owner-only files: made 0600 whatever the umask, only where nothing of that name exists, never
// through a link; appends only to such a file.
#include "doscalls.h"
#include "dosprivatefile.h"
#include "working_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

mode_t mode_of(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

class PrivateFile : public ::testing::Test {
  protected:
    void SetUp() override { m_old_umask = umask(0); } // the widest umask there is
    void TearDown() override { umask(m_old_umask); }
    testkit::WorkingFolder m_folder;
    mode_t m_old_umask = 0;
};

TEST_F(PrivateFile, IsOwnerOnlyAndHoldsWhatWasWritten) {
    ASSERT_EQ(DosWritePrivateFile("secret.txt", "ID\tPW", 5), NO_ERROR);
    EXPECT_EQ(mode_of(m_folder.path() / "secret.txt"), 0600u);
    EXPECT_EQ(m_folder.read("secret.txt"), "ID\tPW");
    ASSERT_EQ(DosAppendPrivateFile("SECRET.TXT", " more", 5), NO_ERROR); // case is ignored
    EXPECT_EQ(m_folder.read("secret.txt"), "ID\tPW more");
}

TEST_F(PrivateFile, NeverReplacesOrFollowsWhatIsThere) {
    m_folder.write("taken.txt", "the user's");
    EXPECT_EQ(DosWritePrivateFile("taken.txt", "new", 3), ERROR_ACCESS_DENIED);
    EXPECT_EQ(m_folder.read("taken.txt"), "the user's");

    m_folder.write("target.txt", "kept");
    fs::create_symlink(m_folder.path() / "target.txt", m_folder.path() / "link.txt");
    EXPECT_EQ(DosWritePrivateFile("link.txt", "new", 3), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosAppendPrivateFile("link.txt", "new", 3), ERROR_ACCESS_DENIED);
    EXPECT_EQ(m_folder.read("target.txt"), "kept");

    fs::create_symlink(m_folder.path() / "nowhere.txt", m_folder.path() / "dangling.txt");
    EXPECT_EQ(DosWritePrivateFile("dangling.txt", "new", 3), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(fs::exists(m_folder.path() / "nowhere.txt"));

    // A file others may read is not taken for a private one.
    m_folder.write("open.txt", "");
    fs::permissions(m_folder.path() / "open.txt", fs::perms(0644));
    EXPECT_EQ(DosAppendPrivateFile("open.txt", "x", 1), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosAppendPrivateFile("gone.txt", "x", 1), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DosWritePrivateFile("no folder/x.txt", "x", 1), ERROR_PATH_NOT_FOUND);
}

} // namespace
