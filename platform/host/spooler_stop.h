// The stop of every wait for the spooler (DevStopSpooling, for the program's end): a flag, and
// the waits in progress, which the stop wakes. Any thread.
#pragma once

#include <cstdint>
#include <functional>

namespace platform::host {

bool is_spooler_stopped();
void set_spooler_stopped(bool is_stopped);

// While it lives, a stop calls wake (from the stopping thread, after the flag is set).
class SpoolerStopWatch {
  public:
    explicit SpoolerStopWatch(std::function<void()> wake);
    ~SpoolerStopWatch();
    SpoolerStopWatch(const SpoolerStopWatch&) = delete;
    SpoolerStopWatch& operator=(const SpoolerStopWatch&) = delete;

  private:
    std::uint64_t m_id;
};

// The reason a spooler call gives when it was stopped.
inline constexpr const char* kSpoolingStoppedText = "Spooling was stopped: the program ends.";

} // namespace platform::host
