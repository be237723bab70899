/*
 * Hands a block to DosFreeMem and reduces its return code to 1 or 0, printing the code only on
 * failure.
 */
#include "block_release.h"

#include "doscalls.h"

#include <cstdio>

BOOL FreeBlock(PVOID pv, PCSZ pszName) {
    if (!pv)
        return 1;
    APIRET rc = DosFreeMem(pv);
    if (rc == NO_ERROR)
        return 1;
    if (pszName)
        std::printf("DosFreeMem err(%s): return code = %ld\n", pszName, static_cast<long>(rc));
    else
        std::printf("DosFreeMem err: return code = %ld\n", static_cast<long>(rc));
    return 0;
}
