/*
 * Checks three small helpers by what a caller can observe: the bytes CopyText leaves in a buffer,
 * and the text FreeBlock and DispErrorMsg write to standard output and standard error. The
 * diagnostic test depends on its order of calls: the string table goes in before the anchor block
 * is made, and each message tells the error state at that point.
 */
#include "block_release.h"
#include "error_report.h"
#include "pmwin.h"
#include "res_ids.h"
#include "resources.h"
#include "text_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(CopyText, CutsToFitAndAlwaysTerminates) {
    struct {
        const char* source;
        std::size_t size;
        const char* expected;
        BOOL whole;
    } cases[] = {
        {"Quotara", 8, "Quotara", 1}, // exactly fits with its terminator
        {"Quotara", 7, "Quotar", 0},  {"Quotara", 1, "", 0}, {nullptr, 4, "", 1}, {"", 4, "", 1},
    };
    for (const auto& c : cases) {
        // The buffer starts full of 'x', so the byte just past the given size shows any overrun.
        // With size 7, "Quotar" takes bytes 0 to 5, the terminator byte 6, and byte 7 must still
        // be 'x'.
        char buffer[16];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(CopyText(buffer, c.size, c.source), c.whole) << c.expected;
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(buffer[c.size], 'x') << "wrote past the buffer";
    }
}

TEST(CopyText, IntoNoRoomCopiesNothing) {
    char buffer[2] = {'x', 'x'};
    EXPECT_EQ(CopyText(buffer, 0, "a"), 0);
    EXPECT_EQ(buffer[0], 'x');
}

TEST(FreeBlock, ReportsAFailedReleaseOnStandardOutput) {
    // A local variable was never allocated as a block, so its release fails with 487. A null name
    // only drops the bracketed part, and a null block counts as released without a message.
    int not_a_block = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(FreeBlock(&not_a_block, "pafLast"), 0);
    EXPECT_EQ(FreeBlock(&not_a_block, nullptr), 0);
    EXPECT_EQ(FreeBlock(nullptr, "pafLast"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "DosFreeMem err(pafLast): return code = 487\n"
                                                      "DosFreeMem err: return code = 487\n");
}

const STRINGDEF diagnostic_strings[] = {
    {IDS_DIAGFORMAT, "%s encountered in file %s line %ld"},
    {IDS_DIAGUNKNOWN, "Unknown Error encounted in file %s line %ld"},
};
const RESOURCES diagnostic_resources = {nullptr, 0, nullptr, 0, diagnostic_strings, 2, nullptr, 0};

TEST(DispErrorMsg, WritesOneDiagnosticLineFromTheStringTable) {
    WinSetResources(&diagnostic_resources);
    HAB hab = WinInitialize(0);
    ASSERT_NE(hab, 0u);
    testing::internal::CaptureStderr();
    DispErrorMsg(hab, 0, pszModuleName, 41); // nothing has failed yet
    EXPECT_EQ(WinCreateMsgQueue(0, 0), 0u);  // fails: no anchor block
    DispErrorMsg(hab, 0, pszModuleName, 42);
    std::string lines = testing::internal::GetCapturedStderr();
    WinTerminate(hab);
    WinSetResources(nullptr);
    EXPECT_EQ(lines, "Unknown Error encounted in file GRAPHIC line 41\n"
                     "Error 0x1001 encountered in file GRAPHIC line 42\n");
}

} // namespace
