#include "dl_listing_text.h"

#include "dl_time.h"

#include <cstdio>

void DLListingKeyText(PCSZ pszKeyFile, UCHAR uchRepeat, CHAR* pszText, std::size_t cb) {
    PCSZ pszRule = DLRepeatName(uchRepeat);
    if (uchRepeat == DLREPEAT_ONCE || !pszRule)
        std::snprintf(pszText, cb, "%s", pszKeyFile);
    else
        std::snprintf(pszText, cb, "%s (%s)", pszKeyFile, pszRule);
}

void DLListingRowText(LONGLONG lTime, PCSZ pszKeyFile, UCHAR uchRepeat, CHAR* pszText,
                      std::size_t cb) {
    CHAR szTime[32];
    DLTimeText(lTime, szTime, sizeof szTime);
    CHAR szKey[CCHDLLISTINGKEY];
    DLListingKeyText(pszKeyFile, uchRepeat, szKey, sizeof szKey);
    std::snprintf(pszText, cb, "%s  %s", szTime, szKey);
}
