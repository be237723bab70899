#include "path_field.h"

#include "dialogs.h"
#include "paths.h"

#include <vector>

void SetDlgItemPath(HWND hwndDlg, USHORT usId, PCSZ pszPath, ULONG cchLimit) {
    std::vector<CHAR> shown(cchLimit + 1);
    DosQueryShownPath(pszPath, shown.data(), cchLimit + 1);
    WinSetDlgItemText(hwndDlg, usId, shown.data());
}
