// One short transaction on the settings profile: open it with the operation's title for the
// error boxes, read or write, close it. The readers take an entry only when it is well formed
// for its use (a binary value of exactly its size, a text that fits its buffer); anything else
// counts as absent and one line on standard error names it. A write that fails is named on
// standard error every time, with the file and the reason, and once a run in a box (caption
// the program title, warning icon) shown when the profile is closed: no box waits for the user
// while the profile is open. Main thread.
#pragma once

#include "profiles.h"

#include <string>
#include <vector>

// The profile, or 0 after the box "Open Profile Error!" with the title (desktop, no icon).
HINI OpenSettingsProfile(HAB hab, PCSZ pszTitle);
// Closes it; a failure shows "Close Profile Error!" with the title. Then a failed write of
// the transaction is shown, the first of the run. Nothing for 0.
void CloseSettingsProfile(HINI hini, PCSZ pszTitle);

// Writes a text value (a null text deletes the key): 1 when the profile holds the change, 0
// after the failure was reported.
BOOL WriteProfileText(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszText);
// Writes cb bytes of binary data as WriteProfileText does.
BOOL WriteProfileBinary(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pv, ULONG cb);
// A new run: its first failed write is shown again.
void ResetProfileReports(void);

// A binary value of exactly cb bytes into pv: 1, or 0 with pv untouched.
BOOL QueryProfileBinary(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pv, ULONG cb);
// A text value that fits cb bytes with its terminator: 1, or 0 with the buffer untouched.
BOOL QueryProfileText(HINI hini, PCSZ pszApp, PCSZ pszKey, PSZ psz, ULONG cb);
// A text value whatever its length: 1, or 0 when absent.
BOOL QueryProfileWholeText(HINI hini, PCSZ pszApp, PCSZ pszKey, std::string* pstr);
// The key names of an application, all of them, in the order the profile keeps them.
std::vector<std::string> QueryProfileKeys(HINI hini, PCSZ pszApp);
