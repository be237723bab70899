// A virtual layer clock for the life of the object: timers, sleeps, timed waits and the date
// and time follow it, and it moves only when advanced (or slept on). Restores the real clock
// on destruction.
#pragma once

#include <cstdint>
#include <ctime>

namespace testkit {

class VirtualClock {
  public:
    // Starts at the given local date and time.
    VirtualClock(int year, int month, int day, int hour, int minute, int second);
    explicit VirtualClock(std::time_t calendar_seconds);
    ~VirtualClock();
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    void advance_ms(std::int64_t ms);
};

} // namespace testkit
