// Blocking on a condition variable until a condition holds or a moment on the layer clock has
// come. On the real clock the wait ends by itself at the moment; on the virtual clock nothing
// moves in real time, so the caller must make sure that every advance of the clock (and every
// switch between the clocks) notifies the condition variable under its mutex: a clock listener
// does that (see clock.h). Any thread may call it.
#pragma once

#include "clock.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>

namespace platform::host {

// No moment: wait until the condition holds.
constexpr std::int64_t kNoDeadline = std::numeric_limits<std::int64_t>::max();

// The moment timeout_ms from now on the layer clock. A real clock reading is cut to whole
// milliseconds, so up to one has already passed: one more never ends a wait early. The
// virtual clock reads exactly.
inline std::int64_t deadline_after_ms(std::int64_t timeout_ms) {
    return clock::now_ms() + timeout_ms + (clock::is_virtual() ? 0 : 1);
}

// With lock held on the mutex of cv: waits until is_ready() or the layer clock reaches
// deadline_ms. Returns is_ready().
template <class Ready>
bool wait_until_layer_ms(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                         std::int64_t deadline_ms, Ready is_ready) {
    for (;;) {
        if (is_ready())
            return true;
        if (deadline_ms == kNoDeadline) {
            cv.wait(lock);
            continue;
        }
        const std::int64_t remaining = deadline_ms - clock::now_ms();
        if (remaining <= 0)
            return false;
        if (clock::is_virtual())
            cv.wait(lock); // the next advance or a switch of clocks wakes it
        else
            cv.wait_for(lock, std::chrono::milliseconds(remaining));
    }
}

} // namespace platform::host
