// The scripted user: while one exists, every message box is seen by it (text, caption, icon,
// buttons, window id) and answered with the next queued answer, or, with none queued, with the
// box's first button (OK, Cancel, or Yes). In a windowed test the answer is pressed on the real
// box. Construct on the test's thread; boxes may come from any thread.
#pragma once

#include "pmtypes.h"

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
    ULONG icon() const;    // the MB_ icon bits of style
    ULONG buttons() const; // the MB_ button bits of style
};

class ScriptedUser {
  public:
    ScriptedUser();
    ~ScriptedUser();
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    void answer_next(ULONG mbid); // queued in order
    std::vector<SeenBox> boxes() const;
    std::vector<std::string> texts() const;
    void clear();

  private:
    ULONG on_box(const SeenBox& box);
    mutable std::mutex m_mutex;
    std::vector<SeenBox> m_boxes;
    std::vector<ULONG> m_answers;
};

} // namespace testkit
