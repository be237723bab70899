// The string loader: texts of the program's string table by id. Any thread may call it; each
// thread has its own buffer, so the main and the draw thread never overwrite each other's
// text.
#pragma once

#include "pmtypes.h"

constexpr ULONG CCHSTRINGMAX = 1024;

// The string with the id, in this thread's buffer (overwritten by the thread's next call), or
// with fCopy a heap copy the caller releases with std::free. Null when the string is missing
// or empty.
PSZ GetString(HAB hab, ULONG ulId, BOOL fCopy);
