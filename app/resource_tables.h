// The program's resource tables (menu, accelerators, string table, help tables, dialog
// templates), which Initialize hands to the window system before any window exists. Constant
// data.
#pragma once

#include "dialog_templates.h"
#include "resources.h"

extern const RESOURCES resQuotara;
extern const DLGTEMPLATE* const* const apdlgQuotara;
extern const ULONG cdlgQuotara;
