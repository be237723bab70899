// Watches on semaphores, for waits that must also wake for something else (a queue's thread
// that keeps serving the calls handed to it while it waits) and for the test kit, which
// re-checks what a test waits for whenever any semaphore changes. A watch's function is called
// on the thread that posts, releases or closes the semaphore, with the semaphore's own lock
// held: it must only wake someone (take no semaphore, call no window procedure). The watch ends
// when its object is destroyed; after that the function is never called again.
// Any thread may make and destroy watches.
#pragma once

#include "pmtypes.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace platform::host {

class SemWatch {
  public:
    virtual ~SemWatch() = default;
};

// Null when the handle names no semaphore.
std::unique_ptr<SemWatch> watch_event_sem(HEV hev, std::function<void()> wake);
std::unique_ptr<SemWatch> watch_mutex_sem(HMTX hmtx, std::function<void()> wake);
// Every post, release and close of any semaphore, and every change of sem_waiters.
std::unique_ptr<SemWatch> watch_every_sem(std::function<void()> wake);

// How many threads wait on the semaphore (event or mutex) now, watches included.
std::size_t sem_waiters(ULONG handle);

} // namespace platform::host
