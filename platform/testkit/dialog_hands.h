// The scripted user's hands on a dialog: sees its title and controls, and works them through
// the real widgets as a user would (typing keys, so text limits hold; clicking items and
// buttons; arrow keys on the slider), then lets the dialog handle what that caused. Handed to
// the scripts given to ScriptedUser::on_next_dialog, inside the dialog's modal loop. Main
// thread only.
#pragma once

#include "pmtypes.h"

#include <string>
#include <vector>

namespace testkit {

enum class ControlKind { Static, Entry, Combo, Button, Radio, Slider, Other };

struct SeenControl {
    USHORT id = 0;
    ControlKind kind = ControlKind::Other;
    std::string text;               // the control's window text
    std::vector<std::string> items; // a combination box's list
    int position = 0;               // a slider's arm
    int text_limit = 0;             // entry fields and combination boxes
    bool is_default = false;
    bool is_checked = false; // a radio button that is chosen
    bool is_help = false;
    bool is_password = false;
    bool is_visible = false;
    bool is_enabled = false;
};

struct SeenDialog {
    HWND hwnd = 0;
    ULONG id = 0;
    std::string title;
    std::vector<SeenControl> controls;
    std::vector<std::string> cut_texts;          // what shows cut off (none: every text whole)
    const SeenControl* control(USHORT id) const; // null when there is none
};

// An item of a dialog's system menu as the user sees it (mnemonic marks removed).
struct SeenMenuItem {
    std::string text;
    bool is_separator = false;
    bool is_enabled = false;
};

enum class Key { Left, Right, Up, Down, Enter, Escape, Tab, ShiftTab, Space };

class DialogHands {
  public:
    explicit DialogHands(HWND dialog) : m_dialog(dialog) {}
    HWND hwnd() const { return m_dialog; }
    SeenDialog see() const;
    bool is_open() const; // not yet dismissed
    // Replaces the text of an entry field or combination box by typing it key by key.
    bool type(USHORT id, const std::string& text);
    bool press_enter(USHORT id);
    bool click(USHORT id); // a push or radio button
    bool choose_item(USHORT id, const std::string& item, bool double_click = false);
    bool move_slider(USHORT id, int position); // with the arrow keys
    void press_f1();
    void press_escape();
    void close(); // from the window manager
    USHORT focused_control() const;
    // The dialog's system menu, and choosing from it as a user does: Alt+Space opens it, a
    // click chooses the item (false when it is not there or disabled).
    std::vector<SeenMenuItem> system_menu() const;
    bool choose_from_system_menu(const std::string& text);
    void press_key(Key key); // to the control with the focus, or the dialog
    // Dispatches what the last action posted, until the queue is empty or the dialog ended.
    void settle();

  private:
    HWND m_dialog;
};

} // namespace testkit
