// Waiting, without a message loop and without polling, until other threads have reached a
// point a test needs: blocked on a semaphore, or sending to a queue that has not taken the
// call yet. Each returns false when timeout_ms of real time passes first. Any thread.
#pragma once

#include "pmtypes.h"

#include <cstddef>

namespace testkit {

// Until at least count threads wait on the event or mutex semaphore (DosWaitEventSem,
// DosRequestMutexSem, or the queue-serving WinWaitEventSem and WinRequestMutexSem).
bool await_sem_waiters(ULONG hsem, std::size_t count = 1, int timeout_ms = 5000);

// Until at least count calls handed over by WinSendMsg wait in the queue.
bool await_sends_waiting(HMQ hmq, std::size_t count = 1, int timeout_ms = 5000);

// Whether no posted message and no handed-over send waits in the queue now (timers aside).
bool queue_is_empty(HMQ hmq);

} // namespace testkit
