// Path translation: drive letters, backslashes, case-insensitive names, tails that do not
// exist yet, unmapped drives.
#include "paths.h"
#include "working_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

  private:
    std::string m_name;
    std::optional<std::string> m_old;
};

class Paths : public ::testing::Test {
  protected:
    void SetUp() override {
        m_folder.write("Prodigy/KEY.TXT", "keys");
        m_folder.write("data/Track.QTS", "track");
        m_folder.write("QUOTARA.INI", "ini");
        m_folder.write("floppy/Disk1/SETUP.EXE", "exe");
        m_folder.write("Mixed/a", "");
        m_folder.write("mixed/b", "");
    }
    // "{F}" in an expected text stands for the working folder.
    std::string expand(std::string text) const {
        const auto at = text.find("{F}");
        if (at != std::string::npos)
            text.replace(at, 3, m_folder.path().string());
        return text;
    }

    testkit::WorkingFolder m_folder; // also the home directory, so "c:" maps here
    ScopedEnv m_drive_c{"QUOTARA_DRIVE_C", nullptr};
    ScopedEnv m_drive_a{"QUOTARA_DRIVE_A", nullptr};
    ScopedEnv m_drive_d{"QUOTARA_DRIVE_D", nullptr};
};

struct Case {
    const char* program_path;
    const char* expected;
};

} // namespace

TEST_F(Paths, TableOfCases) {
    const ScopedEnv drive_a("QUOTARA_DRIVE_A", expand("{F}/floppy/").c_str());
    const Case cases[] = {
        // drive c: is the home directory; a relative name after it starts at the root
        {"c:", "{F}"},
        {"c:\\", "{F}/"},
        {"C:\\Prodigy\\KEY.TXT", "{F}/Prodigy/KEY.TXT"},
        {"c:\\prodigy\\key.txt", "{F}/Prodigy/KEY.TXT"},
        {"c:prodigy\\key.txt", "{F}/Prodigy/KEY.TXT"},
        {"c:/PRODIGY//Key.Txt", "{F}/Prodigy/KEY.TXT"},
        // tails that do not exist keep their spelling after the matched folders
        {"c:\\prodigy\\demokeys.txt", "{F}/Prodigy/demokeys.txt"},
        {"c:\\PRODIGY\\New\\Sub\\x.TXT", "{F}/Prodigy/New/Sub/x.TXT"},
        {"c:\\quotara.ini\\x", "{F}/QUOTARA.INI/x"},
        // relative paths stay relative to the current directory
        {"quotara.ini", "QUOTARA.INI"},
        {"DATA\\track.qts", "data/Track.QTS"},
        {".\\data\\TRACK.qts", "./data/Track.QTS"},
        {"data\\..\\prodigy", "data/../Prodigy"},
        {"nothing\\here.txt", "nothing/here.txt"},
        // absolute host paths are matched too
        {"{F}/DATA/track.qts", "{F}/data/Track.QTS"},
        // an exact name wins; among case variants the choice is stable
        {"c:\\mixed", "{F}/mixed"},
        {"c:\\MIXED", "{F}/Mixed"},
        // other drives through their variable, unmapped ones give nothing
        {"a:\\", "{F}/floppy/"},
        {"A:\\disk1\\setup.exe", "{F}/floppy/Disk1/SETUP.EXE"},
        {"d:\\x.txt", ""},
        {"e:", ""},
    };
    for (const Case& c : cases) {
        const std::string input = expand(c.program_path);
        EXPECT_EQ(platform::resolve_path(input), expand(c.expected)) << "for " << input;
    }
}

TEST_F(Paths, DriveVariableOverridesAndUnmapsDriveC) {
    {
        const ScopedEnv drive_c("QUOTARA_DRIVE_C", expand("{F}/floppy").c_str());
        EXPECT_EQ(platform::resolve_path("c:\\DISK1"), expand("{F}/floppy/Disk1"));
    }
    {
        const ScopedEnv drive_c("QUOTARA_DRIVE_C", "");
        EXPECT_EQ(platform::resolve_path("c:\\quotara.ini"), "");
    }
}

TEST_F(Paths, NameWrittenInOneCaseIsReadInAnother) {
    {
        std::ofstream out(platform::resolve_path("c:\\prodigy\\demokeys.txt"));
        out << "logon";
    }
    const std::string read_name = platform::resolve_path("C:\\PRODIGY\\DEMOKEYS.TXT");
    EXPECT_EQ(read_name, expand("{F}/Prodigy/demokeys.txt"));
    std::ifstream in(read_name);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "logon");
}

TEST_F(Paths, DosResolvePathCopiesWhenItFits) {
    char buf[512];
    ASSERT_EQ(DosResolvePath("c:\\QUOTARA.ini", buf, sizeof buf), 1);
    EXPECT_EQ(std::string(buf), expand("{F}/QUOTARA.INI"));

    const std::string expected = expand("{F}/QUOTARA.INI");
    char exact[512];
    EXPECT_EQ(DosResolvePath("c:\\quotara.ini", exact, expected.size() + 1), 1);
    EXPECT_EQ(DosResolvePath("c:\\quotara.ini", exact, expected.size()), 0);
    EXPECT_EQ(exact[0], '\0');
    EXPECT_EQ(DosResolvePath("d:\\x", buf, sizeof buf), 0);
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(DosResolvePath(nullptr, buf, sizeof buf), 0);
    EXPECT_EQ(DosResolvePath("x", nullptr, 0), 0);
}

TEST_F(Paths, ShownPathIsTheHostPathOrTheTextAsWritten) {
    const std::string host = expand("{F}/Prodigy/KEY.TXT");
    struct {
        const char* program_path;
        unsigned long cb;
        std::string shown;
    } cases[] = {
        {"c:\\prodigy\\key.txt", 512, host},
        {"c:\\prodigy\\", 512, expand("{F}/Prodigy/")},
        {"d:\\unmapped\\x.txt", 512, "d:\\unmapped\\x.txt"}, // nothing better to show
        {"c:\\prodigy\\key.txt", static_cast<unsigned long>(host.size()), "c:\\prodigy\\key.txt"},
        {"c:\\prodigy\\key.txt", 6, "c:\\pr"}, // cut to fit, always terminated
    };
    for (const auto& c : cases) {
        char buf[512];
        DosQueryShownPath(c.program_path, buf, c.cb);
        EXPECT_EQ(std::string(buf), c.shown) << c.program_path << " in " << c.cb;
    }
}
