#include "print_queue.h"

#include "block_release.h"
#include "doscalls.h"
#include "profiles.h"
#include "text_copy.h"

#include <cstring>

namespace {

constexpr PCSZ pszSpoolerApp = "PM_SPOOLER";
constexpr PCSZ pszQueueKey = "QUEUE";
constexpr PCSZ pszQueueDriversApp = "PM_SPOOLER_QUEUE_DD";
constexpr ULONG CB_DRIVERVALUE = 128;

BOOL HasDriver(PCSZ pszValue) {
    return pszValue[0] != '\0' && pszValue[0] != ';';
}

// The text before a closing ";", when the value has one.
void DropSemicolon(PSZ pszValue) {
    size_t cch = std::strlen(pszValue);
    if (cch > 0 && pszValue[cch - 1] == ';')
        pszValue[cch - 1] = '\0';
}

// The default queue's name from "QUEUE" (its name and ";"): empty when there is none. The
// buffer has room for the longest name, its ";" and one byte more, so a value that does not
// end with ";" was cut and names no queue.
void ReadDefaultQueue(PSZ pszQueue) {
    CHAR szValue[CCHQUEUENAME + 2] = "";
    pszQueue[0] = '\0';
    if (!PrfQueryProfileString(HINI_PROFILE, pszSpoolerApp, pszQueueKey, nullptr, szValue,
                               sizeof szValue))
        return;
    size_t cch = std::strlen(szValue);
    if (cch < 2 || cch > CCHQUEUENAME || szValue[cch - 1] != ';')
        return;
    szValue[cch - 1] = '\0';
    CopyText(pszQueue, CCHQUEUENAME, szValue);
}

} // namespace

PSZ QueryQueueNames(ULONG* pulCount) {
    ULONG cbKeys = 0;
    if (pulCount)
        *pulCount = 0;
    if (!PrfQueryProfileSize(HINI_PROFILE, pszQueueDriversApp, nullptr, &cbKeys) || cbKeys == 0)
        return nullptr;
    PVOID pvKeys = nullptr;
    // One more zero byte than the list needs, so the list is ended even if it came back cut.
    if (DosAllocMem(&pvKeys, cbKeys + 1, PAG_COMMIT | PAG_READ | PAG_WRITE))
        return nullptr;
    PSZ pszKeys = static_cast<PSZ>(pvKeys);
    std::memset(pszKeys, 0, cbKeys + 1);
    ULONG cbRead = cbKeys;
    if (!PrfQueryProfileData(HINI_PROFILE, pszQueueDriversApp, nullptr, pszKeys, &cbRead)) {
        FreeBlock(pvKeys, nullptr);
        return nullptr;
    }
    PVOID pvNames = nullptr;
    if (DosAllocMem(&pvNames, cbKeys + 1, PAG_COMMIT | PAG_READ | PAG_WRITE)) {
        FreeBlock(pvKeys, nullptr);
        return nullptr;
    }
    PSZ pszNames = static_cast<PSZ>(pvNames);
    std::memset(pszNames, 0, cbKeys + 1);
    PSZ pszOut = pszNames;
    ULONG ulCount = 0;
    for (PCSZ pszKey = pszKeys; *pszKey; pszKey += std::strlen(pszKey) + 1) {
        CHAR szValue[CB_DRIVERVALUE] = "";
        PrfQueryProfileString(HINI_PROFILE, pszQueueDriversApp, pszKey, nullptr, szValue,
                              sizeof szValue);
        if (!HasDriver(szValue))
            continue;
        size_t cb = std::strlen(pszKey) + 1;
        std::memcpy(pszOut, pszKey, cb);
        pszOut += cb;
        ++ulCount;
    }
    FreeBlock(pvKeys, nullptr);
    if (pulCount)
        *pulCount = ulCount;
    return pszNames;
}

BOOL QueryDefaultQueue(PSZ pszQueue, PSZ pszDriver) {
    if (!pszQueue[0])
        ReadDefaultQueue(pszQueue);
    if (!pszQueue[0])
        return 0;
    PSZ pszNames = QueryQueueNames(nullptr);
    if (!pszNames)
        return 0;
    BOOL fFound = 0;
    for (PCSZ pszName = pszNames; *pszName && !fFound; pszName += std::strlen(pszName) + 1)
        fFound = std::strcmp(pszName, pszQueue) == 0;
    FreeBlock(pszNames, nullptr);
    if (fFound && pszDriver) {
        CHAR szValue[CCHDRIVERNAME] = "";
        PrfQueryProfileString(HINI_PROFILE, pszQueueDriversApp, pszQueue, nullptr, szValue,
                              sizeof szValue);
        DropSemicolon(szValue);
        CopyText(pszDriver, CCHDRIVERNAME, szValue);
    }
    return fFound;
}
