// The scripted user's hands on a font dialog: sees its title, the face and size it shows, the
// faces it offers and its sample's colours, and works it through its own widgets as a user
// would (clicking a face in the face list, typing the size into the size field, pressing OK
// or Cancel), then lets the layer handle what that caused. Handed to the scripts given to
// ScriptedUser::on_next_font_dialog, inside the dialog's modal loop. Main thread only.
#pragma once

#include "pmtypes.h"

#include <string>
#include <vector>

class QFontDialog;

namespace testkit {

struct SeenFontDialog {
    HWND hwnd = 0;
    std::string title;
    std::string face; // the face selected
    double points = 0;
    bool is_outline_only = false;
    std::vector<std::string> faces; // the face list
    std::string style;              // the style selected
    unsigned int sample_fore = 0;   // 0xAARRGGBB
    unsigned int sample_back = 0;
    int x = 0, y = 0, cx = 0, cy = 0; // top-level geometry, pels, y down from the screen's top
};

class FontDialogHands {
  public:
    FontDialogHands(QFontDialog& dialog, HWND hwnd) : m_dialog(dialog), m_hwnd(hwnd) {}
    HWND hwnd() const { return m_hwnd; }
    SeenFontDialog see() const;
    // Clicks the face and, if given, the style (as listed) and types the size; false when the
    // face or style is not offered.
    bool choose(const std::string& face, int points, const std::string& style = {});
    bool press_ok();
    bool cancel();
    bool is_open() const;
    void settle();

  private:
    QFontDialog& m_dialog;
    HWND m_hwnd;
};

} // namespace testkit
