#include "dl_options.h"

#include "parm.h"
#include "profiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

DLOPTIONS dlOptions = {0, DEFAULT_SESSION_LIMIT_MINUTES};

namespace {

constexpr PCSZ pszOptionsProfile = "quotara.ini";
constexpr PCSZ pszOptionsApp = "Quotara";
constexpr PCSZ pszTranscriptsKey = "QUOTARA_TRANSCRIPTS";
constexpr PCSZ pszSessionLimitKey = "QUOTARA_SESSION_LIMIT";

// The text of a key that fits the buffer; 0 when absent or too long.
BOOL QueryOption(HINI hini, PCSZ pszKey, CHAR* psz, ULONG cb) {
    ULONG cbValue = 0;
    if (!PrfQueryProfileSize(hini, pszOptionsApp, pszKey, &cbValue) || cbValue > cb)
        return 0;
    return PrfQueryProfileString(hini, pszOptionsApp, pszKey, nullptr, psz, cb) != 0;
}

} // namespace

void LoadDLOptions(void) {
    dlOptions = DLOPTIONS{0, DEFAULT_SESSION_LIMIT_MINUTES};
    HINI hini = PrfOpenProfile(Parm.hab, pszOptionsProfile);
    if (!hini)
        return;
    CHAR szValue[16];
    if (QueryOption(hini, pszTranscriptsKey, szValue, sizeof szValue))
        dlOptions.fTranscripts = std::strcmp(szValue, "1") == 0;
    if (QueryOption(hini, pszSessionLimitKey, szValue, sizeof szValue)) {
        char* pchEnd = nullptr;
        const unsigned long ulMinutes = std::strtoul(szValue, &pchEnd, 10);
        if (pchEnd != szValue && *pchEnd == '\0' && ulMinutes >= 1 &&
            ulMinutes <= MAX_SESSION_LIMIT_MINUTES)
            dlOptions.ulSessionLimitMinutes = static_cast<ULONG>(ulMinutes);
        else
            std::fprintf(stderr, "quotara.ini: [%s] %s is not 1 to %lu minutes; 60 it is\n",
                         pszOptionsApp, pszSessionLimitKey,
                         static_cast<unsigned long>(MAX_SESSION_LIMIT_MINUTES));
    }
    PrfCloseProfile(hini);
}
