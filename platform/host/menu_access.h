// What the test kit's scripted user reads and clicks in a frame's menu bar: items by id, their
// shown state, and the same Qt actions a mouse click triggers. GUI thread only.
#pragma once

#include "pmtypes.h"

#include <string>
#include <vector>

namespace platform::host {

struct MenuItemInfo {
    bool is_separator = false;
    bool checked = false;
    bool disabled = false;
    bool is_submenu = false;
    std::string text;
};

bool menu_item_info(HWND frame, USHORT id, MenuItemInfo* info);
// Item ids of a pull-down (0: the bar), separators as 0.
std::vector<USHORT> menu_item_ids(HWND frame, USHORT pulldown_id);
bool menu_open_pulldown(HWND frame, USHORT pulldown_id);
bool menu_choose(HWND frame, USHORT id);
// Opens the pull-down that holds the item, highlights the item and presses F1 on it.
bool menu_press_help(HWND frame, USHORT id);
// Opens the pull-down with no item highlighted and presses F1 there.
bool menu_press_help_on_pulldown(HWND frame, USHORT id);

} // namespace platform::host
