/*
 * Replaces what follows a path's last separator: "C:\Q\A.TXT" with "*.KEY" gives "C:\Q\*.KEY";
 * without a separator, the whole path.
 */
#include "file_mask.h"

#include "text_copy.h"

void MakeFileMask(PSZ pszMask, std::size_t cb, PCSZ pszPath, PCSZ pszPattern) {
    CopyText(pszMask, cb, pszPath);
    CHAR* pchName = pszMask;
    for (CHAR* pch = pszMask; *pch; pch++)
        if (*pch == '\\' || *pch == '/')
            pchName = pch + 1;
    CopyText(pchName, cb - static_cast<std::size_t>(pchName - pszMask), pszPattern);
}
