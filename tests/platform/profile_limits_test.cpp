// The profile's limits on real files, folders and links: a file or folder the user may not
// write (checked as an unprivileged user, since root ignores rights), another program holding
// the lock, a file longer than the read limit, a link to an endless device, and no file made
// for reading.
#include "host/profile_file.h"
#include "lock_holder.h"
#include "profiles.h"
#include "working_folder.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Serves as the group id too when the child gives up root; on Linux this number is by custom the
// user nobody.
constexpr uid_t kNobody = 65534;

// The buffer starts as an empty string, so a query that writes nothing still gives a readable
// result.
std::string last_error() {
    char buf[512] = "";
    PrfQueryLastErrorText(buf, sizeof buf);
    return buf;
}

// With a null default, a zero count means that no value was found and becomes "<absent>", which
// keeps it apart from a value that is empty. Text longer than 63 characters would not fit the
// buffer.
std::string text_of(HINI hini, const char* app, const char* key) {
    char buf[64] = "";
    return PrfQueryProfileString(hini, app, key, nullptr, buf, sizeof buf) ? buf : "<absent>";
}

// Runs work in a child process as the unprivileged user "nobody" (as itself when not root) and
// returns what work returned. The child never returns into the test.
std::string as_unprivileged(const std::function<std::string()>& work) {
    // After the fork the child works on its own copy of memory, so its result has to come back
    // through a pipe.
    int out[2];
    if (::pipe(out) != 0)
        return "<no pipe>";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        // The order matters: groups go first, then the group id, then the user id, because once
        // setuid has dropped root the process may no longer change its groups. If a step fails the
        // child exits with 2 rather than run work with rights it should not have.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(2);
        // A failed expectation in the child would not reach the parent's test result, so work
        // describes what it saw as text and the parent compares it. The last error is also fetched
        // in there, in the process where the call failed.
        const std::string result = work();
        const bool is_sent =
            ::write(out[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
        ::_exit(is_sent ? 0 : 3);
    }
    ::close(out[1]);
    // The parent has closed its own copy of the write end by now; with that copy open, the read
    // loop would wait for ever instead of seeing the end when the child exits.
    std::string result;
    char buf[512];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        result.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    // Waiting comes after the pipe is drained: a child with more output than the pipe holds would
    // block in write, and a parent already waiting would block with it.
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The number shown is the raw wait status, not the exit code: on Linux a child that exits with
    // 2 is shown as 512, and one killed by a signal shows a status with the signal in its low
    // bits.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "<child failed " + std::to_string(status) + ">";
    return result;
}

// Collects the layer's diagnostic lines, and puts back the settings and folder rights that a test
// changes.
class ProfileLimits : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::host::set_profile_diagnostic_sink(
            [this](const std::string& line) { m_reports.push_back(line); });
    }
    // The sink captures this, so it has to be taken out before the fixture is destroyed. The lock
    // wait is set through a free function as well, and a short one left behind would reach later
    // tests in the same process.
    void TearDown() override {
        platform::host::set_profile_diagnostic_sink(nullptr);
        platform::host::set_profile_lock_wait(std::chrono::seconds(10));
        ::chmod(m_folder.path().c_str(), 0700); // so that it can be removed
    }

    // The tests open the bare name quotara.ini and expect it in this folder, so relative names
    // have to resolve here while a test runs.
    testkit::WorkingFolder m_folder;
    std::vector<std::string> m_reports;
};

// One row of the rights table: the set-up, and the start of the text that the unprivileged run
// returns.
struct Rights {
    const char* name;
    mode_t folder_mode;
    const char* content; // null: no profile
    // Not applied when content is null.
    mode_t file_mode;
    // The test appends a space, the profile's full path and ": permission denied", so a row ends
    // at the colon before them.
    std::string expected; // what the unprivileged run saw, before the reason
};

class RefusedRights : public ProfileLimits, public ::testing::WithParamInterface<Rights> {};

// Each run reads A, writes B and tells what happened, with the reason of a failure.
TEST_P(RefusedRights, AreReportedWithTheFileAndTheReasonAndChangeNothing) {
    const Rights& c = GetParam();
    const fs::path file = m_folder.path() / "quotara.ini";
    if (c.content != nullptr) {
        m_folder.write("quotara.ini", c.content);
        ASSERT_EQ(::chmod(file.c_str(), c.file_mode), 0);
    }
    // The folder's mode is changed after the file is in place, because in a folder of mode 0555 an
    // ordinary user could not create the file any more.
    ASSERT_EQ(::chmod(m_folder.path().c_str(), c.folder_mode), 0);
    const std::string seen = as_unprivileged([] {
        HINI hini = PrfOpenProfile(1, "quotara.ini");
        if (hini == 0)
            return "open failed: " + last_error();
        std::string result = "A=" + text_of(hini, "Q", "A");
        result += PrfWriteProfileString(hini, "Q", "B", "2") ? "; written"
                                                             : "; not written: " + last_error();
        PrfCloseProfile(hini);
        return result;
    });
    // For the row ReadOnlyFile this asks for "A=1; not written: <folder>/quotara.ini: permission
    // denied", so the value that could be read and the reason for the refusal are checked in one
    // comparison.
    EXPECT_EQ(seen, c.expected + " " + file.string() + ": permission denied");
    ::chmod(m_folder.path().c_str(), 0700);
    if (c.content != nullptr)
        EXPECT_EQ(m_folder.read("quotara.ini"), c.content);
    else
        EXPECT_FALSE(fs::exists(file));
    // Nothing but the profile (if any) is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.path()), fs::directory_iterator()),
              c.content != nullptr ? 1 : 0);
}

// A write needs both rights. The first row is refused although its folder is open to everyone, and
// the third although the file itself is 0666. In the second, a missing profile still opens and
// reads as absent, and the write is what fails. The last row grants writing but not reading, and
// there the open itself fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedRights,
    ::testing::Values(Rights{"ReadOnlyFile", 0777, "[Q]\nA = \"1\"\n", 0444, "A=1; not written:"},
                      Rights{"ReadOnlyFolderWithoutAFile", 0555, nullptr, 0,
                             "A=<absent>; not written:"},
                      Rights{"ReadOnlyFolderWithAWritableFile", 0555, "[Q]\nA = \"1\"\n", 0666,
                             "A=1; not written:"},
                      Rights{"UnreadableFile", 0777, "[Q]\nA = \"1\"\n", 0200, "open failed:"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileLimits, AWritableFolderGetsTheFileAtTheFirstWriteOnly) {
    // When the test runs as root, the child becomes a different user than the folder's owner, so
    // the folder must let others write.
    ASSERT_EQ(::chmod(m_folder.path().c_str(), 0777), 0);
    const std::string seen = as_unprivileged([] {
        HINI hini = PrfOpenProfile(1, "quotara.ini");
        // Sampled between the open and the first write; any later and the file would be there in
        // either case.
        const bool was_made_by_reading = fs::exists("quotara.ini");
        const bool is_written = PrfWriteProfileString(hini, "Q", "B", "2");
        PrfCloseProfile(hini);
        return std::string(was_made_by_reading ? "made by reading" : "not made by reading") +
               (is_written ? ", written" : ", not written: " + last_error());
    });
    EXPECT_EQ(seen, "not made by reading, written");
    EXPECT_EQ(m_folder.read("quotara.ini"), "[Q]\nB = \"2\"\n");
}

TEST_F(ProfileLimits, ALockHeldPastTheWaitReadsEmptyFailsWritesAndIsTakenOnceFree) {
    m_folder.write("quotara.ini", "[Q]\nA = \"1\"\n");
    // Kept short because the test sits through it. The error text expected below words these 300
    // ms as "waited 1 s".
    platform::host::set_profile_lock_wait(std::chrono::milliseconds(300));
    testkit::LockHolder holder(m_folder.path() / "quotara.ini");
    // Without the lock in place the opens below would simply succeed and the test would show
    // nothing, so it stops here.
    ASSERT_TRUE(holder.is_holding());
    for (int round = 0; round < 2; ++round) { // the second open does not wait again
        HINI hini = PrfOpenProfile(1, "quotara.ini");
        // A busy profile still gives a usable handle. Its content is missing, though: A reads as
        // absent while the file holds "1".
        ASSERT_NE(hini, 0u);
        EXPECT_EQ(text_of(hini, "Q", "A"), "<absent>");
        EXPECT_FALSE(PrfWriteProfileString(hini, "Q", "B", "2"));
        EXPECT_EQ(last_error(), (m_folder.path() / "quotara.ini").string() +
                                    ": another program holds it (waited 1 s)");
        EXPECT_TRUE(PrfCloseProfile(hini));
    }
    // Checks that the empty view seen through the busy handle was not written over the real
    // content.
    EXPECT_EQ(m_folder.read("quotara.ini"), "[Q]\nA = \"1\"\n");
    ASSERT_FALSE(m_reports.empty());
    EXPECT_NE(m_reports[0].find("another program holds it"), std::string::npos) << m_reports[0];

    holder.release();
    HINI hini = PrfOpenProfile(1, "quotara.ini");
    // A fresh open after the release sees the file again, so the earlier failures leave no lasting
    // mark on the name.
    EXPECT_EQ(text_of(hini, "Q", "A"), "1");
    EXPECT_TRUE(PrfWriteProfileString(hini, "Q", "B", "2"));
    PrfCloseProfile(hini);
    EXPECT_EQ(m_folder.read("quotara.ini"), "[Q]\nA = \"1\"\nB = \"2\"\n");
}

TEST_F(ProfileLimits, AWriteToAProfileOpenedBusyAppliesToWhatIsThereOnceFree) {
    m_folder.write("quotara.ini", "[Q]\nA = \"1\"\n");
    platform::host::set_profile_lock_wait(std::chrono::milliseconds(200));
    testkit::LockHolder holder(m_folder.path() / "quotara.ini");
    ASSERT_TRUE(holder.is_holding());
    // Opened while the lock is held, so this handle cannot have the content of the file yet.
    HINI hini = PrfOpenProfile(1, "quotara.ini");
    holder.release();
    EXPECT_TRUE(PrfWriteProfileString(hini, "Q", "B", "2")); // waits for the let-go thread
    PrfCloseProfile(hini);
    // A survives next to B, which shows that the write started from the file as it was after the
    // release. Had it started from the handle's empty view, only B would be left.
    EXPECT_EQ(m_folder.read("quotara.ini"), "[Q]\nA = \"1\"\nB = \"2\"\n");
}

TEST_F(ProfileLimits, AFileLongerThanTheLimitIsReadToItAndKeptWholeAsTheDamagedCopy) {
    std::string content = "[Q]\nA = \"1\"\n";
    const std::string comment = "# " + std::string(1000, 'c') + "\n";
    // Stops at the first size above the limit. A comment line is 1003 bytes, so the overshoot is 1
    // to 1003 bytes: A lies well inside the part that is read, and the B line added next starts
    // beyond it.
    while (content.size() <= platform::host::kProfileReadLimit)
        content += comment;
    content += "B = \"2\"\n";
    m_folder.write("quotara.ini", content);
    HINI hini = PrfOpenProfile(1, "quotara.ini");
    ASSERT_NE(hini, 0u);
    EXPECT_EQ(text_of(hini, "Q", "A"), "1");
    EXPECT_EQ(text_of(hini, "Q", "B"), "<absent>");
    char damage[512] = "";
    ASSERT_NE(PrfQueryProfileDamage(hini, damage, sizeof damage), 0u);
    EXPECT_NE(std::string(damage).find("longer than 16 MB"), std::string::npos) << damage;
    // This write replaces the long file by one made from the part that was read, so the original
    // must be set aside first or B would be lost.
    EXPECT_TRUE(PrfWriteProfileString(hini, "Q", "C", "3"));
    PrfCloseProfile(hini);
    EXPECT_EQ(m_folder.read("quotara.ini.damaged"), content);
    hini = PrfOpenProfile(1, "quotara.ini");
    EXPECT_EQ(text_of(hini, "Q", "C"), "3");
    // The rewritten profile is back under the limit and counts as sound, so the new handle reports
    // no damage.
    EXPECT_EQ(PrfQueryProfileDamage(hini, damage, sizeof damage), 0u) << damage;
    PrfCloseProfile(hini);
}

TEST_F(ProfileLimits, AWriteThatWouldPassTheLimitIsRefusedAndChangesNothing) {
    std::string content = "[Q]\n";
    // A line such as k1000000="v" takes 13 bytes with its newline and 15 once spaces stand around
    // the equals sign. The file ends at least 51 bytes below the limit and is read whole, but a
    // rewrite adds 2 bytes for each key, far more than the room left.
    for (int i = 0; content.size() < platform::host::kProfileReadLimit - 64; ++i)
        content += "k" + std::to_string(1000000 + i) + "=\"v\"\n"; // rewritten as k = "v"
    m_folder.write("quotara.ini", content);
    HINI hini = PrfOpenProfile(1, "quotara.ini");
    EXPECT_EQ(text_of(hini, "Q", "k1000000"), "v");
    EXPECT_FALSE(PrfWriteProfileString(hini, "Q", "new", "1"));
    EXPECT_EQ(last_error(), (m_folder.path() / "quotara.ini").string() +
                                ": the change would make it longer than 16 MB");
    PrfCloseProfile(hini);
    // The lines still have no spaces around the equals sign, so no rewrite took place.
    EXPECT_EQ(m_folder.read("quotara.ini"), content);
}

TEST_F(ProfileLimits, ALinkToAnEndlessDeviceIsNeitherReadNorWrittenAndSaysWhy) {
    // Reading /dev/zero to its end would not finish, so the kind of file behind the link has to be
    // found out before its content is read.
    fs::create_symlink("/dev/zero", m_folder.path() / "quotara.ini");
    EXPECT_EQ(PrfOpenProfile(1, "quotara.ini"), 0u);
    EXPECT_NE(last_error().find("/dev/zero, which is a device"), std::string::npos) << last_error();
    // A rewrite that replaced the link's target would have left a regular file here, which root
    // would be allowed to do.
    EXPECT_TRUE(fs::is_character_file("/dev/zero"));
    EXPECT_FALSE(fs::exists("/dev/zero.damaged"));
}

} // namespace
