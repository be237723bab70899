// Waiting for the end of a process that need not be a child of ours (a child a session's
// program started, say), and finding a process's parent. Any thread.
#pragma once

#include <sys/types.h>

namespace process_test {

// Whether the process has ended (or was never there) within ms of real time. Its process
// descriptor becomes readable at its end, so this waits without polling.
bool ends_within(pid_t pid, int ms);
// The parent of a running process, or 0.
pid_t parent_of(pid_t pid);

} // namespace process_test
