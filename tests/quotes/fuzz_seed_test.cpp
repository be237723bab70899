// Every seed of the fuzz corpora, run through the same reader entry points as the fuzz
// targets, so the normal test run catches a reader that crashes or misbehaves on them.
#include "../../fuzz/fuzz_entries.h"
#include "file_bytes.h"
#include "quote_test_support.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using quote_test::QuoteTest;

using Entry = void (*)(const std::uint8_t*, std::size_t);

struct Corpus {
    const char* target;
    Entry entry;
};

class FuzzSeeds : public QuoteTest, public ::testing::WithParamInterface<Corpus> {};

TEST_P(FuzzSeeds, RunCleanly) {
    const auto folder = std::filesystem::path(QUOTARA_TEST_DATA) / ".." / ".." / "fuzz" / "corpus" /
                        GetParam().target;
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    int seeds = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        const std::string bytes = testkit::read_file(file.path());
        testing::internal::CaptureStdout();
        GetParam().entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        testing::internal::GetCapturedStdout();
        // Each entry cleans up after itself; a leftover means a reader left a file behind.
        EXPECT_TRUE(std::filesystem::is_empty(m_folder.path())) << file.path();
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
}

INSTANTIATE_TEST_SUITE_P(Quotes, FuzzSeeds,
                         ::testing::Values(Corpus{"fuzz_capture_text", fuzz_entries::capture_text},
                                           Corpus{"fuzz_capture_csv", fuzz_entries::capture_csv},
                                           Corpus{"fuzz_track_merge", fuzz_entries::track_merge},
                                           Corpus{"fuzz_track_load", fuzz_entries::track_load}),
                         [](const auto& info) { return std::string(info.param.target); });

} // namespace
