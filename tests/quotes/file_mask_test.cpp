// The initial path and mask of the file dialogs: the last path with its file name replaced by
// the mask, whichever separator the path uses, and cut to the buffer it is made in.
#include "file_mask.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct MaskCase {
    const char* name;
    const char* path;
    const char* pattern;
    const char* mask;
};

class FileMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(FileMask, ReplacesTheFileNameOfThePath) {
    const MaskCase& c = GetParam();
    CHAR mask[260];
    MakeFileMask(mask, sizeof mask, c.path, c.pattern);
    EXPECT_STREQ(mask, c.mask);
}

const MaskCase kMasks[] = {
    {"NoPathYet", "", "*.TXT", "*.TXT"},
    {"NameAlone", "qtrack01.txt", "*.CSV", "*.CSV"},
    {"Slashes", "/home/user/captures/qtrack01.txt", "*.TXT", "/home/user/captures/*.TXT"},
    {"Backslashes", "c:\\prodigy\\qtrack01.txt", "*.TXT", "c:\\prodigy\\*.TXT"},
    {"LaterSlashWins", "c:\\prodigy/sub\\x/qtrack01.txt", "*.CSV", "c:\\prodigy/sub\\x/*.CSV"},
    {"FolderEnd", "/home/user/", "*.TXT", "/home/user/*.TXT"},
};

INSTANTIATE_TEST_SUITE_P(Paths, FileMask, ::testing::ValuesIn(kMasks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileMaskBuffer, CutsTheMaskToItsBuffer) {
    CHAR mask[8];
    MakeFileMask(mask, sizeof mask, "/a/b.txt", "*.TXT");
    EXPECT_STREQ(mask, "/a/*.TX");
}

} // namespace
