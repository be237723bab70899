/*
 * Blocks a test until other threads have reached a known wait, judged by the number of semaphore
 * waiters or of calls handed to a queue. Both waits sleep on condition variables and recheck their
 * count after a wakeup, with real time as the limit.
 */
#include "thread_probe.h"

#include "sem_watch.h"
#include "win_core.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace testkit {

bool await_sem_waiters(ULONG hsem, std::size_t count, int timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    // Declared before watch, so these locals are destroyed after it; its callback refers to them.
    std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t changes = 0;
    // Called with the semaphore's lock held, so the count is read outside our own lock.
    const auto watch = platform::host::watch_every_sem([&] {
        {
            std::lock_guard lock(mutex);
            ++changes;
        }
        changed.notify_all();
    });
    for (;;) {
        std::uint64_t seen;
        {
            std::lock_guard lock(mutex);
            // Noted before the waiters are counted: a change that comes between the count and the
            // wait makes changes differ from seen, so the wait ends at once instead of missing it.
            seen = changes;
        }
        if (platform::host::sem_waiters(hsem) >= count)
            return true;
        std::unique_lock lock(mutex);
        if (!changed.wait_until(lock, deadline, [&] { return changes != seen; }))
            return false;
    }
}

bool await_sends_waiting(HMQ hmq, std::size_t count, int timeout_ms) {
    auto queue = platform::host::find_queue(hmq);
    if (!queue)
        return false;
    // A send wakes the queue's condition variable after handing its call over.
    std::unique_lock lock(queue->mutex);
    return queue->wakeup.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                  [&] { return queue->sent_calls.size() >= count; });
}

bool queue_is_empty(HMQ hmq) {
    auto queue = platform::host::find_queue(hmq);
    // A handle without a queue counts as empty, while await_sends_waiting reports failure for it.
    if (!queue)
        return true;
    std::lock_guard lock(queue->mutex);
    return queue->posted.empty() && queue->sent_calls.empty();
}

} // namespace testkit
