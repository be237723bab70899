// Waits on semaphores that keep a queue's thread serving the calls handed to it, and the error
// information of failed calls.
#include "win_core.h"

#include "clock.h"
#include "doscalls.h"

#include <chrono>
#include <thread>

using namespace platform::host;

namespace {

// Polls the semaphore so that calls handed to this thread keep running; the host's own events
// are left for the next read of the queue, so no window procedure runs inside the wait.
template <class TryOnce> APIRET wait_serving(TryOnce try_once, ULONG timeout_ms) {
    auto queue = current_queue();
    if (!queue)
        return try_once(timeout_ms);
    const std::int64_t start = platform::clock::now_ms();
    for (;;) {
        const APIRET rc = try_once(SEM_IMMEDIATE_RETURN);
        if (rc != ERROR_TIMEOUT)
            return rc;
        if (timeout_ms != SEM_INDEFINITE_WAIT &&
            platform::clock::now_ms() - start >= static_cast<std::int64_t>(timeout_ms))
            return ERROR_TIMEOUT;
        run_sent_calls(*queue);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

APIRET WinWaitEventSem(HEV hev, ULONG timeoutMs) {
    return wait_serving([hev](ULONG t) { return DosWaitEventSem(hev, t); }, timeoutMs);
}

APIRET WinRequestMutexSem(HMTX hmtx, ULONG timeoutMs) {
    return wait_serving([hmtx](ULONG t) { return DosRequestMutexSem(hmtx, t); }, timeoutMs);
}

ERRINFO* WinGetErrorInfo(HAB /*hab*/) {
    auto* info = new ERRINFO{sizeof(ERRINFO), last_error(), 0, 0, 0};
    return info;
}

BOOL WinFreeErrorInfo(ERRINFO* perrinfo) {
    delete perrinfo;
    return TRUE;
}
