// File locks with flock(2) on the file itself. A bounded wait is a blocking flock that a
// per-thread timer interrupts with a signal at the deadline. A rewrite renames a new file
// over the old one, so a lock taken on the old file is checked against what the name names
// now and taken again on the new file; the rewriter locks the new file before the rename.
#include "dosfilelock.h"

#include "doscalls.h"
#include "error_codes.h"
#include "paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <system_error>

namespace fs = std::filesystem;
using platform::host::file_error_code;

namespace {

struct LockedFile {
    int fd = -1;
    std::string target; // the host path of the file itself, links followed
};

std::mutex g_locks_mutex;
std::map<HFILELOCK, LockedFile> g_locks;
HFILELOCK g_next_handle = 1;

int wake_signal() {
    return SIGRTMIN + 4;
}

void on_wake_signal(int) {}

// A timer that sends this thread the wake signal at the deadline and then every 50 ms, so a
// signal that arrives just before flock starts to wait is followed by another.
class DeadlineTimer {
  public:
    explicit DeadlineTimer(ULONG timeout_ms) {
        static std::once_flag once;
        std::call_once(once, [] {
            struct sigaction action {};
            action.sa_handler = on_wake_signal;
            sigemptyset(&action.sa_mask);
            action.sa_flags = 0; // no SA_RESTART: the wait must end
            sigaction(wake_signal(), &action, nullptr);
        });
        sigevent event{};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = wake_signal();
        event._sigev_un._tid = static_cast<pid_t>(::syscall(SYS_gettid));
        if (::timer_create(CLOCK_MONOTONIC, &event, &m_timer) != 0)
            return;
        m_is_armed = true;
        itimerspec expiry{};
        expiry.it_value.tv_sec = timeout_ms / 1000;
        expiry.it_value.tv_nsec = static_cast<long>(timeout_ms % 1000) * 1000000L;
        if (expiry.it_value.tv_sec == 0 && expiry.it_value.tv_nsec == 0)
            expiry.it_value.tv_nsec = 1;
        // Once the deadline has passed the signal repeats, in case the first one came just
        // before the lock call blocked.
        expiry.it_interval.tv_nsec = 50 * 1000000L;
        ::timer_settime(m_timer, 0, &expiry, nullptr);
        ::clock_gettime(CLOCK_MONOTONIC, &m_deadline);
        m_deadline.tv_sec += expiry.it_value.tv_sec;
        m_deadline.tv_nsec += expiry.it_value.tv_nsec;
        if (m_deadline.tv_nsec >= 1000000000L) {
            m_deadline.tv_nsec -= 1000000000L;
            ++m_deadline.tv_sec;
        }
    }
    ~DeadlineTimer() {
        if (m_is_armed)
            ::timer_delete(m_timer);
    }
    DeadlineTimer(const DeadlineTimer&) = delete;
    DeadlineTimer& operator=(const DeadlineTimer&) = delete;

    bool is_armed() const { return m_is_armed; }
    bool has_passed() const {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        return now.tv_sec > m_deadline.tv_sec ||
               (now.tv_sec == m_deadline.tv_sec && now.tv_nsec >= m_deadline.tv_nsec);
    }

  private:
    timer_t m_timer{};
    bool m_is_armed = false;
    timespec m_deadline{};
};

// Waits for the lock on fd; NO_ERROR, ERROR_TIMEOUT or the code of another failure.
APIRET wait_for_lock(int fd, int operation, const DeadlineTimer& timer) {
    while (true) {
        if (::flock(fd, operation | (timer.is_armed() ? 0 : LOCK_NB)) == 0)
            return NO_ERROR;
        if (errno == EWOULDBLOCK)
            return ERROR_TIMEOUT;
        if (errno != EINTR)
            return file_error_code(errno);
        if (timer.has_passed())
            return ERROR_TIMEOUT;
    }
}

bool is_same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

LockedFile* find(HFILELOCK handle) {
    const auto it = g_locks.find(handle);
    return it == g_locks.end() ? nullptr : &it->second;
}

} // namespace

APIRET DosLockFile(PCSZ fileName, ULONG flags, ULONG timeoutMs, HFILELOCK* phLock) {
    if (!fileName || !*fileName || !phLock)
        return ERROR_INVALID_PARAMETER;
    *phLock = 0;
    const std::string host = platform::resolve_path(fileName);
    if (host.empty())
        return ERROR_PATH_NOT_FOUND;
    const int operation = flags & FLK_EXCLUSIVE ? LOCK_EX : LOCK_SH;
    const DeadlineTimer timer(timeoutMs);
    while (true) {
        const int open_flags =
            O_RDONLY | O_CLOEXEC | O_NONBLOCK | (flags & FLK_CREATE ? O_CREAT : 0);
        const int fd = ::open(host.c_str(), open_flags, 0666);
        if (fd < 0)
            return file_error_code(errno);
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            return ERROR_ACCESS_DENIED;
        }
        const APIRET rc = wait_for_lock(fd, operation, timer);
        if (rc != NO_ERROR) {
            ::close(fd);
            return rc;
        }
        // The holder before may have renamed a new file over the one locked here.
        struct stat named {};
        if (::stat(host.c_str(), &named) == 0 && is_same_file(named, held)) {
            std::error_code ec;
            const fs::path target = fs::canonical(host, ec);
            LockedFile file{fd, ec ? host : target.string()};
            std::lock_guard lock(g_locks_mutex);
            *phLock = g_next_handle++;
            g_locks[*phLock] = std::move(file);
            return NO_ERROR;
        }
        ::close(fd);
        if (timer.has_passed())
            return ERROR_TIMEOUT;
    }
}

APIRET DosUnlockFile(HFILELOCK hLock) {
    std::lock_guard lock(g_locks_mutex);
    LockedFile* file = find(hLock);
    if (!file)
        return ERROR_INVALID_HANDLE;
    ::close(file->fd); // ends the lock
    g_locks.erase(hLock);
    return NO_ERROR;
}

APIRET DosSetLockedFileSize(HFILELOCK hLock, unsigned long long cb) {
    std::lock_guard lock(g_locks_mutex);
    LockedFile* file = find(hLock);
    if (!file)
        return ERROR_INVALID_HANDLE;
    if (::truncate(file->target.c_str(), static_cast<off_t>(cb)) != 0)
        return file_error_code(errno);
    return NO_ERROR;
}

APIRET DosCreateReplacement(HFILELOCK hLock, char* pszTemp, ULONG cbTemp) {
    if (!pszTemp || cbTemp == 0)
        return ERROR_INVALID_PARAMETER;
    pszTemp[0] = '\0';
    std::string temp;
    {
        std::lock_guard lock(g_locks_mutex);
        LockedFile* file = find(hLock);
        if (!file)
            return ERROR_INVALID_HANDLE;
        const fs::path target(file->target);
        const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
        std::string name = ".";
        name += target.filename().string();
        name += ".merge-XXXXXX";
        temp = (folder / name).string();
    }
    if (temp.size() + 1 > cbTemp)
        return ERROR_INVALID_PARAMETER;
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return file_error_code(errno);
    ::close(fd);
    std::memcpy(pszTemp, temp.c_str(), temp.size() + 1);
    return NO_ERROR;
}

APIRET DosMapLockedFile(HFILELOCK hLock, const char** ppv, unsigned long long* pcb) {
    if (!ppv || !pcb)
        return ERROR_INVALID_PARAMETER;
    int fd = -1;
    {
        std::lock_guard lock(g_locks_mutex);
        const LockedFile* file = find(hLock);
        if (!file)
            return ERROR_INVALID_HANDLE;
        fd = file->fd;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return file_error_code(errno);
    *ppv = nullptr;
    *pcb = 0;
    if (info.st_size <= 0)
        return NO_ERROR;
    const auto cb = static_cast<unsigned long long>(info.st_size);
    if (cb > static_cast<unsigned long long>(SIZE_MAX))
        return ERROR_NOT_ENOUGH_MEMORY;
    void* pv = ::mmap(nullptr, static_cast<std::size_t>(cb), PROT_READ, MAP_PRIVATE, fd, 0);
    if (pv == MAP_FAILED)
        return errno == ENOMEM ? ERROR_NOT_ENOUGH_MEMORY : file_error_code(errno);
    // Read ahead and in order: the readers pass over the file from its start to its end.
    ::madvise(pv, static_cast<std::size_t>(cb), MADV_SEQUENTIAL);
    ::madvise(pv, static_cast<std::size_t>(cb), MADV_WILLNEED);
    *ppv = static_cast<const char*>(pv);
    *pcb = cb;
    return NO_ERROR;
}

APIRET DosUnmapFile(const char* pv, unsigned long long cb) {
    if (!pv)
        return cb == 0 ? NO_ERROR : ERROR_INVALID_PARAMETER;
    return ::munmap(const_cast<char*>(pv), static_cast<std::size_t>(cb)) == 0
               ? NO_ERROR
               : ERROR_INVALID_PARAMETER;
}

APIRET DosReleaseMappedPages(const char* pv, unsigned long long cb) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(pv);
    // Whole pages only: the page the reader is in stays.
    const std::uintptr_t end = (first + static_cast<std::uintptr_t>(cb)) / page * page;
    if (!pv || first % page != 0 || end <= first)
        return pv ? NO_ERROR : ERROR_INVALID_PARAMETER;
    return ::madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED) == 0
               ? NO_ERROR
               : ERROR_INVALID_PARAMETER;
}

APIRET DosReplaceLockedFile(HFILELOCK hLock, PCSZ replacement) {
    if (!replacement || !*replacement)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard lock(g_locks_mutex);
    LockedFile* file = find(hLock);
    if (!file)
        return ERROR_INVALID_HANDLE;
    const int fd = ::open(replacement, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return file_error_code(errno);
    struct stat old_file {};
    int error = 0;
    if (::fstat(file->fd, &old_file) != 0 || ::fchmod(fd, old_file.st_mode & 07777) != 0 ||
        ::fsync(fd) != 0)
        error = errno;
    // Nobody else can know the new file yet, so its lock is free.
    if (error == 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        error = errno;
    if (error == 0 && ::rename(replacement, file->target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::close(fd);
        return file_error_code(error);
    }
    ::close(file->fd);
    file->fd = fd;
    const fs::path target(file->target);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir); // makes the rename durable; the replace has happened anyway
        ::close(dir);
    }
    return NO_ERROR;
}
