// Whether a file is there, what it holds in brief (size and digest), and making an installed
// program runnable. Names are program paths, resolved with paths.h. Any thread.
#pragma once

#include "pmtypes.h"

// NO_ERROR when something of that name exists (a file, a folder or a link), otherwise
// ERROR_FILE_NOT_FOUND, or ERROR_PATH_NOT_FOUND when its folder is missing or the drive is
// unmapped.
APIRET DosQueryFileExists(PCSZ fileName);
// Lets everyone who may read the file run it too (an execute bit beside each read bit).
// ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND as above, ERROR_ACCESS_DENIED when the mode
// cannot be changed or the name is a folder.
APIRET DosMakeExecutable(PCSZ fileName);

// The size and the SHA-256 digest (64 lower-case hex digits and a zero) of a regular file's
// contents. ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND as above, ERROR_ACCESS_DENIED when it
// cannot be read or is not a regular file.
constexpr ULONG CCHFILEDIGEST = 65;
APIRET DosQueryFileDigest(PCSZ fileName, unsigned long long* pcbSize, char* pszDigest);
