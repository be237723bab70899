// Finds the program's resources (menus, accelerator tables, strings, help tables) by id.
// Any thread; the tables are constant once set.
#pragma once

#include "resources.h"

namespace platform::host {

const MENUTEMPLATE* find_menu_resource(ULONG id);
const ACCELTABLE* find_accel_resource(ULONG id);
const char* find_string_resource(ULONG id);
const HELPTABLE* find_help_resource(ULONG id);

} // namespace platform::host
