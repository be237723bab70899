// Every writer of the layer that replaces a file whole (picture pages, the profile, file
// copies) follows a symbolic link only to a regular file or to a name that does not exist yet,
// so the link stays a link; a name that is or leads to a pipe, a folder or a chain of links
// that never ends is refused with a reason and left as it was.
#include "doscalls.h"
#include "gpi_test_support.h"
#include "host/profile_file.h"
#include "pmpage.h"
#include "pmspl.h"
#include "profiles.h"
#include "working_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* NAME = "written.png"; // the name every writer is given

void write_at(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string read_at(const fs::path& file) {
    std::ostringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    return bytes.str();
}

struct Destination {
    const char* what;
    std::function<void(const fs::path& folder)> make; // makes NAME and what it leads to
    bool is_followed;
    const char* lands_in; // where a followed write lands
    const char* reason;   // what a refusal says
};

const Destination destinations[] = {
    {"a link to a file",
     [](const fs::path& f) {
         write_at(f / "file.png", "old");
         fs::create_symlink("file.png", f / NAME);
     },
     true, "file.png", ""},
    {"a chain of links to a file in another folder",
     [](const fs::path& f) {
         fs::create_directory(f / "sub");
         write_at(f / "sub" / "file.png", "old");
         fs::create_symlink("file.png", f / "sub" / "next.png");
         fs::create_symlink("sub/next.png", f / NAME);
     },
     true, "sub/file.png", ""},
    {"a link to a name not made yet",
     [](const fs::path& f) { fs::create_symlink("later.png", f / NAME); }, true, "later.png", ""},
    {"a link to a pipe",
     [](const fs::path& f) {
         ASSERT_EQ(::mkfifo((f / "pipe").c_str(), 0600), 0);
         fs::create_symlink("pipe", f / NAME);
     },
     false, "", "which is a pipe; it is left alone"},
    {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo((f / NAME).c_str(), 0600), 0); }, false,
     "", "it is a pipe, not a regular file; it is left alone"},
    {"a link to a folder",
     [](const fs::path& f) {
         fs::create_directory(f / "folder");
         fs::create_symlink("folder", f / NAME);
     },
     false, "", "which is a folder; it is left alone"},
    {"a link to itself", [](const fs::path& f) { fs::create_symlink(NAME, f / NAME); }, false, "",
     "a chain of links that does not end"},
};

// What each refused destination must still be afterwards.
void expect_left_alone(const Destination& d, const fs::path& f) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(f / "pipe", ec))) {
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(f / "pipe")));
    }
    if (fs::exists(f / "folder")) {
        EXPECT_TRUE(fs::is_empty(f / "folder"));
    }
    if (std::string(d.what) == "a pipe")
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(f / NAME)));
    else
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(f / NAME)));
}

class LinkRewrite : public gpi_test::GpiTest {
  protected:
    void SetUp() override {
        GpiTest::SetUp();
        platform::host::set_profile_diagnostic_sink(
            [this](const std::string& line) { m_reports.push_back(line); });
    }
    void TearDown() override {
        platform::host::set_profile_diagnostic_sink(nullptr);
        GpiTest::TearDown();
    }
    std::string device_error() {
        char text[512] = {};
        DevQueryLastErrorText(text, sizeof text);
        return text;
    }
    // Runs the writer on every destination in a folder of its own.
    // A writer that tells no reason (a file copy has only its return code) passes has_reason
    // false.
    void for_each_destination(const std::function<bool(std::string* reason)>& write,
                              const std::function<void(const fs::path& landed)>& check_written,
                              bool has_reason = true) {
        for (const Destination& d : destinations) {
            SCOPED_TRACE(d.what);
            testkit::WorkingFolder folder;
            d.make(folder.path());
            std::string reason;
            const bool is_written = write(&reason);
            EXPECT_EQ(is_written, d.is_followed) << reason;
            if (d.is_followed) {
                EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder.path() / NAME)));
                check_written(folder.path() / d.lands_in);
            } else {
                if (has_reason) {
                    EXPECT_NE(reason.find(d.reason), std::string::npos) << reason;
                }
                expect_left_alone(d, folder.path());
            }
        }
    }
    std::vector<std::string> m_reports;
};

TEST_F(LinkRewrite, APicturePage) {
    for_each_destination(
        [&](std::string* reason) {
            const HDC hdc = DevOpenPageDC(NAME, 40, 30);
            if (!hdc) {
                *reason = device_error();
                return false;
            }
            const HPS hps = make_ps(hdc);
            GpiErase(hps);
            const bool is_saved = DevSavePageDC(hdc);
            *reason = device_error();
            DevCloseDC(hdc);
            return is_saved;
        },
        [](const fs::path& landed) { EXPECT_EQ(read_at(landed).substr(1, 3), "PNG"); });
}

TEST_F(LinkRewrite, TheProfile) {
    for_each_destination(
        [&](std::string* reason) {
            m_reports.clear();
            const HINI hini = PrfOpenProfile(1, NAME);
            if (!hini) {
                *reason = m_reports.empty() ? "" : m_reports.back();
                return false;
            }
            const bool is_written = PrfWriteProfileString(hini, "App", "Key", "Value");
            PrfCloseProfile(hini);
            return is_written;
        },
        [](const fs::path& landed) { EXPECT_NE(read_at(landed).find("Key"), std::string::npos); });
}

TEST_F(LinkRewrite, AFileCopy) {
    for_each_destination(
        [&](std::string*) {
            write_at(fs::current_path() / "source.txt", "copied");
            const APIRET rc = DosCopy("source.txt", NAME, DCPY_EXISTING);
            if (rc != NO_ERROR) {
                EXPECT_EQ(rc, ERROR_ACCESS_DENIED);
            }
            return rc == NO_ERROR;
        },
        [](const fs::path& landed) { EXPECT_EQ(read_at(landed), "copied"); }, false);
}

} // namespace
