// The program's resource tables (menu, accelerators, string table, help tables), which
// Initialize hands to the window system before any window exists. Constant data.
#pragma once

#include "resources.h"

extern const RESOURCES resQuotara;
