#include "dl_options.h"

#include "parm.h"
#include "profile_keys.h"
#include "profile_session.h"
#include "profiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

DLOPTIONS dlOptions = {0, DEFAULT_SESSION_LIMIT_MINUTES};

void LoadDLOptions(void) {
    dlOptions = DLOPTIONS{0, DEFAULT_SESSION_LIMIT_MINUTES};
    HINI hini = PrfOpenProfile(Parm.hab, pszProfileName);
    if (!hini)
        return;
    CHAR szValue[16];
    if (QueryProfileText(hini, pszAppQuotara, pszKeyTranscripts, szValue, sizeof szValue))
        dlOptions.fTranscripts = std::strcmp(szValue, "1") == 0;
    if (QueryProfileText(hini, pszAppQuotara, pszKeySessionLimit, szValue, sizeof szValue)) {
        char* pchEnd = nullptr;
        const unsigned long ulMinutes = std::strtoul(szValue, &pchEnd, 10);
        if (pchEnd != szValue && *pchEnd == '\0' && ulMinutes >= 1 &&
            ulMinutes <= MAX_SESSION_LIMIT_MINUTES)
            dlOptions.ulSessionLimitMinutes = static_cast<ULONG>(ulMinutes);
        else
            std::fprintf(stderr, "quotara.ini: [%s] %s is not 1 to %lu minutes; 60 it is\n",
                         pszAppQuotara, pszKeySessionLimit,
                         static_cast<unsigned long>(MAX_SESSION_LIMIT_MINUTES));
    }
    PrfCloseProfile(hini);
}
