// The control program's return codes for the host's errno values, so that every file and
// program operation of the layer reports a failure the same way. Each caller keeps the codes
// only it can tell apart (a missing folder, a bad program). Pure functions; any thread.
#pragma once

#include "doscalls.h"

namespace platform::host {

// ENOENT is a missing file; ENOTDIR, ENAMETOOLONG and ELOOP a path that leads nowhere. NO_ERROR
// for any other value.
APIRET path_error_code(int error);

// A failed file operation: the path codes, a full disk (ENOSPC, EDQUOT, EFBIG), no memory;
// anything else is access denied.
APIRET file_error_code(int error);

} // namespace platform::host
