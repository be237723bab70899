#include "scripted_user.h"

#include "message_box_hook.h"
#include "pmwin.h"

namespace testkit {

ULONG SeenBox::icon() const {
    return style & 0x00F0;
}
ULONG SeenBox::buttons() const {
    return style & 0x000F;
}

ScriptedUser::ScriptedUser() {
    platform::host::set_message_box_observer(
        [this](const platform::host::MessageBoxRequest& request) {
            return on_box(SeenBox{request.text, request.has_caption ? request.caption : "",
                                  request.has_caption, request.style, request.id_window,
                                  request.owner});
        });
}

ScriptedUser::~ScriptedUser() {
    platform::host::set_message_box_observer(nullptr);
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

void ScriptedUser::clear() {
    std::lock_guard lock(m_mutex);
    m_boxes.clear();
}

ULONG ScriptedUser::on_box(const SeenBox& box) {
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
