// The scripted user's hands on a file dialog: sees its title, OK text, folder, mask and the
// files it lists, and works it through its own widgets as a user would (typing names into the
// file name field and pressing the OK button, or clicking names in the list, Ctrl held for the
// second and later ones), presses Help or Cancel, then lets the layer handle what that caused.
// Handed to the scripts given to ScriptedUser::on_next_file_dialog, inside the dialog's modal
// loop. Main thread only.
#pragma once

#include "pmtypes.h"

#include <string>
#include <vector>

class QFileDialog;

namespace testkit {

struct SeenFileDialog {
    HWND hwnd = 0;
    std::string title;
    std::string ok_text;
    std::string folder; // host path
    std::string mask;   // the name filter shown, "" for none
    std::string file;   // the file name field's text
    bool is_multiple = false;
    bool has_help = false;
    int x = 0, y = 0, cx = 0, cy = 0; // top-level geometry, pels, y down from the screen's top
};

class FileDialogHands {
  public:
    FileDialogHands(QFileDialog& dialog, HWND hwnd) : m_dialog(dialog), m_hwnd(hwnd) {}
    HWND hwnd() const { return m_hwnd; }
    SeenFileDialog see() const;
    // The names of the files listed, sorted, once the folder's listing has loaded.
    std::vector<std::string> listed() const;
    // The detail columns narrower than what they show, once the listing has loaded: one line
    // each, none when every column fits.
    std::vector<std::string> columns_cut_off() const;
    bool type_and_open(const std::vector<std::string>& names);
    bool select_and_open(const std::vector<std::string>& names);
    bool press_help();
    bool cancel();
    bool is_open() const;
    void settle();

  private:
    void wait_for_listing() const;
    bool press_ok();
    QFileDialog& m_dialog;
    HWND m_hwnd;
};

} // namespace testkit
