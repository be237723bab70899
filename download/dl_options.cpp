/*
 * Fills dlOptions from the settings profile, starting from the defaults and replacing only what
 * the profile gives in a valid form.
 */
#include "dl_options.h"

#include "parm.h"
#include "profile_keys.h"
#include "profile_session.h"
#include "profiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

DLOPTIONS dlOptions = {0, DEFAULT_SESSION_LIMIT_MINUTES, DEFAULT_FOLLOWUP_LIMIT_MINUTES};

namespace {

// A limit in minutes; one out of range keeps the default, with a line on standard error.
void QueryLimit(HINI hini, PCSZ pszKey, ULONG* pulMinutes) {
    CHAR szValue[16];
    if (!QueryProfileText(hini, pszAppQuotara, pszKey, szValue, sizeof szValue))
        return;
    char* pchEnd = nullptr;
    const unsigned long ulMinutes = std::strtoul(szValue, &pchEnd, 10);
    // The whole text must be a number: "10x" stops at the x and is refused, as are "" and "0". A
    // number too large for strtoul comes back as its maximum and fails the upper limit.
    if (pchEnd != szValue && *pchEnd == '\0' && ulMinutes >= 1 &&
        ulMinutes <= MAX_SESSION_LIMIT_MINUTES)
        *pulMinutes = static_cast<ULONG>(ulMinutes);
    else
        std::fprintf(stderr, "quotara.ini: [%s] %s is not 1 to %lu minutes; %lu it is\n",
                     pszAppQuotara, pszKey, static_cast<unsigned long>(MAX_SESSION_LIMIT_MINUTES),
                     static_cast<unsigned long>(*pulMinutes));
}

} // namespace

void LoadDLOptions(void) {
    // Reset first, so a key removed since the last session, or a profile that does not open,
    // brings back the default and not the earlier value.
    dlOptions = DLOPTIONS{0, DEFAULT_SESSION_LIMIT_MINUTES, DEFAULT_FOLLOWUP_LIMIT_MINUTES};
    HINI hini = PrfOpenProfile(Parm.hab, pszProfileName);
    if (!hini)
        return;
    CHAR szValue[16];
    // Any other text than exactly "1" turns transcripts off.
    if (QueryProfileText(hini, pszAppQuotara, pszKeyTranscripts, szValue, sizeof szValue))
        dlOptions.fTranscripts = std::strcmp(szValue, "1") == 0;
    QueryLimit(hini, pszKeySessionLimit, &dlOptions.ulSessionLimitMinutes);
    QueryLimit(hini, pszKeyFollowUpLimit, &dlOptions.ulFollowUpLimitMinutes);
    PrfCloseProfile(hini);
}
