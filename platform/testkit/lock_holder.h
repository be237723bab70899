// Another program holding a file's advisory lock (flock): a child process that opens the file,
// locks it, and keeps the lock until release() or the end of the object. Construct and release
// on the test's thread.
#pragma once

#include <filesystem>

#include <sys/types.h>

namespace testkit {

class LockHolder {
  public:
    explicit LockHolder(const std::filesystem::path& file);
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // The child has the lock.
    bool is_holding() const { return m_is_holding; }
    // Lets go of the lock and waits for the child to end.
    void release();

  private:
    pid_t m_pid = 0;
    int m_release_fd = -1;
    bool m_is_holding = false;
};

} // namespace testkit
