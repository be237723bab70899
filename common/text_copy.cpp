#include "text_copy.h"

#include <cstring>

BOOL CopyText(PSZ pszDest, std::size_t cbDest, PCSZ pszSrc) {
    if (cbDest == 0)
        return 0;
    if (!pszSrc)
        pszSrc = "";
    std::size_t cch = std::strlen(pszSrc);
    BOOL fWhole = cch < cbDest;
    if (!fWhole)
        cch = cbDest - 1;
    std::memcpy(pszDest, pszSrc, cch);
    pszDest[cch] = '\0';
    return fWhole;
}
