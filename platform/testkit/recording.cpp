/*
 * Copies each primitive reported by a presentation space's record hook into a list that tests can
 * query. The hook may run on a drawing thread, so the list has its own mutex, and the queries
 * return copies. The destructor removes the hook before the list goes away.
 */
#include "recording.h"

#include "gpi_recorder.h"
#include "gui_user.h"

namespace testkit {

Recording::Recording(HPS hps) : m_hps(hps) {
    m_is_attached =
        platform::host::set_gpi_record_hook(hps, [this](const platform::host::GpiRecord& r) {
            // The initialisers follow the field order of Primitive, where several neighbours are
            // all LONG; keep the two in step.
            Primitive p{static_cast<Primitive::Kind>(r.kind),
                        r.color,
                        r.line_type,
                        r.points,
                        r.h_round,
                        r.v_round,
                        r.control,
                        r.text,
                        r.text_box};
            {
                std::lock_guard lock(m_mutex);
                m_primitives.push_back(std::move(p));
            }
            // Called after the lock's block has ended, so the woken test can read the list at
            // once.
            wake_pump(); // a test may be waiting for what the draw thread draws
        });
}

Recording::~Recording() {
    // Takes the presentation space's lock, so no primitive reaches a destroyed recording.
    if (m_is_attached)
        platform::host::set_gpi_record_hook(m_hps, {});
}

std::vector<Primitive> Recording::primitives() const {
    std::lock_guard lock(m_mutex);
    return m_primitives;
}

std::vector<Primitive> Recording::of_kind(Primitive::Kind kind) const {
    std::lock_guard lock(m_mutex);
    std::vector<Primitive> result;
    for (const Primitive& p : m_primitives)
        if (p.kind == kind)
            result.push_back(p);
    return result;
}

std::size_t Recording::count(Primitive::Kind kind) const {
    // Takes no lock itself, because of_kind() locks the same non-recursive mutex.
    return of_kind(kind).size();
}

std::vector<std::string> Recording::texts() const {
    std::vector<std::string> result;
    for (const Primitive& p : of_kind(Primitive::Kind::Text))
        result.push_back(p.text);
    return result;
}

void Recording::clear() {
    std::lock_guard lock(m_mutex);
    m_primitives.clear();
}

} // namespace testkit

// The hook casts the kind by number. FillRect is the last kind in Primitive, so adding or removing
// one before it on one side alone stops the build.
static_assert(static_cast<int>(testkit::Primitive::Kind::FillRect) ==
                  static_cast<int>(platform::host::GpiRecord::Kind::FillRect),
              "the recorded kinds convert by value");
