#include "error_report.h"

#include "pmwin.h"
#include "res_ids.h"
#include "string_table.h"

#include <cstdio>

void DispErrorMsg(HAB hab, HWND hwndOwner, PCSZ pszModule, LONG lLine) {
    (void)hwndOwner;
    ERRINFO* perriInfo = WinGetErrorInfo(hab);
    ERRORID idError = perriInfo ? perriInfo->idError : 0;
    if (perriInfo)
        WinFreeErrorInfo(perriInfo);

    // The formats are the program's own string-table entries, never outside text.
    CHAR szFormat[CCHSTRINGMAX];
    PSZ pszFormat = GetString(hab, idError ? IDS_DIAGFORMAT : IDS_DIAGUNKNOWN, FALSE);
    std::snprintf(szFormat, sizeof szFormat, "%s", pszFormat ? pszFormat : "");
    if (!szFormat[0])
        return;
    PCSZ pszFile = pszModule ? pszModule : "";
    if (idError) {
        CHAR szError[32];
        std::snprintf(szError, sizeof szError, "Error 0x%lx", static_cast<unsigned long>(idError));
        std::fprintf(stderr, szFormat, szError, pszFile, static_cast<long>(lLine));
    } else {
        std::fprintf(stderr, szFormat, pszFile, static_cast<long>(lLine));
    }
    std::fputc('\n', stderr);
}
