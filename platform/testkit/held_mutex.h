// A mutex semaphore held for a scope: requested when made, released when the scope ends (an
// assertion that fails in between included), or earlier with release(). Tests hold a lock
// that way so that a failure cannot leave it held and hang the threads that wait for it.
// The thread that made it, which owns the semaphore.
#pragma once

#include "doscalls.h"

namespace testkit {

class HeldMutex {
  public:
    explicit HeldMutex(HMTX mutex);
    ~HeldMutex();
    HeldMutex(const HeldMutex&) = delete;
    HeldMutex& operator=(const HeldMutex&) = delete;

    // Whether the request succeeded and the mutex is still held.
    bool is_held() const { return m_is_held; }
    void release();

  private:
    HMTX m_mutex;
    bool m_is_held;
};

} // namespace testkit
