// The track file lock of the layer: a second holder waits and gives up at its time limit,
// the lock follows a file rewritten under it, and no lock file is ever made.
#include "dosfilelock.h"
#include "quote_test_support.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using quote_test::QuoteTest;

// Both holders are in one process and one thread, so the lock belongs to the handle and not to the
// process. While the first is held, a shared request is refused as well as an exclusive one.
TEST_F(QuoteTest, ASecondWriterWaitsThenTimesOut) {
    m_folder.write("IBM.QTS", "1\n");
    HFILELOCK first = 0, second = 0;
    ASSERT_EQ(DosLockFile("IBM.QTS", FLK_EXCLUSIVE, 0, &first), NO_ERROR);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(DosLockFile("IBM.QTS", FLK_EXCLUSIVE, 200, &second), ERROR_TIMEOUT);
    // Only the lower bound is checked, since a busy machine can make the wait longer but not
    // shorter.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(DosLockFile("IBM.QTS", FLK_SHARED, 0, &second), ERROR_TIMEOUT);
    ASSERT_EQ(DosUnlockFile(first), NO_ERROR);
    EXPECT_EQ(DosLockFile("IBM.QTS", FLK_EXCLUSIVE, 0, &second), NO_ERROR);
    EXPECT_EQ(DosUnlockFile(second), NO_ERROR);
    // One entry, IBM.QTS itself, shows that locking left no file of its own behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.path()), {}), 1);
}

// The result does not depend on when the thread gets to run: whether it waits on the old file or
// comes after the swap, it must end up holding and reading the new one.
TEST_F(QuoteTest, AWaitingWriterGetsTheRewrittenFile) {
    m_folder.write("IBM.QTS", "old\n");
    HFILELOCK writer = 0;
    ASSERT_EQ(DosLockFile("IBM.QTS", FLK_EXCLUSIVE, 0, &writer), NO_ERROR);
    std::string seen;
    std::thread waiter([&] {
        HFILELOCK next = 0;
        if (DosLockFile("IBM.QTS", FLK_EXCLUSIVE, 10000, &next) == NO_ERROR) {
            seen = m_folder.read("IBM.QTS");
            // The lock held is on the file the name names now: a third holder is kept out.
            HFILELOCK third = 0;
            if (DosLockFile("IBM.QTS", FLK_EXCLUSIVE, 0, &third) == ERROR_TIMEOUT)
                seen += "locked";
            DosUnlockFile(next);
        }
    });
    char temp[4096];
    ASSERT_EQ(DosCreateReplacement(writer, temp, sizeof temp), NO_ERROR);
    EXPECT_TRUE(std::filesystem::path(temp).filename().string().starts_with(".IBM.QTS.merge-"));
    std::FILE* file = std::fopen(temp, "w");
    std::fputs("new\n", file);
    std::fclose(file);
    // The swap is made while the lock is still held, so no other holder can get in between the old
    // content and the new.
    ASSERT_EQ(DosReplaceLockedFile(writer, temp), NO_ERROR);
    DosUnlockFile(writer);
    // The thread writes to seen, so it must be joined before the text is read.
    waiter.join();
    EXPECT_EQ(seen, "new\nlocked");
}

TEST_F(QuoteTest, AMissingFileIsNotCreatedUnlessAsked) {
    HFILELOCK lock = 0;
    EXPECT_EQ(DosLockFile("IBM.QTS", FLK_EXCLUSIVE, 0, &lock), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(m_folder.exists("IBM.QTS"));
    ASSERT_EQ(DosLockFile("IBM.QTS", FLK_EXCLUSIVE | FLK_CREATE, 0, &lock), NO_ERROR);
    EXPECT_EQ(m_folder.read("IBM.QTS"), "");
    DosUnlockFile(lock);
}

// The three contents are an empty file, a short one and one of 20000 bytes, longer than a usual
// memory page.
TEST_F(QuoteTest, ALockedFileIsMappedWhole) {
    for (const std::string& content :
         {std::string(), std::string("1\n05/11/1994,16:00\n"), std::string(20000, 'x')}) {
        m_folder.write("IBM.QTS", content);
        HFILELOCK lock = 0;
        ASSERT_EQ(DosLockFile("IBM.QTS", FLK_SHARED, 0, &lock), NO_ERROR);
        const char* text = nullptr;
        // Starts at 1 so that the empty file proves the call sets the size to 0; the text pointer
        // may be null in that case.
        unsigned long long size = 1;
        ASSERT_EQ(DosMapLockedFile(lock, &text, &size), NO_ERROR);
        EXPECT_EQ(std::string(text ? text : "", size), content);
        if (text) {
            // Pages let go of read the file again.
            EXPECT_EQ(DosReleaseMappedPages(text, size), NO_ERROR);
            EXPECT_EQ(std::string(text, size), content);
        }
        EXPECT_EQ(DosUnmapFile(text, size), NO_ERROR);
        DosUnlockFile(lock);
        // The number of a released lock must be refused, not taken for a lock still held.
        EXPECT_EQ(DosMapLockedFile(lock, &text, &size), ERROR_INVALID_HANDLE);
    }
}

} // namespace
