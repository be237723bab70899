// The records of one merge in memory: the record texts in large memory blocks and one small
// entry per record (its sort key, its time and where its text is), in file order, so that a
// merge of a million records takes a few blocks instead of a million nodes. SortQuote's
// helper; one merge, one thread.
#pragma once

#include "merge_node.h"
#include "pmtypes.h"

#include <cstddef>
#include <vector>

#include <cstdint>

// The sort key as three big-endian words of its zero-padded text: comparing the words in
// order compares the texts, without a byte loop per comparison.
constexpr int CKEYWORDS = (CB_SORTKEY + 7) / 8;

struct MERGEENTRY {
    std::uint64_t aullKey[CKEYWORDS];
    char achTime[CB_NODE_TIME]; // zero-padded
    const char* pchRecord;
    ULONG cchRecord;
};

struct MERGETABLE {
    MERGEENTRY* paEntry = nullptr;
    ULONG ulCount = 0;
    ULONG ulCapacity = 0;
    char* pchText = nullptr; // the text block being filled
    ULONG cbTextUsed = 0;
    ULONG cbTextSize = 0;
    std::vector<PVOID> apvText; // every text block, for the release
};

// Adds a record (its text as read, with its key and time). Returns 0 and writes the memory
// diagnostic when no block can be had; the record is then not added.
int AddMergeRecord(MERGETABLE* pTable, const char* pszKey, const char* pszTime,
                   const char* pchRecord, ULONG cchRecord);

// Whether two entries have the same date.
bool IsSameKey(const MERGEENTRY& a, const MERGEENTRY& b);

// Orders the entries by key, keeping file order among equal keys: linear when they are in
// order or in strictly reverse order, O(k log k) more for k records out of order after such
// a run, O(n log n) at worst.
void OrderMergeTable(MERGETABLE* pTable);

// Releases every block of the table (diagnostic for a failed release).
void FreeMergeTable(MERGETABLE* pTable);
