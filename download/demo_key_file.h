// The test key file "demokeys.txt": one line with the Prodigy ID, a tab, the password and the
// keys that jump to the quote service and log off. It holds a password in the clear, so it is
// made owner-only (never over an existing file, never through a link) and lives only until the
// test download has read it: DeleteDemoKeyFile is called after the read and on every other way
// out (a refused or failed start, another key file taking its place, the end of the program).
// A program that was killed cannot remove it: the next start removes one it left.
// Main thread.
#pragma once

#include "pmtypes.h"

// The name it is written under and the name the test download reads it by (case is ignored).
inline constexpr PCSZ pszDemoKeyFile = "demokeys.txt";
inline constexpr PCSZ pszDemoKeyFileRead = "DEMOKEYS.TXT";

// Writes the file in the working folder (a leftover of the same name is removed first): 1, or 0
// when it cannot be created.
BOOL CreateDemoKeyFile(PCSZ pszID, PCSZ pszPassword);
// Removes the file when this program wrote it and it is still there.
void DeleteDemoKeyFile(void);
// At start: removes a test key file an earlier run left behind (one that holds what
// CreateDemoKeyFile writes; a file of the user's under that name stays).
void RemoveLeftDemoKeyFile(void);
// Whether a key file name is the test key file's.
BOOL IsDemoKeyFile(PCSZ pszKeyFile);
