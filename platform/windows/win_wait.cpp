// Waits on semaphores that keep a queue's thread serving the calls handed to it, and the error
// information of failed calls.
#include "win_core.h"

#include "clock_wait.h"
#include "doscalls.h"
#include "sem_watch.h"

using namespace platform::host;

namespace {

// Waits on the queue's own wake-up, which the semaphore's watch, a handed-over call and the
// layer clock all raise; the host's own events are left for the next read of the queue, so no
// window procedure but a handed-over call runs inside the wait.
template <class TryOnce>
APIRET wait_serving(TryOnce try_once,
                    std::unique_ptr<SemWatch> (*watch)(ULONG, std::function<void()>), ULONG handle,
                    ULONG timeout_ms) {
    auto queue = current_queue();
    if (!queue || timeout_ms == SEM_IMMEDIATE_RETURN)
        return try_once(timeout_ms);
    // Measured from the call, before the watch shows the thread as waiting.
    const std::int64_t deadline =
        timeout_ms == SEM_INDEFINITE_WAIT ? kNoDeadline : deadline_after_ms(timeout_ms);
    Queue* const waiter = queue.get(); // kept alive by queue until the watch has ended
    const auto watched = watch(handle, [waiter] { wake_queue(*waiter); });
    if (!watched)
        return try_once(SEM_IMMEDIATE_RETURN); // names no semaphore: reports the error
    for (;;) {
        const std::uint64_t seen_seq = wake_seq_of(*queue);
        const APIRET rc = try_once(SEM_IMMEDIATE_RETURN);
        if (rc != ERROR_TIMEOUT)
            return rc;
        if (deadline != kNoDeadline && platform::clock::now_ms() >= deadline)
            return ERROR_TIMEOUT;
        run_sent_calls(*queue);
        block_on_queue(*queue, seen_seq, deadline);
    }
}

std::unique_ptr<SemWatch> watch_event(ULONG handle, std::function<void()> wake) {
    return watch_event_sem(handle, std::move(wake));
}

std::unique_ptr<SemWatch> watch_mutex(ULONG handle, std::function<void()> wake) {
    return watch_mutex_sem(handle, std::move(wake));
}

} // namespace

APIRET WinWaitEventSem(HEV hev, ULONG timeoutMs) {
    return wait_serving([hev](ULONG t) { return DosWaitEventSem(hev, t); }, watch_event, hev,
                        timeoutMs);
}

APIRET WinRequestMutexSem(HMTX hmtx, ULONG timeoutMs) {
    return wait_serving([hmtx](ULONG t) { return DosRequestMutexSem(hmtx, t); }, watch_mutex, hmtx,
                        timeoutMs);
}

ERRINFO* WinGetErrorInfo(HAB /*hab*/) {
    auto* info = new ERRINFO{sizeof(ERRINFO), last_error(), 0, 0, 0};
    return info;
}

BOOL WinFreeErrorInfo(ERRINFO* perrinfo) {
    delete perrinfo;
    return TRUE;
}
