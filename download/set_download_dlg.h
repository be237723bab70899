// The "Set Download" dialog (dialog 100): the date, time, key file, Prodigy program and
// follow-up command of a new schedule entry. The values typed last are kept in the settings
// profile ("*P SetDownload*") and offered again; the entry is built in the dialog's own record
// and joins the schedule only when its moment exists and is not taken. Main thread.
#pragma once

#include "pmtypes.h"

// The follow-up command offered when the profile has none: it gives the capture file
// qtrack00.txt a name with the date and time, never over an existing file.
inline constexpr PCSZ pszDefaultDLCommand =
    "f=qtrack00.txt; [ ! -e \"$f\" ] || mv -n \"$f\" \"qtrack-$(date +%Y%m%d-%H%M%S).txt\"";

MRESULT fnwpSetDownloadDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
