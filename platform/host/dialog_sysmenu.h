// A dialog's system menu (system_menu.h): its menu windows, the pull-down shown on the
// dialog, and the keyboard move that its Move item starts. GUI thread only.
#pragma once

#include "pmtypes.h"

class QDialog;
class QMenu;

namespace platform::host {

// Makes the menu windows as children of the dialog and attaches the pull-down to its view.
void create_dialog_system_menu(HWND dialog, QDialog* view);
// Whether a window is one of a system menu's windows (no control of the dialog).
bool is_system_menu_window(HWND hwnd);
// The pull-down the user sees, or null.
QMenu* dialog_system_menu_view(HWND dialog);
// Moves the dialog with the arrow keys until Enter (kept) or Esc (put back).
bool start_keyboard_move(HWND dialog);

} // namespace platform::host
