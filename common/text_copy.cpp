/*
 * The overload for terminated text measures it and leaves the copying to the counted one.
 */
#include "text_copy.h"

#include <cstring>

BOOL CopyText(PSZ pszDest, std::size_t cbDest, const CHAR* pchSrc, std::size_t cchSrc) {
    if (cbDest == 0)
        return 0;
    // With cbDest 4, three characters fit whole and four are cut to three.
    std::size_t cch = cchSrc < cbDest ? cchSrc : cbDest - 1;
    if (cch)
        std::memcpy(pszDest, pchSrc, cch);
    pszDest[cch] = '\0';
    return cch == cchSrc;
}

BOOL CopyText(PSZ pszDest, std::size_t cbDest, PCSZ pszSrc) {
    if (!pszSrc)
        pszSrc = "";
    return CopyText(pszDest, cbDest, pszSrc, std::strlen(pszSrc));
}
