/*
 * Polls a pid descriptor, which turns readable when the process exits; ESRCH on opening it means
 * the process is already gone, and a timeout gives false.
 */
#include "process_state.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace testkit {

bool wait_for_process_end(pid_t pid, int timeout_ms) {
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
        return errno == ESRCH;
    pollfd ready{fd, POLLIN, 0};
    int result;
    do {
        result = poll(&ready, 1, timeout_ms);
    } while (result < 0 && errno == EINTR);
    close(fd);
    return result > 0;
}

} // namespace testkit
