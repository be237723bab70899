/*
 * Stands in for a person at message boxes and dialogs by installing four observers in the host
 * layer. Each observer notes what was shown, then acts: a box gets a queued answer or its first
 * button, a dialog gets the next queued script or is dismissed. Boxes, dialogs, file dialogs and
 * font dialogs have separate queues, all guarded by one mutex. That mutex is released before test
 * code runs, since scripts may call back into this object. Queue answers and scripts before the
 * box or dialog they are meant for appears.
 */
#include "scripted_user.h"

#include "cut_texts.h"
#include "win_core.h"

#include "dialog_hook.h"
#include "message_box_hook.h"
#include "pmwin.h"

namespace testkit {

// For a style of 0x0034, icon() gives 0x0030 and buttons() gives 0x0004.
ULONG SeenBox::icon() const {
    return style & 0x00F0;
}
ULONG SeenBox::buttons() const {
    return style & 0x000F;
}

ScriptedUser::ScriptedUser() {
    platform::host::set_message_box_observer(
        [this](const platform::host::MessageBoxRequest& request) {
            SeenBox box{request.text,
                        request.has_caption ? request.caption : "",
                        request.has_caption,
                        request.style,
                        request.id_window,
                        request.owner,
                        {}};
            // Checked just on the GUI thread of a windowed run. Elsewhere cut_texts stays empty,
            // which then says nothing about whether the text fitted.
            if (platform::host::has_gui() && platform::host::is_gui_thread())
                box.cut_texts = message_box_texts_cut_off();
            return on_box(box);
        });
    platform::host::set_dialog_observer([this](HWND dialog) { on_dialog(dialog); });
    platform::host::set_file_dialog_observer(
        [this](QFileDialog& dialog, HWND hwnd) { on_file_dialog(dialog, hwnd); });
    platform::host::set_font_dialog_observer(
        [this](QFontDialog& dialog, HWND hwnd) { on_font_dialog(dialog, hwnd); });
}

ScriptedUser::~ScriptedUser() {
    // The observers capture this, so they are removed before the members they use are destroyed.
    platform::host::set_message_box_observer(nullptr);
    platform::host::set_dialog_observer(nullptr);
    platform::host::set_file_dialog_observer(nullptr);
    platform::host::set_font_dialog_observer(nullptr);
}

void ScriptedUser::on_next_dialog(DialogScript script) {
    std::lock_guard lock(m_mutex);
    m_dialog_scripts.push_back(std::move(script));
}

std::vector<SeenDialog> ScriptedUser::dialogs() const {
    std::lock_guard lock(m_mutex);
    return m_dialogs;
}

void ScriptedUser::on_dialog(HWND dialog) {
    DialogHands hands(dialog);
    DialogScript script;
    {
        std::lock_guard lock(m_mutex);
        // Noted before the script runs, so dialogs() holds the dialog as first shown, and a script
        // can already find it there.
        m_dialogs.push_back(hands.see());
        if (!m_dialog_scripts.empty()) {
            // Taken off the queue under the lock, so each script works one dialog, and a dialog
            // opened from inside the script gets the next one.
            script = std::move(m_dialog_scripts.front());
            m_dialog_scripts.pop_front();
        }
    }
    if (script)
        script(hands); // the lock is not held: the script may open boxes and dialogs
    else
        hands.close();
}

void ScriptedUser::on_next_file_dialog(FileDialogScript script) {
    std::lock_guard lock(m_mutex);
    m_file_dialog_scripts.push_back(std::move(script));
}

std::vector<SeenFileDialog> ScriptedUser::file_dialogs() const {
    std::lock_guard lock(m_mutex);
    return m_file_dialogs;
}

void ScriptedUser::on_file_dialog(QFileDialog& dialog, HWND hwnd) {
    FileDialogHands hands(dialog, hwnd);
    FileDialogScript script;
    {
        std::lock_guard lock(m_mutex);
        m_file_dialogs.push_back(hands.see());
        if (!m_file_dialog_scripts.empty()) {
            script = std::move(m_file_dialog_scripts.front());
            m_file_dialog_scripts.pop_front();
        }
    }
    // Runs unlocked, as for dialogs, so the script may queue more scripts or read what was seen.
    if (script)
        script(hands);
    else
        hands.cancel();
}

void ScriptedUser::on_next_font_dialog(FontDialogScript script) {
    std::lock_guard lock(m_mutex);
    m_font_dialog_scripts.push_back(std::move(script));
}

std::vector<SeenFontDialog> ScriptedUser::font_dialogs() const {
    std::lock_guard lock(m_mutex);
    return m_font_dialogs;
}

void ScriptedUser::on_font_dialog(QFontDialog& dialog, HWND hwnd) {
    FontDialogHands hands(dialog, hwnd);
    FontDialogScript script;
    {
        std::lock_guard lock(m_mutex);
        m_font_dialogs.push_back(hands.see());
        if (!m_font_dialog_scripts.empty()) {
            script = std::move(m_font_dialog_scripts.front());
            m_font_dialog_scripts.pop_front();
        }
    }
    if (script)
        script(hands);
    else
        hands.cancel();
}

void ScriptedUser::answer_next(ULONG mbid) {
    std::lock_guard lock(m_mutex);
    m_answers.push_back(mbid);
}

std::vector<SeenBox> ScriptedUser::boxes() const {
    std::lock_guard lock(m_mutex);
    return m_boxes;
}

std::vector<std::string> ScriptedUser::texts() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> result;
    for (const SeenBox& box : m_boxes)
        result.push_back(box.text);
    return result;
}

// Forgets what was seen. Queued answers and scripts stay, and so does the function set with
// while_box_waits.
void ScriptedUser::clear() {
    std::lock_guard lock(m_mutex);
    m_boxes.clear();
    m_dialogs.clear();
    m_file_dialogs.clear();
    m_font_dialogs.clear();
}

// Stays in place for each later box until replaced, unlike answers and scripts, which are used
// once.
void ScriptedUser::while_box_waits(std::function<void(const SeenBox&)> look) {
    std::lock_guard lock(m_mutex);
    m_box_look = std::move(look);
}

ULONG ScriptedUser::on_box(const SeenBox& box) {
    std::function<void(const SeenBox&)> look;
    {
        std::lock_guard lock(m_mutex);
        // Copied so that it can be called without the lock; it may then use boxes() or
        // answer_next() without a deadlock.
        look = m_box_look;
    }
    if (look)
        look(box);
    // The box is added after look returns, so boxes() does not yet include it during the call. The
    // answer is also picked here: with an empty queue, an answer that look queues is given to this
    // same box.
    std::lock_guard lock(m_mutex);
    m_boxes.push_back(box);
    if (!m_answers.empty()) {
        const ULONG answer = m_answers.front();
        m_answers.erase(m_answers.begin());
        return answer;
    }
    return platform::host::first_button_of(box.style);
}

} // namespace testkit
