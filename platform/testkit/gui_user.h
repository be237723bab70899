// The scripted user's hands: drives the program's windows through the same paths as a real
// user (Qt's own key and menu handling), and runs the main thread's message loop for a test.
// Main thread only; the program's windows must exist (WinInitialize has made the GUI).
#pragma once

#include "pmtypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testkit {

// Serves the calling thread's queue (as WinGetMsg/WinDispatchMsg would) and the GUI until
// done() is true or timeout_ms of real time has passed; returns done(). A WM_QUIT taken here
// sets quit_seen(). It never polls: done() is checked again whenever the main thread is woken,
// that is after every host event, every message posted or sent to it, every post, release or
// close of any semaphore (so state other threads change under a layer lock is seen), every
// primitive a Recording keeps, every message a MessageLog records and every advance of the
// virtual clock. A worker that changes what done() reads in any other way calls wake_pump().
bool pump_until(const std::function<bool()>& done, int timeout_ms = 5000);
// Any thread: makes a pump_until in progress check its condition again.
void wake_pump();

// While it lives, every change to one of these files (existing ones: another process writes
// them, say) wakes pump_until, so a condition on their content is seen as it comes true.
class FileWakeup {
  public:
    explicit FileWakeup(const std::vector<std::string>& paths);
    ~FileWakeup();
    FileWakeup(const FileWakeup&) = delete;
    FileWakeup& operator=(const FileWakeup&) = delete;

  private:
    struct Watcher;
    std::unique_ptr<Watcher> m_watcher;
};
bool quit_seen();
void reset_quit_seen();

// Types a key into the frame: a virtual key (VK_F1, VK_F3) or a character, with AF_CONTROL /
// AF_SHIFT / AF_ALT; accelerators and help keys act as for a real key press.
void press_key(HWND frame, USHORT key, USHORT modifiers, bool is_virtual_key);

struct MenuItemState {
    bool exists = false;
    bool checked = false;
    bool disabled = false;
    std::string text; // as stored, "~" included
    bool is_separator = false;
};
MenuItemState menu_item(HWND frame, USHORT id);
// Ids of the items of a pull-down (or of the menu bar when id is 0), in order; separators 0.
std::vector<USHORT> menu_items(HWND frame, USHORT pulldown_id);
// Opens the pull-down as a click on its title would (the client sees WM_INITMENU).
bool open_pulldown(HWND frame, USHORT pulldown_id);
// Clicks a menu item; returns false when it does not exist or is disabled.
bool choose_menu_item(HWND frame, USHORT id);
// Highlights a menu item in its open pull-down and presses F1 there.
bool press_help_on_menu_item(HWND frame, USHORT id);
// Opens a pull-down with nothing highlighted and presses F1 there.
bool press_help_on_pulldown(HWND frame, USHORT id);

// Whether the window system shows the frame now (it is mapped and exposed).
bool is_on_screen(HWND frame);

// Moves the mouse pointer, as a real pointer would move, onto pel (x, y) of a layer window
// (y up from its bottom row) and waits until the move has been delivered; false when the
// window is not shown.
bool move_pointer(HWND hwnd, LONG x, LONG y);
// Moves the pointer off the frame's client onto its menu bar.
bool move_pointer_to_menu_bar(HWND frame);

// Window manager actions on the frame.
void resize_client(HWND frame, int cx, int cy);
void minimize(HWND frame);
void restore(HWND frame);
void close_frame(HWND frame);

// The mouse pointer, in desktop coordinates (y up), as a user's hand would move it: the host
// sees the move, enters and leaves windows.
void move_pointer(POINTL desktop);
// Whether the program's wait pointer is showing.
bool is_wait_pointer_shown();

// Help panels shown by the help window so far, in order.
std::vector<int> help_panels_shown();
void clear_help_panels_shown();
// The help window: whether it is on show, whether all of it lies on the screen's free area, and
// Esc typed into it.
bool help_window_is_open();
bool help_window_fits_screen();
void press_escape_in_help_window();

} // namespace testkit
