// Memory blocks: committed, zero-filled, tracked so that only a block's start can be freed.
#include "doscalls.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {
// The tests touch the memory straight after allocating it, so it must be committed as well as
// readable and writable.
constexpr ULONG kFlags = PAG_COMMIT | PAG_READ | PAG_WRITE;
}

TEST(DosMemory, BlockIsZeroFilledAndWritable) {
    // The sizes cover a single byte, part of a 4096-byte page, exactly one page, and several pages
    // with a remainder: 70,000 is 17 pages and 368 bytes.
    for (ULONG size : {1u, 100u, 4096u, 70'000u}) {
        PVOID block = nullptr;
        ASSERT_EQ(DosAllocMem(&block, size, kFlags), NO_ERROR) << size;
        ASSERT_NE(block, nullptr);
        const auto* bytes = static_cast<const unsigned char*>(block);
        std::vector<unsigned char> zeros(size, 0);
        EXPECT_EQ(std::memcmp(bytes, zeros.data(), size), 0) << size;
        // Filling the block proves it writable up to its last byte. It also leaves it dirty before
        // the free, so a later round that got the same memory uncleared would fail the zero check.
        std::memset(block, 0xAB, size);
        EXPECT_EQ(DosFreeMem(block), NO_ERROR);
    }
}

TEST(DosMemory, OnlyTheStartOfALiveBlockCanBeFreed) {
    PVOID block = nullptr;
    ASSERT_EQ(DosAllocMem(&block, 64, kFlags), NO_ERROR);
    // An address 8 bytes into the 64-byte block is refused although it belongs to a live block.
    // The refusals must leave the block alone, since freeing its start still succeeds below.
    EXPECT_EQ(DosFreeMem(static_cast<char*>(block) + 8), ERROR_INVALID_ADDRESS);
    EXPECT_EQ(DosFreeMem(nullptr), ERROR_INVALID_ADDRESS);
    int local = 0;
    EXPECT_EQ(DosFreeMem(&local), ERROR_INVALID_ADDRESS);
    EXPECT_EQ(DosFreeMem(block), NO_ERROR);
    // No allocation happens between the two frees, so the address cannot have become the start of
    // a new block.
    EXPECT_EQ(DosFreeMem(block), ERROR_INVALID_ADDRESS);
}

TEST(DosMemory, BadRequestsFailWithoutCrashing) {
    PVOID block = nullptr;
    EXPECT_EQ(DosAllocMem(&block, 0, kFlags), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosAllocMem(nullptr, 16, kFlags), ERROR_INVALID_PARAMETER);
    // The host may or may not grant 4 GiB of address space; either answer is fine.
    const APIRET rc = DosAllocMem(&block, 0xFFFFFFFFu, kFlags);
    if (rc == NO_ERROR)
        EXPECT_EQ(DosFreeMem(block), NO_ERROR);
    else
        EXPECT_EQ(rc, ERROR_NOT_ENOUGH_MEMORY);
}

TEST(DosMemory, ThreadsAllocateAndFreeConcurrently) {
    std::vector<std::thread> threads;
    // Shared by all four threads, hence atomic. They only count here, and the total is checked
    // once after every thread has been joined.
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                PVOID block = nullptr;
                // The free runs only when the allocation succeeded, so a failed round counts once
                // and never passes a null block on.
                if (DosAllocMem(&block, 32, kFlags) != NO_ERROR || DosFreeMem(block) != NO_ERROR)
                    ++failures;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
}
