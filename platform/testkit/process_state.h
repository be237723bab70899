// Waiting for a process that is not this one's child to end, for tests that check what a stop
// or a kill left behind. The wait wakes when the process exits (a pid descriptor), so an
// orphan that nobody reaps counts as ended too. Any thread.
#pragma once

#include <sys/types.h>

namespace testkit {

// True once pid has ended (or is no process), false when it still runs after timeout_ms.
bool wait_for_process_end(pid_t pid, int timeout_ms = 5000);

} // namespace testkit
