#include "merge_table.h"

#include "block_release.h"
#include "doscalls.h"
#include "quote_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr ULONG CB_TEXT_BLOCK = 4u << 20;
constexpr ULONG FIRST_CAPACITY = 4096;
constexpr ULONG MAX_CAPACITY = 0xFFFFFFFFu / sizeof(MERGEENTRY) / 2;

PVOID AllocBlock(ULONG cb) {
    PVOID pv = nullptr;
    const APIRET rc = DosAllocMem(&pv, cb, PAG_COMMIT | PAG_READ | PAG_WRITE);
    if (rc != NO_ERROR) {
        std::printf("DosAllocMem error: return code = %ld\n", static_cast<long>(rc));
        return nullptr;
    }
    return pv;
}

int GrowEntries(MERGETABLE* pTable) {
    const ULONG ulCapacity = pTable->ulCapacity ? pTable->ulCapacity * 2 : FIRST_CAPACITY;
    if (ulCapacity > MAX_CAPACITY) {
        std::printf("DosAllocMem error: return code = %ld\n",
                    static_cast<long>(ERROR_NOT_ENOUGH_MEMORY));
        return 0;
    }
    auto* paEntry = static_cast<MERGEENTRY*>(AllocBlock(ulCapacity * sizeof(MERGEENTRY)));
    if (!paEntry)
        return 0;
    if (pTable->paEntry) {
        std::memcpy(paEntry, pTable->paEntry, pTable->ulCount * sizeof(MERGEENTRY));
        FreeBlock(pTable->paEntry, nullptr);
    }
    pTable->paEntry = paEntry;
    pTable->ulCapacity = ulCapacity;
    return 1;
}

char* TakeText(MERGETABLE* pTable, ULONG cch) {
    if (!pTable->pchText || pTable->cbTextSize - pTable->cbTextUsed < cch) {
        PVOID pv = AllocBlock(CB_TEXT_BLOCK);
        if (!pv)
            return nullptr;
        pTable->apvText.push_back(pv);
        pTable->pchText = static_cast<char*>(pv);
        pTable->cbTextUsed = 0;
        pTable->cbTextSize = CB_TEXT_BLOCK;
    }
    char* pch = pTable->pchText + pTable->cbTextUsed;
    pTable->cbTextUsed += cch;
    return pch;
}

bool KeyLess(const MERGEENTRY& a, const MERGEENTRY& b) {
    for (int i = 0; i < CKEYWORDS; ++i) {
        if (a.aullKey[i] != b.aullKey[i])
            return a.aullKey[i] < b.aullKey[i];
    }
    return false;
}

void PackKey(const char* pszKey, std::uint64_t* pullKey) {
    unsigned char ab[CKEYWORDS * 8] = {};
    const std::size_t cch = std::strlen(pszKey);
    std::memcpy(ab, pszKey, cch < sizeof ab ? cch : sizeof ab);
    for (int i = 0; i < CKEYWORDS; ++i) {
        std::uint64_t ull = 0;
        for (int j = 0; j < 8; ++j)
            ull = ull << 8 | ab[i * 8 + j];
        pullKey[i] = ull;
    }
}

} // namespace

int AddMergeRecord(MERGETABLE* pTable, const char* pszKey, const char* pszTime,
                   const char* pchRecord, ULONG cchRecord) {
    if (pTable->ulCount == pTable->ulCapacity && !GrowEntries(pTable))
        return 0;
    char* pchText = TakeText(pTable, cchRecord);
    if (!pchText)
        return 0;
    std::memcpy(pchText, pchRecord, cchRecord);
    MERGEENTRY& entry = pTable->paEntry[pTable->ulCount++];
    std::memset(&entry, 0, sizeof entry);
    PackKey(pszKey, entry.aullKey);
    CopyText(entry.achTime, CB_NODE_TIME, pszTime);
    entry.pchRecord = pchText;
    entry.cchRecord = cchRecord;
    return 1;
}

void OrderMergeTable(MERGETABLE* pTable) {
    MERGEENTRY* const pBegin = pTable->paEntry;
    MERGEENTRY* const pEnd = pBegin + pTable->ulCount;
    if (pBegin == pEnd)
        return;
    MERGEENTRY* pRun = std::is_sorted_until(pBegin, pEnd, KeyLess);
    if (pRun == pBegin + 1) {
        // A strictly descending run has no equal keys, so turning it round keeps file order.
        MERGEENTRY* pDown = pBegin + 1;
        while (pDown != pEnd && KeyLess(*pDown, *(pDown - 1)))
            ++pDown;
        std::reverse(pBegin, pDown);
        pRun = std::is_sorted_until(pBegin, pEnd, KeyLess);
    }
    if (pRun == pEnd)
        return;
    std::stable_sort(pRun, pEnd, KeyLess);
    std::inplace_merge(pBegin, pRun, pEnd, KeyLess);
}

bool IsSameKey(const MERGEENTRY& a, const MERGEENTRY& b) {
    return !KeyLess(a, b) && !KeyLess(b, a);
}

void FreeMergeTable(MERGETABLE* pTable) {
    for (PVOID pv : pTable->apvText)
        FreeBlock(pv, nullptr);
    pTable->apvText.clear();
    if (pTable->paEntry)
        FreeBlock(pTable->paEntry, nullptr);
    *pTable = MERGETABLE{};
}
