/*
 * Keeps a stop flag and a mutex-guarded table of wake functions; setting the flag calls the
 * registered ones, clearing it calls none.
 */
#include "spooler_stop.h"

#include <atomic>
#include <map>
#include <mutex>

namespace platform::host {
namespace {

std::atomic<bool> g_is_stopped{false};

struct Watches {
    std::mutex mutex;
    std::map<std::uint64_t, std::function<void()>> wakes;
    std::uint64_t next_id = 1;
};

Watches& watches() {
    static Watches instance;
    return instance;
}

} // namespace

bool is_spooler_stopped() {
    return g_is_stopped.load();
}

void set_spooler_stopped(bool is_stopped) {
    g_is_stopped.store(is_stopped);
    if (!is_stopped)
        return;
    Watches& w = watches();
    std::lock_guard lock(w.mutex);
    // Runs under the mutex, so a wake must not create or destroy a SpoolerStopWatch.
    for (const auto& [id, wake] : w.wakes)
        wake();
}

SpoolerStopWatch::SpoolerStopWatch(std::function<void()> wake) {
    Watches& w = watches();
    std::lock_guard lock(w.mutex);
    m_id = w.next_id++;
    w.wakes.emplace(m_id, std::move(wake));
}

SpoolerStopWatch::~SpoolerStopWatch() {
    Watches& w = watches();
    // Waits for a stop that is calling the wakes, so wake cannot run after this returns.
    std::lock_guard lock(w.mutex);
    w.wakes.erase(m_id);
}

} // namespace platform::host
