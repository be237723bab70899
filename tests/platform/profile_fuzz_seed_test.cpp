// Every seed of the profile reader's fuzz corpus, run through the fuzz target's entry point, so
// the normal test run catches a reader that crashes or breaks its promises on them.
#include "../../fuzz/fuzz_profile_entry.h"
#include "file_bytes.h"
#include "working_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

TEST(ProfileFuzzSeeds, RunCleanly) {
    const auto folder =
        std::filesystem::path(QUOTARA_TEST_DATA) / ".." / ".." / "fuzz" / "corpus" / "fuzz_profile";
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    testkit::WorkingFolder working;
    int seeds = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        const std::string bytes = testkit::read_file(file.path());
        fuzz_profile::read_profile(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                   bytes.size());
        EXPECT_TRUE(std::filesystem::is_empty(working.path())) << file.path();
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
}
