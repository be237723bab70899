/*
 * Closes owned descriptors and repeats partial writes until the whole buffer has gone out or a
 * write fails.
 */
#include "unique_fd.h"

#include "file_size_limit.h"

#include <cerrno>
#include <unistd.h>

namespace platform::host {

void UniqueFd::reset() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

int UniqueFd::close() {
    const int rc = ::close(m_fd);
    // Cleared even when the close fails, so the destructor cannot close a number that has been
    // reused.
    m_fd = -1;
    return rc;
}

bool write_all(int fd, const void* data, std::size_t size) {
    fail_writes_past_file_size_limit();
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = ::write(fd, p, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        p += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

} // namespace platform::host
