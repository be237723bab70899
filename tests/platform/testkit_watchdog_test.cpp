// The test kit's own pieces that the control-program tests rely on: the watchdog fails a hung
// test, and a working folder is a fresh current and home directory that goes away afterwards.
#include "watchdog.h"
#include "working_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

TEST(TestkitWatchdog, AbortsAHungTestNamingIt) {
    // In this style the child process runs the test binary afresh instead of continuing from a
    // bare fork, which suits code that involves threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The sleep outlasts the limit but is finite, so a watchdog that fails to act gives a failed
    // test and not a hung one.
    EXPECT_DEATH(
        {
            testkit::Watchdog watchdog(1, "the probe");
            std::this_thread::sleep_for(std::chrono::seconds(5));
        },
        "WATCHDOG: the probe did not finish within 1 s");
    // Given no name, the watchdog uses the running test's. Renaming this test means changing the
    // expected text too.
    EXPECT_DEATH(
        {
            testkit::Watchdog watchdog(1);
            std::this_thread::sleep_for(std::chrono::seconds(5));
        },
        "WATCHDOG: TestkitWatchdog.AbortsAHungTestNamingIt did not finish within 1 s");
}

TEST(TestkitWatchdog, QuietWhenTheTestFinishes) {
    const auto start = std::chrono::steady_clock::now();
    { testkit::Watchdog watchdog(30); }
    // Destroying the watchdog must not wait out its 30 seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(TestkitWorkingFolder, IsCurrentAndHomeForItsLifeOnly) {
    const fs::path before = fs::current_path();
    const char* home_before = std::getenv("HOME");
    // Copied, because the pointer from getenv may not survive a change of HOME.
    const std::string saved_home = home_before ? home_before : "";
    fs::path folder;
    {
        testkit::WorkingFolder working;
        folder = working.path();
        EXPECT_TRUE(fs::is_empty(folder));
        EXPECT_EQ(fs::current_path(), folder);
        EXPECT_EQ(std::string(std::getenv("HOME")), folder.string());
        // The zero inside the text shows that neither writing nor reading stops at it.
        working.write("sub/file.txt", std::string("a\0b", 3));
        EXPECT_TRUE(working.exists("sub/file.txt"));
        EXPECT_EQ(working.read("sub/file.txt"), std::string("a\0b", 3));
        EXPECT_FALSE(working.exists("other"));
        // Created while the first is alive and destroyed before it, so the two restore the current
        // folder and HOME in reverse order.
        testkit::WorkingFolder second;
        EXPECT_NE(second.path(), folder);
    }
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(fs::current_path(), before);
    // If HOME was not set beforehand, getenv may return null, from which no string can be built;
    // both sides are then empty.
    EXPECT_EQ(std::string(home_before ? std::getenv("HOME") : ""), saved_home);
}
