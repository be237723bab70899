/*
 * Loads a text into a buffer of the calling thread and hands out that buffer or a copy of it.
 */
#include "string_table.h"

#include "pmwin.h"

#include <cstdlib>
#include <cstring>

PSZ GetString(HAB hab, ULONG ulId, BOOL fCopy) {
    thread_local CHAR szString[CCHSTRINGMAX];
    LONG lLength = WinLoadString(hab, 0, ulId, sizeof szString, szString);
    if (lLength <= 0)
        return nullptr;
    if (!fCopy)
        return szString;
    // The returned length leaves out the terminator, hence the extra byte.
    PSZ pszCopy = static_cast<PSZ>(std::malloc(lLength + 1));
    if (pszCopy)
        std::memcpy(pszCopy, szString, lLength + 1);
    return pszCopy;
}
