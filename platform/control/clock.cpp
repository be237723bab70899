// The layer clock. Real mode reads the host clocks; virtual mode keeps its own millisecond
// count that moves only on advance_ms or sleep_ms. now_ms never goes backwards, not even when a
// test switches between the modes, so deadlines computed before a switch stay meaningful.
#include "clock.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::clock {
namespace {

std::int64_t steady_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct State {
    std::mutex mutex;
    bool is_virtual = false;
    // Added to the steady clock in real mode; keeps now_ms monotonic across mode switches.
    std::int64_t real_offset_ms = 0;
    // Virtual mode: the current monotonic value and the calendar time it corresponds to.
    std::int64_t virtual_ms = 0;
    std::int64_t virtual_start_ms = 0;
    std::time_t virtual_start_calendar = 0;
    std::uint64_t next_listener_id = 1;
    // Listeners are shared so that a call in progress keeps its function alive even when the
    // listener is removed meanwhile.
    std::map<std::uint64_t, std::shared_ptr<const Listener>> listeners;
};

// Never destroyed: other threads may still read the clock while the process exits.
State& state() {
    static State& s = *new State;
    return s;
}

// Calendar time in milliseconds since the epoch.
std::int64_t calendar_ms() {
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (s.is_virtual)
            return static_cast<std::int64_t>(s.virtual_start_calendar) * 1000 +
                   (s.virtual_ms - s.virtual_start_ms);
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void notify_listeners() {
    std::vector<std::shared_ptr<const Listener>> to_call;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        to_call.reserve(s.listeners.size());
        for (const auto& entry : s.listeners)
            to_call.push_back(entry.second);
    }
    for (const auto& listener : to_call)
        (*listener)();
}

// Advances the virtual clock; returns false on the real clock.
bool advance_virtual(std::int64_t ms) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.is_virtual)
        return false;
    if (ms > 0)
        s.virtual_ms += ms;
    return true;
}

} // namespace

std::int64_t now_ms() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.is_virtual ? s.virtual_ms : steady_ms() + s.real_offset_ms;
}

std::time_t calendar_now() {
    const std::int64_t ms = calendar_ms();
    // Floor division, so times before the epoch round the same way time() would.
    return static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
}

LocalTime local_now() {
    const std::int64_t ms = calendar_ms();
    const std::int64_t seconds = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    const std::time_t t = static_cast<std::time_t>(seconds);
    LocalTime result{};
    localtime_r(&t, &result.tm);
    result.milliseconds = static_cast<int>(ms - seconds * 1000);
    return result;
}

void sleep_ms(std::int64_t ms) {
    if (advance_virtual(ms)) {
        notify_listeners();
        return;
    }
    if (ms <= 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void use_virtual(std::time_t start_calendar_seconds) {
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        const std::int64_t now = s.is_virtual ? s.virtual_ms : steady_ms() + s.real_offset_ms;
        s.is_virtual = true;
        s.virtual_ms = now;
        s.virtual_start_ms = now;
        s.virtual_start_calendar = start_calendar_seconds;
    }
    // Waits computed on the old scale re-check their deadlines.
    notify_listeners();
}

void use_real() {
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (!s.is_virtual)
            return;
        s.is_virtual = false;
        const std::int64_t behind = s.virtual_ms - steady_ms();
        if (behind > s.real_offset_ms)
            s.real_offset_ms = behind;
    }
    notify_listeners();
}

bool is_virtual() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.is_virtual;
}

void advance_ms(std::int64_t ms) {
    if (advance_virtual(ms))
        notify_listeners();
}

std::uint64_t add_listener(Listener listener) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    const std::uint64_t id = s.next_listener_id++;
    s.listeners.emplace(id, std::make_shared<const Listener>(std::move(listener)));
    return id;
}

void remove_listener(std::uint64_t id) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

} // namespace platform::clock
