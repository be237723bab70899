// Owner-only files for secrets and records of what the program did (a key file with a
// password, a download transcript). A private file is made only where no file or link of that
// name exists yet, with permission bits 0600 whatever the process's umask, and is never
// reached through a symbolic link. Names go through paths.h. Any thread may call these.
#pragma once

#include "pmtypes.h"

// Creates fileName and writes cb bytes of pv into it, flushed to disk. ERROR_ACCESS_DENIED
// when the name already exists (a file or a link); ERROR_PATH_NOT_FOUND for an unmapped
// drive or a missing folder; ERROR_DISK_FULL when the data does not fit (the partial file is
// removed again).
APIRET DosWritePrivateFile(PCSZ fileName, const void* pv, ULONG cb);

// Appends cb bytes to a private file made by DosWritePrivateFile: a regular file of this user
// with no permission bits for others, opened without following a link. ERROR_ACCESS_DENIED for
// anything else, ERROR_FILE_NOT_FOUND when it is gone.
APIRET DosAppendPrivateFile(PCSZ fileName, const void* pv, ULONG cb);
