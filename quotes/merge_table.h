// The records of one merge in memory: the track file's text stays where it was mapped, and
// the table keeps, per record, only where its text lies and a small sort entry (its date key
// and its place in the file). While every date has the usual form the key is the date's
// number (UsualDateDay) and the entries are 64-bit words ordered by a radix sort; the first
// other date turns every entry into the key text packed in words, ordered by comparison.
// Either way the order is by key, file order among equal keys. SortQuote's helper; one merge,
// one thread.
#pragma once

#include "merge_node.h"
#include "pmtypes.h"

#include <cstdint>
#include <vector>

// The sort key as three big-endian words of its zero-padded text: comparing the words in
// order compares the texts, without a byte loop per comparison.
constexpr int CKEYWORDS = (CB_SORTKEY + 7) / 8;

struct MERGEKEY {
    std::uint64_t aullKey[CKEYWORDS];
    std::uint64_t ullIndex;
};

struct MERGETABLE {
    const char* pchText = nullptr;        // the file's text
    std::vector<std::uint64_t> aullPlace; // per record: offset << 8 | length, file order
    std::vector<std::uint64_t> aullDay;   // usual dates: day << 32 | record index
    std::vector<MERGEKEY> aKey;           // otherwise: packed key text and record index
    bool isUsual = true;
};

// Makes room for ullRecords records; 0 (with the memory diagnostic) when it cannot be had.
int ReserveMergeRecords(MERGETABLE* pTable, std::uint64_t ullRecords);

// Adds the record at ullOffset (cch bytes of the text, at most 255) with the number of its
// usual date, or with the key text of any date. Returns 0 and writes the memory diagnostic
// when no memory can be had; the table is then to be given up.
int AddUsualRecord(MERGETABLE* pTable, std::uint64_t ullOffset, unsigned cch, ULONG ulDay);
int AddKeyedRecord(MERGETABLE* pTable, std::uint64_t ullOffset, unsigned cch, const char* pszKey);

std::uint64_t MergeRecordCount(const MERGETABLE& table);

// Orders the entries by key, file order among equal keys (linear for records in date order or
// in strictly reverse order). Returns 0 and writes the memory diagnostic when no memory can
// be had.
int OrderMergeTable(MERGETABLE* pTable);

// Keeps, of each date's records, the one that survives (the greatest time text, the first of
// equal times) and returns how many dates there are; afterwards SurvivorText gives the
// survivors' texts in date order.
std::uint64_t KeepSurvivors(MERGETABLE* pTable);

// The text of the i-th survivor (its length in *pcch).
const char* SurvivorText(const MERGETABLE& table, std::uint64_t i, unsigned* pcch);
