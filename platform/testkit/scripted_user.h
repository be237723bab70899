// The scripted user: while one exists, every message box is seen by it (text, caption, icon,
// buttons, window id) and answered with the next queued answer, or, with none queued, with the
// box's first button (OK, Cancel, or Yes). In a windowed test the answer is pressed on the real
// box. Construct on the test's thread; boxes may come from any thread.
//
// Dialogs: each dialog shown is seen (title and controls, as first shown) and worked by the
// next script queued with on_next_dialog, from inside its modal loop; with none queued, the
// user closes it from the window manager. File dialogs are seen and worked the same way by
// the scripts queued with on_next_file_dialog, and font dialogs by those queued with
// on_next_font_dialog (none queued: Cancel is pressed).
#pragma once

#include "dialog_hands.h"
#include "file_dialog_hands.h"
#include "font_dialog_hands.h"
#include "pmtypes.h"

#include <deque>
#include <functional>

#include <mutex>
#include <string>
#include <vector>

namespace testkit {

struct SeenBox {
    std::string text;
    std::string caption;
    bool has_caption;
    ULONG style;
    ULONG id_window;
    HWND owner;
    std::vector<std::string> cut_texts; // what shows cut off in the box on show (none: whole)
    ULONG icon() const;                 // the MB_ icon bits of style
    ULONG buttons() const;              // the MB_ button bits of style
};

class ScriptedUser {
  public:
    ScriptedUser();
    ~ScriptedUser();
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    void answer_next(ULONG mbid); // queued in order
    // Called with every box while it waits for its answer, on the box's thread (null: none).
    void while_box_waits(std::function<void(const SeenBox&)> look);
    std::vector<SeenBox> boxes() const;
    std::vector<std::string> texts() const;
    void clear();

    using DialogScript = std::function<void(DialogHands&)>;
    void on_next_dialog(DialogScript script); // queued in order
    std::vector<SeenDialog> dialogs() const;

    using FileDialogScript = std::function<void(FileDialogHands&)>;
    void on_next_file_dialog(FileDialogScript script); // queued in order
    std::vector<SeenFileDialog> file_dialogs() const;

    using FontDialogScript = std::function<void(FontDialogHands&)>;
    void on_next_font_dialog(FontDialogScript script); // queued in order
    std::vector<SeenFontDialog> font_dialogs() const;

  private:
    ULONG on_box(const SeenBox& box);
    mutable std::mutex m_mutex;
    std::vector<SeenBox> m_boxes;
    std::vector<ULONG> m_answers;
    std::function<void(const SeenBox&)> m_box_look;
    void on_dialog(HWND dialog);
    std::deque<DialogScript> m_dialog_scripts;
    std::vector<SeenDialog> m_dialogs;
    void on_file_dialog(QFileDialog& dialog, HWND hwnd);
    std::deque<FileDialogScript> m_file_dialog_scripts;
    std::vector<SeenFileDialog> m_file_dialogs;
    void on_font_dialog(QFontDialog& dialog, HWND hwnd);
    std::deque<FontDialogScript> m_font_dialog_scripts;
    std::vector<SeenFontDialog> m_font_dialogs;
};

} // namespace testkit
