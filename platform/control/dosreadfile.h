// Reading a small file whole, when it is a regular file. The name goes through paths.h. The
// file is opened without blocking (a FIFO, a terminal or a device never waits for a writer)
// and checked to be a regular file before a byte is read, so a folder or a pipe is refused
// instead of being read as an empty file. Any thread.
#pragma once

#include "pmtypes.h"

// Reads at most cbMax bytes into pv and tells how many in *pcbRead; *pfMore is set when the
// file holds more than that. NO_ERROR; ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND when it
// is not there; ERROR_ACCESS_DENIED when it may not be read or is not a regular file (a
// folder, a FIFO, a device); ERROR_READ_FAULT when reading fails.
constexpr APIRET ERROR_READ_FAULT = 30;
APIRET DosReadRegularFile(PCSZ fileName, void* pv, ULONG cbMax, ULONG* pcbRead, BOOL* pfMore);
