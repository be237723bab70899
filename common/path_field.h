// Entry fields that hold a path show it as the user's system names it: the host path the
// layer resolves it to (a path typed or stored with a drive letter and backslashes still
// works, since the layer resolves both forms). Main thread, as the dialog it fills.
#pragma once

#include "pmtypes.h"

// Sets field usId of the dialog to pszPath in its shown form; a shown form longer than the
// field's limit of cchLimit characters leaves the path as written, so nothing is cut.
void SetDlgItemPath(HWND hwndDlg, USHORT usId, PCSZ pszPath, ULONG cchLimit);
