// Profile services on the layer's own file format: values of any bytes survive a close and an
// open, key and application lists, deletion, names found ignoring case, permission bits and
// links kept, damaged files read as far as they are sound, and no lost or torn writes when
// several processes write at once or a writer is killed.
#include "host/profile_file.h"
#include "host/profile_format.h"
#include "profiles.h"
#include "working_folder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::host::parse_profile;

namespace {

// The helpers open and close the profile around each query, so what they return has gone through
// the file and not just through an open handle.
class Profile : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::host::set_profile_diagnostic_sink(
            [this](const std::string& line) { m_reports.push_back(line); });
    }
    // Taken out before m_reports goes away, since the sink writes into it through this.
    void TearDown() override { platform::host::set_profile_diagnostic_sink(nullptr); }

    // One transaction, as the program makes them.
    template <class Work> void with_profile(const char* name, Work work) {
        HINI hini = PrfOpenProfile(1, name);
        // A failed assertion leaves this helper, not the calling test: work is skipped and the
        // test goes on with whatever results it had set before.
        ASSERT_NE(hini, 0u);
        work(hini);
        EXPECT_TRUE(PrfCloseProfile(hini));
    }

    // An absent key and an empty value both come back as "" here; tests that must tell them apart
    // ask for the size instead.
    std::string text_of(const char* app, const char* key, ULONG cb = 512) {
        std::string result;
        with_profile("quotara.ini", [&](HINI hini) {
            std::vector<char> buf(cb);
            const ULONG n = PrfQueryProfileString(hini, app, key, nullptr, buf.data(), cb);
            // The count includes the terminating zero, which is dropped; a count of 0 is kept from
            // wrapping round to a huge length.
            result.assign(buf.data(), n == 0 ? 0 : n - 1);
        });
        return result;
    }

    // A null app lists the applications, any other app its keys. The result keeps the separating
    // and closing zeros, so expected strings are built with an explicit length.
    std::string list_of(const char* app, ULONG cb = 256) {
        std::string result;
        with_profile("quotara.ini", [&](HINI hini) {
            // Filled with x so that a zero the query failed to write would show up in the
            // comparison.
            std::vector<char> buf(cb, 'x');
            const ULONG n = PrfQueryProfileString(hini, app, nullptr, nullptr, buf.data(), cb);
            result.assign(buf.data(), n);
        });
        return result;
    }

    testkit::WorkingFolder m_folder;
    std::vector<std::string> m_reports;
};

// Without the zero byte the result has 255 bytes and can be passed as a C string; with it, 256
// bytes that need an explicit length. The counter is an int because it has to reach 256 to end the
// loop.
std::string all_bytes(bool with_zero) {
    std::string bytes;
    for (int c = with_zero ? 0 : 1; c < 256; ++c)
        bytes += static_cast<char>(c);
    return bytes;
}

} // namespace

TEST_F(Profile, ValuesAndNamesOfAnyBytesSurviveCloseAndOpen) {
    const std::string odd_name = all_bytes(false);
    const std::string binary = all_bytes(true);
    // Puts the format's own marks into a value: quotes, a backslash, brackets, an equals sign, a #
    // and a tab, with spaces at both ends that trimming would lose.
    const std::string text = " lead, \"quoted\" \\ [x] = y # z\ttrail ";
    with_profile("quotara.ini", [&](HINI hini) {
        EXPECT_TRUE(
            PrfWriteProfileString(hini, "Quotara", "QUOTARA_P_PATH", "c:\\prodigy\\prodigy.exe"));
        const ULONG speed = 7;
        EXPECT_TRUE(PrfWriteProfileData(hini, "Quotara", "QUOTARA_HW_SPEED", &speed, 4));
        EXPECT_TRUE(
            PrfWriteProfileString(hini, odd_name.c_str(), odd_name.c_str(), odd_name.c_str()));
        EXPECT_TRUE(PrfWriteProfileString(hini, "*P Last S*", " # key ", text.c_str()));
        EXPECT_TRUE(PrfWriteProfileData(hini, "[bin]", "all", binary.data(), 256));
        // A pointer that is not null with length 0 stores an empty value; a null pointer would
        // delete the key.
        EXPECT_TRUE(PrfWriteProfileData(hini, "[bin]", "none", "", 0));
    });
    EXPECT_EQ(text_of("Quotara", "QUOTARA_P_PATH"), "c:\\prodigy\\prodigy.exe");
    EXPECT_EQ(text_of(odd_name.c_str(), odd_name.c_str()), odd_name);
    EXPECT_EQ(text_of("*P Last S*", " # key "), text);
    with_profile("quotara.ini", [&](HINI hini) {
        // cb goes in as the room in the buffer and comes back as the length of the value, so it is
        // set again before the next data query.
        ULONG speed = 0, cb = 4;
        EXPECT_TRUE(PrfQueryProfileData(hini, "Quotara", "QUOTARA_HW_SPEED", &speed, &cb));
        EXPECT_EQ(speed, 7u);
        EXPECT_EQ(cb, 4u);
        // Larger than the 256 bytes stored, so the returned cb, not the buffer's size, has to give
        // the length.
        std::string back(300, '?');
        cb = 300;
        EXPECT_TRUE(PrfQueryProfileData(hini, "[bin]", "all", back.data(), &cb));
        EXPECT_EQ(back.substr(0, cb), binary);
        // Success with size 0 is how a present but empty value differs from an absent key, for
        // which the call fails.
        EXPECT_TRUE(PrfQueryProfileSize(hini, "[bin]", "none", &cb));
        EXPECT_EQ(cb, 0u);
        EXPECT_TRUE(PrfQueryProfileSize(hini, "Quotara", "QUOTARA_P_PATH", &cb));
        EXPECT_EQ(cb, 23u); // the text and its terminating zero
    });
    // The file is plain ASCII text, one line per application and key.
    const std::string file = m_folder.read("quotara.ini");
    // Read as unsigned so that bytes from 0x80 up fail the range check as large numbers. A tab is
    // outside the range too, so the one in text has to be escaped.
    for (unsigned char c : file)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << int(c);
    // Backslashes are doubled inside quotes, and data is written as hex in memory order: the
    // 4-byte 7 appears as 07000000, low byte first.
    EXPECT_NE(file.find("[Quotara]\nQUOTARA_P_PATH = \"c:\\\\prodigy\\\\prodigy.exe\"\n"
                        "QUOTARA_HW_SPEED = hex:07000000\n"),
              std::string::npos)
        << file;
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(Profile, TextQueriesCutToTheBufferAndFallBackToTheDefault) {
    with_profile("quotara.ini", [](HINI hini) {
        EXPECT_TRUE(PrfWriteProfileString(hini, "*P SetDownload*", "YEAR", "19934"));
        char buf[5] = "????";
        // "19934" needs 6 bytes with its zero. A buffer of 5 gets "1993" and the zero, and the
        // count 5 is what was stored, not what would have been needed.
        EXPECT_EQ(PrfQueryProfileString(hini, "*P SetDownload*", "YEAR", "x", buf, 5), 5u);
        EXPECT_STREQ(buf, "1993");
        // The default is cut by the same rule: 3 bytes hold "No" and the zero.
        EXPECT_EQ(PrfQueryProfileString(hini, "*P Last S*", "LastSymbol", "NoSymbol", buf, 3), 3u);
        EXPECT_STREQ(buf, "No");
        // With neither a value nor a default the count is 0, yet the buffer is still made an empty
        // string, replacing the "No" from before.
        EXPECT_EQ(PrfQueryProfileString(hini, "*P Last S*", "LastSymbol", nullptr, buf, 5), 0u);
        EXPECT_STREQ(buf, "");
        ULONG value = 99, cb = 4;
        EXPECT_FALSE(PrfQueryProfileData(hini, "Quotara", "QUOTARA_SHOW_LOGO", &value, &cb));
        EXPECT_EQ(value, 99u); // an absent key leaves the target alone
        EXPECT_FALSE(PrfQueryProfileSize(hini, "Quotara", "QUOTARA_SHOW_LOGO", &cb));
    });
}

TEST_F(Profile, KeyAndApplicationListsAreZeroSeparatedAndCutToWholeNames) {
    with_profile("quotara.ini", [](HINI hini) {
        for (const char* symbol : {"IBM", "CSCO", "LOTS"})
            EXPECT_TRUE(PrfWriteProfileString(hini, "*P Tracked S*", symbol, "Checked"));
        EXPECT_TRUE(PrfWriteProfileString(hini, "*P Last S*", "LastSymbol", "IBM"));
        ULONG cb = 0;
        EXPECT_TRUE(PrfQueryProfileSize(hini, "*P Tracked S*", nullptr, &cb));
        // IBM, CSCO and LOTS take 4, 5 and 5 bytes with their zeros, and one more zero closes the
        // list: 15.
        EXPECT_EQ(cb, 15u);
    });
    EXPECT_EQ(list_of("*P Tracked S*"), std::string("IBM\0CSCO\0LOTS\0\0", 15));
    // The first two names fill 9 of the 10 bytes and the closing zero takes the last; LOTS is left
    // out whole, not cut.
    EXPECT_EQ(list_of("*P Tracked S*", 10), std::string("IBM\0CSCO\0\0", 10));
    // IBM and its zero would fill all 4 bytes and leave no room for the closing zero, so the list
    // comes back empty, as a single zero.
    EXPECT_EQ(list_of("*P Tracked S*", 4), std::string("\0", 1));
    // Applications are listed in the order they were first written: 14 and 11 bytes with their
    // zeros, and the closing one, make 26.
    EXPECT_EQ(list_of(nullptr), std::string("*P Tracked S*\0*P Last S*\0\0", 26));
    EXPECT_EQ(list_of("*P SetDownload*"), ""); // no such application
    // An unknown application gives a count of 0 but still overwrites the start of the buffer with
    // two zeros. A caller that walks the list without looking at the count then stops at once.
    char buf[4] = "xyz";
    with_profile("quotara.ini", [&](HINI hini) {
        PrfQueryProfileString(hini, "*P SetDownload*", nullptr, nullptr, buf, 4);
    });
    EXPECT_EQ(std::string(buf, 2), std::string("\0\0", 2)); // read as a list, it is empty
}

TEST_F(Profile, NullValueDeletesTheKeyAndNullKeyTheApplication) {
    with_profile("quotara.ini", [](HINI hini) {
        EXPECT_TRUE(PrfWriteProfileString(hini, "*P Tracked S*", "IBM", "Checked"));
        EXPECT_TRUE(PrfWriteProfileString(hini, "*P Tracked S*", "SYN", "Checked"));
        EXPECT_TRUE(PrfWriteProfileString(hini, "*P Last S*", "LastSymbol", "IBM"));
        EXPECT_TRUE(PrfWriteProfileString(hini, "Quotara", "A", "1"));
        EXPECT_TRUE(PrfWriteProfileString(hini, "Quotara", "B", "2"));
    });
    with_profile("quotara.ini", [](HINI hini) {
        // Nothing matches "ibm", and deleting what is not there still succeeds.
        EXPECT_TRUE(PrfWriteProfileString(hini, "*P Tracked S*", "ibm", nullptr)); // case counts
        EXPECT_TRUE(PrfWriteProfileString(hini, "*P Tracked S*", "IBM", nullptr));
        // A null data pointer deletes just as a null string does.
        EXPECT_TRUE(PrfWriteProfileData(hini, "Quotara", "A", nullptr, 0));
        // With the key null as well, the application goes with everything in it.
        EXPECT_TRUE(PrfWriteProfileString(hini, "*P Last S*", nullptr, nullptr));
    });
    // Together with the lists below this shows that a deletion takes out what was named and keeps
    // the order of the rest.
    EXPECT_EQ(list_of("*P Tracked S*"), std::string("SYN\0\0", 5));
    EXPECT_EQ(list_of(nullptr), std::string("*P Tracked S*\0Quotara\0\0", 23));
    EXPECT_EQ(text_of("Quotara", "B"), "2");
    // The last key gone, the application is gone too.
    with_profile("quotara.ini", [](HINI hini) {
        EXPECT_TRUE(PrfWriteProfileString(hini, "*P Tracked S*", "SYN", nullptr));
    });
    EXPECT_EQ(list_of(nullptr), std::string("Quotara\0\0", 9));
}

TEST_F(Profile, BadHandlesAndNamesAreRefused) {
    char buf[8];
    // Three names that cannot lead to a profile: an empty one, one on a drive letter that is not
    // mapped, and one in a folder that does not exist. A missing folder is refused at the open,
    // unlike a missing file, which opens as an empty profile.
    EXPECT_EQ(PrfOpenProfile(1, ""), 0u);
    EXPECT_EQ(PrfOpenProfile(1, "q:\\unmapped\\quotara.ini"), 0u);
    EXPECT_EQ(PrfOpenProfile(1, "no/such/folder/quotara.ini"), 0u);
    EXPECT_FALSE(PrfCloseProfile(12345));
    // With a bad handle the default "d" does not count as found: the result is 0.
    EXPECT_EQ(PrfQueryProfileString(12345, "a", "b", "d", buf, 8), 0u);
    EXPECT_FALSE(PrfWriteProfileString(12345, "a", "b", "c"));
    // The system profile can be queried through this handle but takes no writes.
    EXPECT_FALSE(PrfWriteProfileString(HINI_PROFILE, "a", "b", "c"));
    with_profile("quotara.ini", [](HINI hini) {
        EXPECT_FALSE(PrfWriteProfileString(hini, "", "b", "c"));
        EXPECT_FALSE(PrfWriteProfileString(hini, "a", "", "c"));
        // A null application lists the applications in a query; in a write it has no meaning and
        // is refused.
        EXPECT_FALSE(PrfWriteProfileString(hini, nullptr, "b", "c"));
    });
    // Closing ends the handle's life, so a second close of the same value is treated like an
    // unknown handle.
    HINI hini = PrfOpenProfile(1, "quotara.ini");
    EXPECT_TRUE(PrfCloseProfile(hini));
    EXPECT_FALSE(PrfCloseProfile(hini));
}

TEST_F(Profile, TheSystemProfileShowsWhatTheLayerPresents) {
    // The source is a function that builds the data; the last argument of set marks the value as
    // text.
    platform::host::set_system_profile_source([] {
        platform::host::ProfileData data;
        data.set("PM_SPOOLER", "QUEUE", "PDF;", true);
        return data;
    });
    char buf[16];
    // Four characters and the terminating zero make 5.
    EXPECT_EQ(PrfQueryProfileString(HINI_PROFILE, "PM_SPOOLER", "QUEUE", nullptr, buf, 16), 5u);
    EXPECT_STREQ(buf, "PDF;");
    // The source is shared by the process, so it is removed here. The query after it shows that
    // the entry came from the source and was not kept.
    platform::host::set_system_profile_source(nullptr);
    EXPECT_EQ(PrfQueryProfileString(HINI_PROFILE, "PM_SPOOLER", "QUEUE", nullptr, buf, 16), 0u);
}

TEST_F(Profile, TheFileIsFoundIgnoringCaseAndANewOneKeepsTheGivenName) {
    m_folder.write("QUOTARA.INI", "[Quotara]\nQUOTARA_SHOW_LOGO = hex:00000000\n");
    with_profile("quotara.ini", [](HINI hini) {
        // The flag starts as 1 so that reading the stored 0 visibly changes it.
        ULONG flag = 1, cb = 4;
        EXPECT_TRUE(PrfQueryProfileData(hini, "Quotara", "QUOTARA_SHOW_LOGO", &flag, &cb));
        EXPECT_EQ(flag, 0u);
        EXPECT_TRUE(PrfWriteProfileString(hini, "Quotara", "QUOTARA_P_PATH", "x"));
    });
    // On a file system that tells case apart, a write under the given spelling would have made a
    // second file beside the old one.
    EXPECT_FALSE(fs::exists(m_folder.path() / "quotara.ini"));
    EXPECT_NE(m_folder.read("QUOTARA.INI").find("QUOTARA_P_PATH"), std::string::npos);
    // Reading makes no file; the first write makes it, as named.
    with_profile("c:\\Other.ini", [](HINI) {});
    EXPECT_FALSE(fs::exists(m_folder.path() / "Other.ini"));
    with_profile("c:\\Other.ini",
                 [](HINI hini) { EXPECT_TRUE(PrfWriteProfileString(hini, "Q", "k", "v")); });
    // The drive prefix is not part of the file's name: c:\Other.ini ends up in the working folder,
    // with the capital letter it was given.
    EXPECT_EQ(m_folder.read("Other.ini"), "[Q]\nk = \"v\"\n");
}

TEST_F(Profile, ARewriteKeepsPermissionBitsAndWritesThroughALink) {
    m_folder.write("real/target.ini", "[Quotara]\nA = \"1\"\n");
    // With the usual umask a newly made file would get 0644, so a rewrite that failed to carry the
    // mode over would be noticed.
    ASSERT_EQ(::chmod((m_folder.path() / "real/target.ini").c_str(), 0640), 0);
    // The link's target is relative and is resolved from the folder the link stands in.
    fs::create_symlink("real/target.ini", m_folder.path() / "quotara.ini");
    with_profile("quotara.ini",
                 [](HINI hini) { EXPECT_TRUE(PrfWriteProfileString(hini, "Quotara", "B", "2")); });
    // Replacing the file at the link's own path would have turned the link into a regular file and
    // left the target as it was.
    EXPECT_TRUE(fs::is_symlink(m_folder.path() / "quotara.ini"));
    struct stat info {};
    ASSERT_EQ(::stat((m_folder.path() / "real/target.ini").c_str(), &info), 0);
    // The mask drops the file type and keeps the permission bits with the set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(m_folder.read("real/target.ini"), "[Quotara]\nA = \"1\"\nB = \"2\"\n");
    // Nothing but the profile is left in its folder.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(m_folder.path() / "real"), fs::directory_iterator()),
        1);
}

// One damaged file with the keys that must still be readable and those that must not.
struct Damage {
    const char* name;
    std::string bytes;
    std::vector<std::pair<std::string, std::string>> kept; // key of app "Q" and its text
    // Looked up in app "Q" like the kept keys, so a key that stood outside any application must
    // not have slipped into Q.
    std::vector<std::string> absent;
};

class DamagedProfile : public Profile, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedProfile, IsReadAsFarAsSoundReportedOnceAndCopiedAtTheFirstWrite) {
    const Damage& damage = GetParam();
    m_folder.write("quotara.ini", damage.bytes);
    with_profile("quotara.ini", [&](HINI hini) {
        for (const auto& [key, text] : damage.kept) {
            char buf[64];
            // The count includes the terminating zero, hence the 1.
            EXPECT_EQ(PrfQueryProfileString(hini, "Q", key.c_str(), nullptr, buf, 64),
                      text.size() + 1)
                << key;
            EXPECT_EQ(std::string(buf), text);
        }
        for (const auto& key : damage.absent) {
            ULONG cb = 0;
            EXPECT_FALSE(PrfQueryProfileSize(hini, "Q", key.c_str(), &cb)) << key;
        }
        char where[512] = "";
        EXPECT_NE(PrfQueryProfileDamage(hini, where, sizeof where), 0u);
        // A search from the back that may start no later than position 0 gives 0 only when the
        // text begins with this prefix: the full path and a line number.
        EXPECT_EQ(
            std::string(where).rfind((m_folder.path() / "quotara.ini").string() + ", line ", 0), 0u)
            << where;
        // The first write is the moment the damaged bytes would be lost, so the copy has to be
        // made before the file is replaced.
        EXPECT_TRUE(PrfWriteProfileString(hini, "Q", "new", "1"));
        EXPECT_EQ(PrfQueryProfileDamage(hini, where, sizeof where), 0u); // replaced by a sound one
    });
    // The open reported the damage once; neither the queries nor the write added another line.
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_NE(m_reports[0].find("quotara.ini: line "), std::string::npos) << m_reports[0];
    EXPECT_EQ(m_folder.read("quotara.ini.damaged"), damage.bytes);
    // The rewritten file is sound: the next open reports nothing and keeps the copy.
    with_profile("quotara.ini",
                 [](HINI hini) { EXPECT_TRUE(PrfWriteProfileString(hini, "Q", "newer", "2")); });
    // Still the one report from the first open. The copy compared next also shows that a later
    // write does not overwrite it with the sound file.
    EXPECT_EQ(m_reports.size(), 1u);
    EXPECT_EQ(m_folder.read("quotara.ini.damaged"), damage.bytes);
}

// \q is not an escape, a value cut off before its closing quote is dropped, and hex:010 has half a
// byte left over. After the broken header [Q, the key b is not credited to the application before
// it; reading resumes at the next good header. The random bytes contain a zero, so their length of
// 25 is given by hand and must be counted again if they change. Keys on the sound lines around the
// damage are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedProfile,
    ::testing::Values(
        Damage{"BadEscape",
               "[Q]\na = \"1\"\nb = \"x\\q\"\nc = \"3\"\n",
               {{"a", "1"}, {"c", "3"}},
               {"b"}},
        Damage{"CutLastLine", "[Q]\na = \"1\"\nb = \"2", {{"a", "1"}}, {"b"}},
        Damage{"CutHex", "[Q]\na = hex:0102\nb = hex:010\nc = \"ok\"\n", {{"c", "ok"}}, {"b"}},
        Damage{"BadHeaderHidesItsKeys",
               "[Q]\na = \"1\"\n[Q\nb = \"2\"\n[Q]\nc = \"3\"\n",
               {{"a", "1"}, {"c", "3"}},
               {"b"}},
        Damage{"NoEquals", "[Q]\nnonsense\na = \"1\"\n", {{"a", "1"}}, {}},
        Damage{"RandomBytes",
               std::string("[Q]\na = \"1\"\n\x01\xff\x00\x80=\"\n\x7f\x1b[2J\n", 25) +
                   "b = \"2\"\n",
               {{"a", "1"}, {"b", "2"}},
               {}},
        Damage{"RawControlByteInAName", "[Q]\na\x1b = \"1\"\nb = \"2\"\n", {{"b", "2"}}, {"a\x1b"}},
        Damage{"KeyBeforeAnyApplication", "x = \"1\"\n[Q]\na = \"1\"\n", {{"a", "1"}}, {"x"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Skips files and handles: the two functions have to be each other's inverse for any names and
// values.
TEST(ProfileFormat, FormatThenParseGivesBackTheData) {
    platform::host::ProfileData data;
    data.set("a", "\x01 x ", all_bytes(false), true);
    data.set("a", "bin", all_bytes(true), false);
    data.set(" [b] ", "#k=", "", true);
    const auto parsed = parse_profile(platform::host::format_profile(data));
    EXPECT_EQ(parsed.bad_lines, 0u);
    // Asserted before the lookups, which use the pointers from find without testing them.
    ASSERT_EQ(parsed.data.apps.size(), 2u);
    EXPECT_EQ(parsed.data.find("a", "\x01 x ")->value, all_bytes(false));
    // Whether a value is text has to survive too; the file tells the kinds apart by quotes and
    // hex.
    EXPECT_TRUE(parsed.data.find("a", "\x01 x ")->is_text);
    EXPECT_EQ(parsed.data.find("a", "bin")->value, all_bytes(true));
    EXPECT_FALSE(parsed.data.find("a", "bin")->is_text);
    EXPECT_EQ(parsed.data.find(" [b] ", "#k=")->value, "");
}

// The second [Q] continues the first one, so a becomes "3" where "1" stood and b is not lost. This
// is not damage, hence no bad lines.
TEST(ProfileFormat, AKeyGivenTwiceKeepsTheLaterValueInTheFirstPlace) {
    const auto parsed = parse_profile("[Q]\na = \"1\"\nb = \"2\"\n[R]\nc = \"4\"\n[Q]\n"
                                      "# again\na = \"3\"\n");
    EXPECT_EQ(parsed.bad_lines, 0u);
    EXPECT_EQ(parsed.data.find("Q", "a")->value, "3");
    EXPECT_EQ(parsed.data.find("Q", "b")->value, "2");
    EXPECT_EQ(parsed.data.find("R", "c")->value, "4");
    // The comment before the later a moves along to the key's first place, and the repeated header
    // disappears.
    EXPECT_EQ(platform::host::format_profile(parsed.data),
              "[Q]\n# again\na = \"3\"\nb = \"2\"\n[R]\nc = \"4\"\n");
}

namespace {

// Runs work in a child process; returns its pid. The child ends with _exit, never returning
// into the test.
template <class Work> pid_t in_child(Work work) {
    const pid_t pid = ::fork();
    // The _exit after work skips destructors and exit handlers, so the child's copy of the fixture
    // does not touch the folder it shares with the parent. Failed expectations in here would go
    // unseen, so work has to signal trouble through its exit code.
    if (pid == 0) {
        work();
        ::_exit(0);
    }
    return pid;
}

// A child ended by a signal gives -1, which differs from any code it could exit with.
int exit_code_of(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST_F(Profile, ProcessesWritingAtOnceLoseNoKeys) {
    // Four writers with 25 rounds each give 100 keys, every one of which must be found at the end.
    constexpr int kWriters = 4;
    constexpr int kRounds = 25;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w)
        children.push_back(in_child([w] {
            for (int round = 0; round < kRounds; ++round) {
                // The profile is opened anew in each round while the others write, so a write that
                // put back what its handle had read earlier would erase their keys.
                HINI hini = PrfOpenProfile(1, "quotara.ini");
                // Writer and round make the key unique, as in w2r13, so a missing one tells whose
                // write was lost.
                const std::string key = "w" + std::to_string(w) + "r" + std::to_string(round);
                if (hini == 0 ||
                    !PrfWriteProfileString(hini, "*P Tracked S*", key.c_str(), "Checked") ||
                    !PrfCloseProfile(hini))
                    ::_exit(1);
            }
        }));
    // All writers have to be finished before the keys are checked, or late ones would look lost.
    for (pid_t pid : children)
        EXPECT_EQ(exit_code_of(pid), 0);
    ULONG cb = 0;
    with_profile("quotara.ini", [&](HINI hini) {
        for (int w = 0; w < kWriters; ++w)
            for (int round = 0; round < kRounds; ++round) {
                const std::string key = "w" + std::to_string(w) + "r" + std::to_string(round);
                EXPECT_TRUE(PrfQueryProfileSize(hini, "*P Tracked S*", key.c_str(), &cb)) << key;
            }
    });
}

TEST_F(Profile, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
    // A small key from before the kills; each later version of the file has to carry it along.
    with_profile("quotara.ini", [](HINI hini) {
        EXPECT_TRUE(PrfWriteProfileString(hini, "Quotara", "QUOTARA_P_PATH", "keep me"));
    });
    constexpr std::size_t kValueSize = 256 * 1024; // big enough for a kill to land mid-write
    for (int kill_round = 0; kill_round < 12; ++kill_round) {
        // The child sends one byte after each finished write, which lets the parent place the kill
        // by progress instead of by time.
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        const pid_t pid = in_child([&] {
            ::close(progress[0]);
            for (int i = 0;; ++i) {
                HINI hini = PrfOpenProfile(1, "quotara.ini");
                // The letter changes with each write: a, b and so on, back to a at the 27th. A
                // file mixed from two neighbouring writes would thus hold two letters.
                const std::string value(kValueSize, static_cast<char>('a' + i % 26));
                PrfWriteProfileData(hini, "Big", "value", value.data(), kValueSize);
                PrfCloseProfile(hini);
                const char tick = 1;
                if (::write(progress[1], &tick, 1) != 1)
                    ::_exit(1);
            }
        });
        ::close(progress[1]);
        // Let it finish a varying number of writes, then kill it wherever it is.
        for (int seen = 0; seen < 1 + kill_round % 3;) {
            // The rounds wait for 1, 2, 3, 1 and so on finished writes. The parent's write end is
            // closed, so if the child dies early the read returns 0 and the test stops instead of
            // hanging.
            char tick;
            ASSERT_EQ(::read(progress[0], &tick, 1), 1);
            ++seen;
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ::close(progress[0]);

        // Parsed straight from the bytes on disk, before an open gets the chance to tidy anything,
        // and after the child has been waited for.
        const auto parsed = parse_profile(m_folder.read("quotara.ini"));
        EXPECT_EQ(parsed.bad_lines, 0u) << "round " << kill_round;
        const auto* big = parsed.data.find("Big", "value");
        // At least one write had finished before the kill, so the big value must be there, in its
        // old or its new form.
        ASSERT_NE(big, nullptr);
        ASSERT_EQ(big->value.size(), kValueSize);
        // No character differs from the first, so the value comes whole from a single write.
        EXPECT_EQ(big->value.find_first_not_of(big->value[0]), std::string::npos);
        ASSERT_NE(parsed.data.find("Quotara", "QUOTARA_P_PATH"), nullptr);
        // The next open clears away the killed writer's temporary file.
        with_profile("quotara.ini", [](HINI) {});
        // One entry is the profile itself; anything more would be left over from the killed
        // writer.
        EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.path()), fs::directory_iterator()),
                  1);
    }
    // Covers the parent's opens: a writer's leftovers are cleared without a diagnostic, and its
    // death is not taken for damage.
    EXPECT_TRUE(m_reports.empty());
}
