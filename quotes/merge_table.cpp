/*
 * Sorts the records of a track file by date and picks one per date without copying their texts.
 * Records are added in file order, then OrderMergeTable sorts the entries, KeepSurvivors reduces
 * them to one per date, and SurvivorText reads the result; the calls must come in that order.
 * Entries live in aullDay while isUsual holds and in aKey afterwards, and both refer to aullPlace
 * by record index. The mapped text must stay in place until the last survivor has been read.
 */
#include "merge_table.h"

#include "doscalls.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

void ShowNoMemory() {
    std::printf("DosAllocMem error: return code = %ld\n",
                static_cast<long>(ERROR_NOT_ENOUGH_MEMORY));
}

// The low eight bits hold the length, hence the limit of 255: offset 1000 with length 60 is stored
// as 256060.
std::uint64_t PlaceOf(std::uint64_t ullOffset, unsigned cch) {
    return ullOffset << 8 | cch;
}

void PackKey(const char* pszKey, std::uint64_t* pullKey) {
    // Three words make 24 bytes, and a key has at most 23 characters, so no FixDate key is cut.
    // The zero padding puts a shorter key before a longer one that begins with it.
    unsigned char ab[CKEYWORDS * 8] = {};
    const std::size_t cch = std::strlen(pszKey);
    std::memcpy(ab, pszKey, cch < sizeof ab ? cch : sizeof ab);
    for (int i = 0; i < CKEYWORDS; ++i) {
        // The first character lands in the highest byte, so comparing the numbers compares the
        // texts from the left.
        std::uint64_t ull = 0;
        for (int j = 0; j < 8; ++j)
            ull = ull << 8 | ab[i * 8 + j];
        pullKey[i] = ull;
    }
}

bool KeyLess(const MERGEKEY& a, const MERGEKEY& b) {
    for (int i = 0; i < CKEYWORDS; ++i) {
        if (a.aullKey[i] != b.aullKey[i])
            return a.aullKey[i] < b.aullKey[i];
    }
    return false;
}

// The index settles equal keys, which keeps file order although std::sort is not stable.
bool KeyIndexLess(const MERGEKEY& a, const MERGEKEY& b) {
    if (KeyLess(a, b))
        return true;
    return !KeyLess(b, a) && a.ullIndex < b.ullIndex;
}

// Every usual entry becomes a packed key entry, for a table that has met another date form.
void LeaveUsualForm(MERGETABLE* pTable) {
    // Takes over the room reserved for the places, so the conversion and the records still to come
    // need not regrow the vector.
    pTable->aKey.reserve(pTable->aullPlace.capacity());
    for (const std::uint64_t ullDay : pTable->aullDay) {
        char szKey[CB_SORTKEY];
        UsualDayKey(static_cast<ULONG>(ullDay >> 32), szKey);
        MERGEKEY key{};
        PackKey(szKey, key.aullKey);
        key.ullIndex = ullDay & 0xFFFFFFFFu;
        pTable->aKey.push_back(key);
    }
    // Swapping with an empty vector gives the memory back, which clear would not do.
    std::vector<std::uint64_t>().swap(pTable->aullDay);
    pTable->isUsual = false;
}

// A least-significant-digit radix sort of the day numbers in the high words; stable, so
// entries of one day keep their (ascending) record indexes.
void RadixSortDays(std::vector<std::uint64_t>* paull) {
    // Only the span between the oldest and newest day has to be sorted, so the smallest day is
    // subtracted and fewer bits remain.
    std::uint64_t ullMin = ~0ull, ullMax = 0;
    for (const std::uint64_t ull : *paull) {
        ullMin = std::min(ullMin, ull >> 32);
        ullMax = std::max(ullMax, ull >> 32);
    }
    int cBits = 0;
    while (cBits < 32 && (ullMax - ullMin) >> cBits)
        ++cBits;
    // Rounds up to passes of at most 13 bits. Days 19980101 to 20200101 span 220000, which takes
    // 18 bits: two passes of 9 bits with 512 buckets each.
    const int cPasses = (cBits + 12) / 13;
    // No bits means a single day throughout, which is already in order.
    if (cPasses == 0)
        return;
    const int cDigitBits = (cBits + cPasses - 1) / cPasses;
    const std::size_t cBuckets = std::size_t{1} << cDigitBits;
    std::vector<std::uint64_t> aullOther(paull->size());
    std::vector<std::size_t> acStart(cBuckets);
    std::vector<std::uint64_t>* pFrom = paull;
    std::vector<std::uint64_t>* pTo = &aullOther;
    for (int iPass = 0; iPass < cPasses; ++iPass) {
        const int iShift = 32 + iPass * cDigitBits;
        // The low word of the base is zero, so the subtraction leaves the record index intact.
        const std::uint64_t ullBase = ullMin << 32;
        auto digit = [&](std::uint64_t ull) {
            return static_cast<std::size_t>(((ull - ullBase) >> iShift) & (cBuckets - 1));
        };
        std::fill(acStart.begin(), acStart.end(), 0);
        for (const std::uint64_t ull : *pFrom)
            ++acStart[digit(ull)];
        // Turns the counts into start positions: counts 2, 0, 3 become 0, 2, 2.
        std::size_t cSum = 0;
        for (std::size_t& c : acStart) {
            const std::size_t cHere = c;
            c = cSum;
            cSum += cHere;
        }
        std::uint64_t* pullTo = pTo->data();
        // Reading front to back and filling each bucket upward keeps equal digits in their order,
        // on which the later passes depend.
        for (const std::uint64_t ull : *pFrom)
            pullTo[acStart[digit(ull)]++] = ull;
        std::swap(pFrom, pTo);
    }
    // After an odd number of passes the result lies in the helper vector and is swapped into the
    // caller's.
    if (pFrom != paull)
        paull->swap(*pFrom);
}

// The record's time field, as SplitRecordKey finds it (the record has one).
void TimeOf(const char* pch, unsigned cch, const char** ppchTime, unsigned* pcchTime) {
    const char* const pchEnd = pch + cch;
    const char* p = pch;
    // The first round finds the date, the second overwrites it with the time. Leading commas are
    // skipped as NextToken does, but the end comes from the length, since a mapped record has no
    // terminator.
    for (int iField = 0; iField < 2; ++iField) {
        while (p < pchEnd && *p == ',')
            ++p;
        const char* pStart = p;
        while (p < pchEnd && *p != ',')
            ++p;
        *ppchTime = pStart;
        *pcchTime = static_cast<unsigned>(p - pStart);
    }
}

// Whether time text a comes before b as texts do (a shorter text before its longer ones).
bool TimeBefore(const char* pa, unsigned ca, const char* pb, unsigned cb) {
    const int i = std::memcmp(pa, pb, std::min(ca, cb));
    return i < 0 || (i == 0 && ca < cb);
}

const char* RecordText(const MERGETABLE& table, std::uint64_t ullIndex, unsigned* pcch) {
    const std::uint64_t ullPlace = table.aullPlace[ullIndex];
    *pcch = static_cast<unsigned>(ullPlace & 0xFF);
    return table.pchText + (ullPlace >> 8);
}

} // namespace

int ReserveMergeRecords(MERGETABLE* pTable, std::uint64_t ullRecords) {
    // Catches more than bad_alloc because reserve throws length_error for a count beyond the
    // vector's maximum.
    try {
        pTable->aullPlace.reserve(static_cast<std::size_t>(ullRecords));
        pTable->aullDay.reserve(static_cast<std::size_t>(ullRecords));
        return 1;
    } catch (const std::exception&) {
        ShowNoMemory();
        return 0;
    }
}

int AddUsualRecord(MERGETABLE* pTable, std::uint64_t ullOffset, unsigned cch, ULONG ulDay) {
    try {
        const std::uint64_t ullIndex = pTable->aullPlace.size();
        pTable->aullPlace.push_back(PlaceOf(ullOffset, cch));
        if (pTable->isUsual) {
            // The day in the high word makes a plain comparison order by day, then by file
            // position. The index must fit the low 32 bits.
            pTable->aullDay.push_back(std::uint64_t{ulDay} << 32 | ullIndex);
            return 1;
        }
        char szKey[CB_SORTKEY];
        UsualDayKey(ulDay, szKey);
        MERGEKEY key{};
        PackKey(szKey, key.aullKey);
        key.ullIndex = ullIndex;
        pTable->aKey.push_back(key);
        return 1;
    } catch (const std::bad_alloc&) {
        ShowNoMemory();
        return 0;
    }
}

int AddKeyedRecord(MERGETABLE* pTable, std::uint64_t ullOffset, unsigned cch, const char* pszKey) {
    try {
        // The older entries must be converted before this one is added, so that aKey stays in file
        // order.
        if (pTable->isUsual)
            LeaveUsualForm(pTable);
        MERGEKEY key{};
        PackKey(pszKey, key.aullKey);
        key.ullIndex = pTable->aullPlace.size();
        pTable->aullPlace.push_back(PlaceOf(ullOffset, cch));
        pTable->aKey.push_back(key);
        return 1;
    } catch (const std::bad_alloc&) {
        ShowNoMemory();
        return 0;
    }
}

std::uint64_t MergeRecordCount(const MERGETABLE& table) {
    return table.aullPlace.size();
}

int OrderMergeTable(MERGETABLE* pTable) {
    try {
        if (pTable->isUsual) {
            std::vector<std::uint64_t>& aull = pTable->aullDay;
            // Indexes grow as records are added, so several records of one day in file order also
            // count as sorted.
            if (std::is_sorted(aull.begin(), aull.end()))
                return 1;
            // Strictly newer first: turned round it is in order, and no day has two records.
            const bool isReversed =
                std::adjacent_find(aull.begin(), aull.end(), [](std::uint64_t a, std::uint64_t b) {
                    // Equal days must fail this test: reversing them would put the later record
                    // first, and it would then win a tie of times.
                    return a >> 32 <= b >> 32;
                }) == aull.end();
            if (isReversed)
                std::reverse(aull.begin(), aull.end());
            else
                RadixSortDays(&aull);
            return 1;
        }
        std::vector<MERGEKEY>& aKey = pTable->aKey;
        if (std::is_sorted(aKey.begin(), aKey.end(), KeyIndexLess))
            return 1;
        std::sort(aKey.begin(), aKey.end(), KeyIndexLess);
        return 1;
    } catch (const std::bad_alloc&) {
        ShowNoMemory();
        return 0;
    }
}

// Goes through the ordered entries one run of equal dates at a time. The entries are overwritten
// with bare record indexes, so the table cannot be ordered or reduced a second time.
std::uint64_t KeepSurvivors(MERGETABLE* pTable) {
    const std::size_t cEntries = pTable->aullPlace.size();
    auto indexAt = [&](std::size_t i) -> std::uint64_t {
        return pTable->isUsual ? pTable->aullDay[i] & 0xFFFFFFFFu : pTable->aKey[i].ullIndex;
    };
    auto sameDate = [&](std::size_t i, std::size_t j) {
        return pTable->isUsual ? pTable->aullDay[i] >> 32 == pTable->aullDay[j] >> 32
                               : !KeyLess(pTable->aKey[i], pTable->aKey[j]) &&
                                     !KeyLess(pTable->aKey[j], pTable->aKey[i]);
    };
    std::uint64_t cDates = 0;
    for (std::size_t i = 0; i < cEntries;) {
        std::uint64_t ullBest = indexAt(i);
        std::size_t j = i + 1;
        // A date with one record survives without its text being read.
        if (j < cEntries && sameDate(i, j)) {
            const char *pchBest, *pchTime;
            unsigned cchBest, cchTime, cch;
            const char* pch = RecordText(*pTable, ullBest, &cch);
            TimeOf(pch, cch, &pchBest, &cchBest);
            for (; j < cEntries && sameDate(i, j); ++j) {
                pch = RecordText(*pTable, indexAt(j), &cch);
                TimeOf(pch, cch, &pchTime, &cchTime);
                // Replaced only by a strictly later time, so among equal times the earliest in the
                // file stays: "10:00", "16:00", "16:00" keeps the second.
                if (TimeBefore(pchBest, cchBest, pchTime, cchTime)) {
                    ullBest = indexAt(j);
                    pchBest = pchTime;
                    cchBest = cchTime;
                }
            }
        }
        // The survivors' record indexes take the front of the sort entries, in date order,
        // over entries already passed.
        if (pTable->isUsual)
            pTable->aullDay[cDates] = ullBest;
        else
            pTable->aKey[cDates].ullIndex = ullBest;
        ++cDates;
        i = j;
    }
    return cDates;
}

const char* SurvivorText(const MERGETABLE& table, std::uint64_t i, unsigned* pcch) {
    // The usual entry needs no mask here because KeepSurvivors has stored the bare index. The
    // position must be below the count it returned.
    return RecordText(table, table.isUsual ? table.aullDay[i] : table.aKey[i].ullIndex, pcch);
}
