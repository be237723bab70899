// Fails a hung test instead of hanging the run: if the object still exists after the given
// time (real seconds), the process prints the test's name and the reason and aborts.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testkit {

class Watchdog {
  public:
    explicit Watchdog(int seconds = 30, std::string what = {});
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    std::mutex m_mutex;
    std::condition_variable m_done_cv;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace testkit
