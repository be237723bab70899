// Mutex and event semaphores. Each semaphore is a small state guarded by a std::mutex with a
// condition variable; timed requests measure their limit on the layer clock. On the virtual
// clock nothing moves in real time, so a timed waiter registers a clock listener that wakes it
// whenever the clock advances, and it re-checks its deadline then. Watches (sem_watch.h) are
// told of every change that may let a waiter go on.
#include "doscalls.h"

#include "clock.h"
#include "clock_wait.h"
#include "handle_table.h"
#include "sem_watch.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using platform::host::SemWatch;

using Wakers = std::map<std::uint64_t, std::function<void()>>;

std::atomic<std::uint64_t> g_next_watch_id{1};

struct Waitable {
    std::mutex mutex;
    std::condition_variable cv;
    bool is_closed = false;
    Wakers watches;          // guarded by mutex
    std::size_t waiters = 0; // threads blocked on it or watching it; guarded by mutex
};

// Watches on every semaphore; the count lets a change skip the lock when there are none.
struct EveryWatches {
    std::mutex mutex;
    Wakers wakers;
    std::atomic<std::size_t> count{0};
};

EveryWatches& every_watches() {
    static auto& watches = *new EveryWatches; // never destroyed: used until the process ends
    return watches;
}

void notify_every_watch() {
    EveryWatches& every = every_watches();
    if (every.count.load() == 0)
        return;
    std::lock_guard lock(every.mutex);
    for (const auto& entry : every.wakers)
        entry.second();
}

// With the waitable's mutex held: wakes its waiters and tells its watches.
void notify_changed(Waitable& waitable) {
    waitable.cv.notify_all();
    for (const auto& entry : waitable.watches)
        entry.second();
    notify_every_watch();
}

// With the waitable's mutex held, for as long as a thread waits on it; the test kit's probe
// hears of every change.
class CountedWaiter {
  public:
    explicit CountedWaiter(Waitable& waitable) : m_waitable(waitable) {
        ++m_waitable.waiters;
        notify_every_watch();
    }
    ~CountedWaiter() {
        --m_waitable.waiters;
        notify_every_watch();
    }
    CountedWaiter(const CountedWaiter&) = delete;
    CountedWaiter& operator=(const CountedWaiter&) = delete;

  private:
    Waitable& m_waitable;
};

class OneWatch : public SemWatch {
  public:
    OneWatch(std::shared_ptr<Waitable> waitable, std::function<void()> wake)
        : m_waitable(std::move(waitable)), m_id(g_next_watch_id++) {
        std::lock_guard lock(m_waitable->mutex);
        m_waitable->watches.emplace(m_id, std::move(wake));
        ++m_waitable->waiters;
        notify_every_watch();
    }
    ~OneWatch() override {
        std::lock_guard lock(m_waitable->mutex);
        m_waitable->watches.erase(m_id);
        --m_waitable->waiters;
        notify_every_watch();
    }

  private:
    std::shared_ptr<Waitable> m_waitable;
    std::uint64_t m_id;
};

class EveryWatch : public SemWatch {
  public:
    explicit EveryWatch(std::function<void()> wake) : m_id(g_next_watch_id++) {
        EveryWatches& every = every_watches();
        std::lock_guard lock(every.mutex);
        every.wakers.emplace(m_id, std::move(wake));
        every.count = every.wakers.size();
    }
    ~EveryWatch() override {
        EveryWatches& every = every_watches();
        std::lock_guard lock(every.mutex);
        every.wakers.erase(m_id);
        every.count = every.wakers.size();
    }

  private:
    std::uint64_t m_id;
};

// Wakes the waiters of a waitable on every clock advance while it exists.
class ClockWakeup {
  public:
    explicit ClockWakeup(std::shared_ptr<Waitable> waitable) {
        m_id = platform::clock::add_listener([waitable = std::move(waitable)] {
            // Taking the mutex orders the wake-up after a waiter's deadline check, so the
            // advance is never missed between the check and the wait.
            { std::lock_guard lock(waitable->mutex); }
            waitable->cv.notify_all();
        });
    }
    ~ClockWakeup() { platform::clock::remove_listener(m_id); }
    ClockWakeup(const ClockWakeup&) = delete;
    ClockWakeup& operator=(const ClockWakeup&) = delete;

  private:
    std::uint64_t m_id = 0;
};

// Waits (lock held on waitable's mutex) until is_ready() or the timeout on the layer clock has
// passed. Returns whether is_ready() holds.
template <class Ready>
bool wait_on_clock(const std::shared_ptr<Waitable>& waitable, std::unique_lock<std::mutex>& lock,
                   ULONG timeout_ms, Ready is_ready) {
    if (is_ready())
        return true;
    if (timeout_ms == SEM_IMMEDIATE_RETURN)
        return false;
    const std::int64_t deadline = timeout_ms == SEM_INDEFINITE_WAIT
                                      ? platform::host::kNoDeadline
                                      : platform::host::deadline_after_ms(timeout_ms);
    const CountedWaiter counted(*waitable);
    if (deadline == platform::host::kNoDeadline) {
        waitable->cv.wait(lock, is_ready);
        return true;
    }
    ClockWakeup wakeup(waitable);
    return platform::host::wait_until_layer_ms(waitable->cv, lock, deadline, is_ready);
}

// Waits (lock held on the semaphore's mutex) until is_ready() or the timeout; a semaphore
// closed meanwhile answers ERROR_INVALID_HANDLE.
template <class Ready>
APIRET wait_for_sem(const std::shared_ptr<Waitable>& sem, std::unique_lock<std::mutex>& lock,
                    ULONG timeout_ms, Ready is_ready) {
    const bool is_ready_now =
        wait_on_clock(sem, lock, timeout_ms, [&] { return sem->is_closed || is_ready(); });
    if (sem->is_closed)
        return ERROR_INVALID_HANDLE;
    return is_ready_now ? NO_ERROR : ERROR_TIMEOUT;
}

// Marks a semaphore just removed from its table closed and wakes its waiters.
APIRET close_sem(const std::shared_ptr<Waitable>& sem) {
    if (!sem)
        return ERROR_INVALID_HANDLE;
    std::lock_guard lock(sem->mutex);
    sem->is_closed = true;
    notify_changed(*sem);
    return NO_ERROR;
}

std::unique_ptr<SemWatch> watch_sem(std::shared_ptr<Waitable> sem, std::function<void()> wake) {
    if (!sem)
        return nullptr;
    return std::make_unique<OneWatch>(std::move(sem), std::move(wake));
}

struct MutexSem : Waitable {
    std::thread::id owner;
    ULONG request_count = 0;
};

struct EventSem : Waitable {
    ULONG post_count = 0;
};

// The tables are never destroyed: other threads may still use semaphores while the process
// exits.
platform::host::HandleTable<MutexSem>& mutexes() {
    static auto& table = *new platform::host::HandleTable<MutexSem>;
    return table;
}

platform::host::HandleTable<EventSem>& events() {
    static auto& table = *new platform::host::HandleTable<EventSem>;
    return table;
}

} // namespace

APIRET DosCreateMutexSem(PCSZ /*name*/, HMTX* phmtx, ULONG /*attr*/, BOOL initiallyOwned) {
    if (!phmtx)
        return ERROR_INVALID_PARAMETER;
    auto sem = std::make_shared<MutexSem>();
    if (initiallyOwned) {
        sem->owner = std::this_thread::get_id();
        sem->request_count = 1;
    }
    *phmtx = mutexes().add(std::move(sem));
    return NO_ERROR;
}

APIRET DosRequestMutexSem(HMTX hmtx, ULONG timeoutMs) {
    auto sem = mutexes().get(hmtx);
    if (!sem)
        return ERROR_INVALID_HANDLE;
    const auto self = std::this_thread::get_id();
    std::unique_lock lock(sem->mutex);
    const APIRET rc = wait_for_sem(sem, lock, timeoutMs,
                                   [&] { return sem->request_count == 0 || sem->owner == self; });
    if (rc != NO_ERROR)
        return rc;
    sem->owner = self;
    ++sem->request_count;
    return NO_ERROR;
}

APIRET DosReleaseMutexSem(HMTX hmtx) {
    auto sem = mutexes().get(hmtx);
    if (!sem)
        return ERROR_INVALID_HANDLE;
    std::lock_guard lock(sem->mutex);
    if (sem->request_count == 0 || sem->owner != std::this_thread::get_id())
        return ERROR_NOT_OWNER;
    if (--sem->request_count == 0) {
        sem->owner = {};
        notify_changed(*sem);
    }
    return NO_ERROR;
}

APIRET DosCloseMutexSem(HMTX hmtx) {
    return close_sem(mutexes().remove(hmtx));
}

APIRET DosCreateEventSem(PCSZ /*name*/, HEV* phev, ULONG /*attr*/, BOOL initiallyPosted) {
    if (!phev)
        return ERROR_INVALID_PARAMETER;
    auto sem = std::make_shared<EventSem>();
    sem->post_count = initiallyPosted ? 1 : 0;
    *phev = events().add(std::move(sem));
    return NO_ERROR;
}

APIRET DosPostEventSem(HEV hev) {
    auto sem = events().get(hev);
    if (!sem)
        return ERROR_INVALID_HANDLE;
    std::lock_guard lock(sem->mutex);
    if (sem->post_count > 0) {
        if (sem->post_count < 0xFFFFu)
            ++sem->post_count;
        return ERROR_ALREADY_POSTED;
    }
    sem->post_count = 1;
    notify_changed(*sem);
    return NO_ERROR;
}

APIRET DosResetEventSem(HEV hev, ULONG* pulPostCount) {
    auto sem = events().get(hev);
    if (!sem)
        return ERROR_INVALID_HANDLE;
    std::lock_guard lock(sem->mutex);
    if (pulPostCount)
        *pulPostCount = sem->post_count;
    if (sem->post_count == 0)
        return ERROR_ALREADY_RESET;
    sem->post_count = 0;
    return NO_ERROR;
}

APIRET DosWaitEventSem(HEV hev, ULONG timeoutMs) {
    auto sem = events().get(hev);
    if (!sem)
        return ERROR_INVALID_HANDLE;
    std::unique_lock lock(sem->mutex);
    return wait_for_sem(sem, lock, timeoutMs, [&] { return sem->post_count > 0; });
}

APIRET DosCloseEventSem(HEV hev) {
    return close_sem(events().remove(hev));
}

namespace platform::host {

std::unique_ptr<SemWatch> watch_event_sem(HEV hev, std::function<void()> wake) {
    return watch_sem(events().get(hev), std::move(wake));
}

std::unique_ptr<SemWatch> watch_mutex_sem(HMTX hmtx, std::function<void()> wake) {
    return watch_sem(mutexes().get(hmtx), std::move(wake));
}

std::unique_ptr<SemWatch> watch_every_sem(std::function<void()> wake) {
    return std::make_unique<EveryWatch>(std::move(wake));
}

std::size_t sem_waiters(ULONG handle) {
    std::shared_ptr<Waitable> waitable = events().get(handle);
    if (!waitable)
        waitable = mutexes().get(handle);
    if (!waitable)
        return 0;
    std::lock_guard lock(waitable->mutex);
    return waitable->waiters;
}

} // namespace platform::host
