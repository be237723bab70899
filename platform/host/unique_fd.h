// Owning file descriptors and whole writes for the layer's file code. A UniqueFd closes what it
// holds when it goes; close() closes at once and returns the result, so that an error of the
// close itself (a full disk on some file systems) is seen. write_all writes every byte, again
// after a signal, and a write past a file-size limit fails (EFBIG) instead of ending the
// process. Any thread; a descriptor belongs to one thread at a time.
#pragma once

#include <cstddef>

namespace platform::host {

class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            reset();
            m_fd = other.release();
        }
        return *this;
    }
    int get() const { return m_fd; }
    int release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset();
    int close();

  private:
    int m_fd = -1;
};

bool write_all(int fd, const void* data, std::size_t size);

} // namespace platform::host
