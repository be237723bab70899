// What a frame is assembled from: its menu bar and accelerators from the resources, and the
// help manager's F1 handling. GUI thread only.
#pragma once

#include "pmtypes.h"

class QMainWindow;

namespace platform::host {

// Builds the menu bar of menu resource id on the frame's view and returns the menu window (0
// when there is no such resource).
HWND create_frame_menu(HWND frame, QMainWindow* view, ULONG id);
// Attaches accelerator table id: each key posts WM_COMMAND (CMDSRC_ACCELERATOR) to the frame.
void attach_accelerators(HWND frame, QMainWindow* view, ULONG id);
// F1 in a frame: the help of the menu item under the pointer (item_id) or, with 0, the
// frame's extended help; does nothing without an associated help instance.
void frame_help_requested(HWND frame, USHORT item_id);
// The same for another window of the frame (a dialog): the help-table entry of window_id.
void window_help_requested(HWND frame, ULONG window_id, USHORT item_id);

} // namespace platform::host
