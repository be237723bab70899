// The layer clock: the one source of time for timers, sleeps, timed waits, calendar time and the
// date-time record. By default it follows the host's clocks. A test switches it to a virtual
// clock that stands still until the test advances it; a sleep on the virtual clock advances it
// by the sleep's length, so sequences with long delays run at once. Listeners are told of every
// virtual advance so that queues and waits can re-check their deadlines.
// Any thread may call every function here.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

namespace platform::clock {

// Milliseconds on a monotonic scale (real or virtual).
std::int64_t now_ms();

// Calendar time in seconds, as the standard library's time() would give it.
std::time_t calendar_now();

// Local broken-down time of calendar_now(), with milliseconds.
struct LocalTime {
    std::tm tm;
    int milliseconds;
};
LocalTime local_now();

// Sleeps for ms on the clock (a virtual clock advances by ms and returns).
void sleep_ms(std::int64_t ms);

// Switches to a virtual clock that starts at the given calendar time (seconds) and stands
// still; use_real() switches back.
void use_virtual(std::time_t start_calendar_seconds);
void use_real();
bool is_virtual();

// Advances the virtual clock; does nothing on the real clock.
void advance_ms(std::int64_t ms);

// Called after every advance of the virtual clock, from the advancing thread. The returned id
// removes the listener again.
using Listener = std::function<void()>;
std::uint64_t add_listener(Listener listener);
void remove_listener(std::uint64_t id);

} // namespace platform::clock
