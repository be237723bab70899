/*
 * Forks a child that takes an flock on a file, with two pipes to coordinate. The child reports one
 * byte, 1 for locked and 0 for not, so the constructor returns after the outcome is known; then it
 * blocks until the parent closes the release pipe. Its exit drops the lock.
 */
#include "lock_holder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testkit {

LockHolder::LockHolder(const std::filesystem::path& file) {
    int ready[2];
    int release[2];
    if (::pipe(ready) != 0)
        return;
    if (::pipe(release) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    m_pid = ::fork();
    if (m_pid == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT, 0666);
        char byte = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 1 : 0;
        // Waits for the release (or the test's end, which closes the pipe).
        if (::write(ready[1], &byte, 1) != 1 || ::read(release[0], &byte, 1) < 0)
            ::_exit(1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    m_release_fd = release[1];
    char byte = 0;
    m_is_holding = m_pid > 0 && ::read(ready[0], &byte, 1) == 1 && byte == 1;
    ::close(ready[0]);
}

LockHolder::~LockHolder() {
    release();
}

void LockHolder::release() {
    if (m_release_fd >= 0)
        ::close(m_release_fd); // the child's read ends
    m_release_fd = -1;
    if (m_pid > 0)
        ::waitpid(m_pid, nullptr, 0);
    m_pid = 0;
    m_is_holding = false;
}

} // namespace testkit
