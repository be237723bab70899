// Profile files on disk: locking, reading afresh, atomic replacement and damage reports (see
// host/profile_file.h).
#include "profile_file.h"

#include "rewrite_target.h"
#include "spooler_profile.h"

#include "paths.h"
#include "unique_fd.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace platform::host {
namespace {

// The reason of the calling thread's last failed open or write ("FILE: why").
thread_local std::string t_error;

std::mutex g_registry_mutex; // serialises opening and closing, guards open_count
std::map<std::string, std::weak_ptr<ProfileFile>>& open_files() {
    static std::map<std::string, std::weak_ptr<ProfileFile>> files;
    return files;
}

std::mutex g_hooks_mutex;
std::function<void(const std::string&)> g_sink;
std::function<ProfileData()> g_system_source;

void report(const std::string& line) {
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard lock(g_hooks_mutex);
        sink = g_sink;
    }
    if (sink) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

fs::path folder_of(const fs::path& file) {
    return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

std::string temp_prefix(const fs::path& file) {
    return "." + file.filename().string() + ".new-";
}

// The file the profile really lives in: a symbolic link is followed to its target, so the
// link stays a link when the profile is rewritten; a name that is or leads to no regular file
// is neither read nor written (empty, reported).
fs::path target_of(const std::string& host_path) {
    std::error_code ec;
    const fs::path path = fs::absolute(host_path, ec);
    if (ec) {
        t_error = host_path + ": " + ec.message();
        return {};
    }
    fs::path target;
    std::string reason;
    if (!rewrite_target(path, &target, &reason)) {
        t_error = host_path + ": " + reason;
        report("profile " + t_error);
        return {};
    }
    return target;
}

// Reads at most limit bytes, and one more to tell whether there is more. An open file that has
// nothing to give now (a pipe) ends there.
bool read_bounded(int fd, std::size_t limit, std::string& out, bool* is_cut) {
    out.clear();
    *is_cut = false;
    char buffer[64 * 1024];
    for (off_t offset = 0;;) {
        const std::size_t want = std::min(sizeof buffer, limit + 1 - out.size());
        const ssize_t got = ::pread(fd, buffer, want, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == ESPIPE) // a pipe, whose other end may never end it
            return false;
        if (got < 0 && errno == EAGAIN)
            return true;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        out.append(buffer, static_cast<std::size_t>(got));
        offset += got;
        if (out.size() > limit) {
            out.resize(limit);
            *is_cut = true;
            return true;
        }
    }
}

void sync_folder(const fs::path& file) {
    const int dir = ::open(folder_of(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// Writes bytes to a new locked temporary file beside target and renames it over target.
// Returns the temporary file's descriptor, now target's, still locked; -1 on failure.
int replace_file(const fs::path& target, const std::string& bytes, mode_t mode) {
    std::string temp = (folder_of(target) / (temp_prefix(target) + "XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    // Locked before it has the profile's name, so no other process can lock it first.
    bool is_ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && write_all(fd, bytes.data(), bytes.size()) &&
                 ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    if (is_ok)
        is_ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!is_ok) {
        const int error = errno;
        ::unlink(temp.c_str());
        ::close(fd);
        errno = error;
        return -1;
    }
    sync_folder(target);
    return fd;
}

// Temporary files of this profile left by a writer that was killed; only a lock holder writes
// them, and we hold the lock.
void remove_stale_temporaries(const fs::path& target) {
    const std::string prefix = temp_prefix(target);
    std::error_code ec;
    for (fs::directory_iterator it(folder_of(target), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
            ::unlink(it->path().c_str());
    }
}

std::mutex g_wait_mutex;
std::chrono::milliseconds g_lock_wait{10000};

// A timeout of a lock wait, told apart from the host's own errors.
constexpr int kLockTimedOut = -1;
// A file longer than the read limit that cannot be copied whole.
constexpr int kTooLong = -2;
// A change that would make the file longer than the read limit.
constexpr int kWouldBeTooLong = -3;

std::string reason_of(int error) {
    switch (error) {
    case kLockTimedOut: {
        std::lock_guard lock(g_wait_mutex);
        return "another program holds it (waited " +
               std::to_string((g_lock_wait.count() + 999) / 1000) + " s)";
    }
    case kTooLong:
        return "it is longer than " + std::to_string(kProfileReadLimit >> 20) +
               " MB and cannot be kept whole, so it is not rewritten";
    case kWouldBeTooLong:
        return "the change would make it longer than " + std::to_string(kProfileReadLimit >> 20) +
               " MB";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return "the disk is full";
    case EACCES:
    case EPERM:
        return "permission denied";
    case EROFS:
        return "the file system is read-only";
    case ESPIPE:
        return "it is not a regular file";
    default:
        return std::strerror(error);
    }
}

void fail(const std::string& path, int error) {
    t_error = path + ": " + reason_of(error);
}

// A lock wait on another thread, so that the wait can end while flock still blocks. When the
// waiter gives up, the thread keeps waiting and lets go of the lock as soon as it has it.
struct LockWait {
    std::mutex mutex;
    std::condition_variable done;
    bool is_done = false;
    bool is_abandoned = false;
    int error = 0;
    int fd = -1; // a duplicate of the waiter's descriptor, the thread's own
};

// How long an open waits for a given-up wait that has just got the lock to say so. Paid only
// while another program has held the file for longer than the lock wait.
constexpr auto kHandOverGrace = std::chrono::milliseconds(200);

std::mutex g_abandoned_mutex; // taken after a LockWait's mutex, never before
// The files whose lock wait gave up and that are still held by another program.
std::map<std::string, std::shared_ptr<LockWait>>& abandoned_waits() {
    static auto* waits = new std::map<std::string, std::shared_ptr<LockWait>>;
    return *waits;
}

// Locks fd (the file at path) before deadline: 0, or an errno value or kLockTimedOut.
int lock_before(int fd, const std::string& path, std::chrono::steady_clock::time_point deadline) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return 0;
    if (errno != EWOULDBLOCK)
        return errno;
    std::shared_ptr<LockWait> earlier;
    {
        std::lock_guard lock(g_abandoned_mutex);
        if (auto it = abandoned_waits().find(path); it != abandoned_waits().end())
            earlier = it->second;
    }
    if (earlier) {
        // Held since an earlier wait gave up: the other program still has the lock, or it has
        // just let go and the earlier wait has it for a moment and is about to say so and let
        // go too. Only the second is worth waiting for, and it takes no time at all.
        std::unique_lock lock(earlier->mutex);
        if (!earlier->done.wait_for(lock, kHandOverGrace, [&] { return earlier->is_done; }))
            return kLockTimedOut;
    }
    auto wait = std::make_shared<LockWait>();
    wait->fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (wait->fd < 0)
        return errno;
    std::thread([wait, path] {
        int rc;
        do
            rc = ::flock(wait->fd, LOCK_EX);
        while (rc != 0 && errno == EINTR);
        bool is_abandoned;
        {
            std::lock_guard lock(wait->mutex);
            wait->is_done = true;
            wait->error = rc == 0 ? 0 : errno;
            is_abandoned = wait->is_abandoned;
        }
        wait->done.notify_all();
        if (!is_abandoned)
            return;
        {
            // Forgotten first, so that an open from now on waits for the lock again.
            std::lock_guard lock(g_abandoned_mutex);
            auto& waits = abandoned_waits();
            if (auto it = waits.find(path); it != waits.end() && it->second == wait)
                waits.erase(it);
        }
        ::close(wait->fd); // the waiter's descriptor is closed: this lets go of the lock
    }).detach();
    std::unique_lock lock(wait->mutex);
    if (wait->done.wait_until(lock, deadline, [&] { return wait->is_done; })) {
        ::close(wait->fd);
        return wait->error;
    }
    wait->is_abandoned = true;
    std::lock_guard abandoned(g_abandoned_mutex);
    abandoned_waits()[path] = wait;
    return kLockTimedOut;
}

// Opens and locks the file the path names, creating it when asked; retries when the file was
// replaced while we waited for the lock. -1 with *error set on failure; -1 with *error 0 when
// the file does not exist and create is false. *is_created tells that this call made it.
int open_locked(const fs::path& target, bool create, bool* is_read_only, bool* is_created,
                int* error) {
    std::chrono::milliseconds wait;
    {
        std::lock_guard lock(g_wait_mutex);
        wait = g_lock_wait;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        *is_read_only = false;
        *is_created = false;
        // Never blocks on opening: a pipe's other end may never come.
        const int flags = O_RDWR | O_CLOEXEC | O_NONBLOCK;
        int fd = -1;
        int create_error = 0;
        if (create) {
            fd = ::open(target.c_str(), flags | O_CREAT | O_EXCL, 0666);
            *is_created = fd >= 0;
            create_error = fd >= 0 || errno == EEXIST ? 0 : errno;
        }
        if (fd < 0)
            fd = ::open(target.c_str(), flags);
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            *is_read_only = true;
        }
        if (fd < 0) {
            // No file: nothing to read, or the reason the folder did not take it.
            *error = errno != ENOENT ? errno : create ? (create_error ? create_error : ENOENT) : 0;
            return -1;
        }
        const int rc = lock_before(fd, target.string(), deadline);
        struct stat held {};
        struct stat named {};
        if (rc == 0 && ::fstat(fd, &held) == 0 && ::stat(target.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return fd;
        ::close(fd);
        if (rc != 0) {
            // A file made here but locked by another meanwhile is theirs now: it stays.
            *error = rc;
            return -1;
        }
    }
}

// The contents of the file this process read or wrote last, known by the file's identity and
// times: opening it again unchanged needs no reading. Any other write (in place or by rename)
// changes its inode, size or times.
struct KnownContents {
    std::string path;
    struct stat info {};
    std::shared_ptr<const ProfileData> data;
    ProfileDamage damage;
};

std::mutex g_known_mutex;
KnownContents g_known;

bool is_same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

void remember_contents(const ProfileFile& file) {
    struct stat info {};
    std::lock_guard lock(g_known_mutex);
    if (::fstat(file.lock_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        g_known = {};
        return;
    }
    g_known = KnownContents{file.path, info, file.data, file.damage};
}

bool take_known_contents(ProfileFile& file) {
    struct stat info {};
    std::lock_guard lock(g_known_mutex);
    if (g_known.data == nullptr || g_known.path != file.path || ::fstat(file.lock_fd, &info) != 0 ||
        !is_same_file(info, g_known.info))
        return false;
    file.data = g_known.data;
    file.damage = g_known.damage;
    return true;
}

void report_damage(const ProfileFile& file) {
    const ProfileDamage& damage = file.damage;
    report("profile " + file.path + ": line " + std::to_string(damage.first_bad_line) + ": " +
           damage.first_problem + " (" + std::to_string(damage.bad_lines) +
           " damaged line(s) ignored; a copy is kept as " + file.path +
           ".damaged when the profile is next written)");
}

// Reads the locked file into file (its data, its damage) and reports damage.
bool take_contents(ProfileFile& file) {
    if (!file.is_read_only)
        remove_stale_temporaries(file.path);
    if (take_known_contents(file)) {
        if (file.damage.is_damaged)
            report_damage(file);
        return true;
    }
    std::string bytes;
    bool is_cut = false;
    if (!read_bounded(file.lock_fd, kProfileReadLimit, bytes, &is_cut)) {
        fail(file.path, errno != 0 ? errno : EIO);
        return false;
    }
    if (is_cut) // only whole lines of the start are read
        bytes.resize(bytes.rfind('\n') == std::string::npos ? 0 : bytes.rfind('\n') + 1);
    ProfileParse parsed = parse_profile(bytes);
    file.data = std::make_shared<const ProfileData>(std::move(parsed.data));
    ProfileDamage& damage = file.damage;
    damage = ProfileDamage{is_cut || parsed.bad_lines > 0,
                           is_cut,
                           parsed.bad_lines + (is_cut ? 1 : 0),
                           parsed.first_bad_line,
                           parsed.first_problem,
                           nullptr};
    if (is_cut && parsed.bad_lines == 0) {
        damage.first_bad_line =
            static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
        damage.first_problem = "the file is longer than " +
                               std::to_string(kProfileReadLimit >> 20) +
                               " MB; only the lines before are read";
    }
    if (damage.is_damaged && !is_cut)
        damage.bytes = std::make_shared<const std::string>(std::move(bytes));
    remember_contents(file);
    if (damage.is_damaged)
        report_damage(file);
    return true;
}

// The whole of a file too long to read, kept as the damaged copy: a second name for it.
bool link_copy(const fs::path& file, const fs::path& copy) {
    const std::string temp = (folder_of(copy) / (temp_prefix(copy) + "link")).string();
    ::unlink(temp.c_str());
    if (::link(file.c_str(), temp.c_str()) != 0)
        return false;
    if (::rename(temp.c_str(), copy.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// Keeps the damaged file as NAME.damaged before it is replaced.
bool keep_damaged_copy(ProfileFile& file, mode_t mode) {
    fs::path copy;
    std::string reason;
    if (!rewrite_target(file.path + ".damaged", &copy, &reason)) {
        t_error = file.path + ".damaged: " + reason;
        return false;
    }
    if (file.damage.is_cut) {
        if (link_copy(file.path, copy))
            return true;
        fail(file.path, kTooLong);
        return false;
    }
    const int fd = replace_file(copy, *file.damage.bytes, mode);
    if (fd < 0) {
        fail(copy.string(), errno);
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace

std::shared_ptr<ProfileFile> open_profile_file(const std::string& program_path) {
    const std::string host = platform::resolve_path(program_path);
    if (host.empty()) {
        t_error = program_path + ": the drive is not mapped to a folder";
        return nullptr;
    }
    const fs::path target = target_of(host);
    if (target.empty())
        return nullptr; // the reason is set
    std::lock_guard registry(g_registry_mutex);
    auto& files = open_files();
    if (auto it = files.find(target.string()); it != files.end())
        if (auto shared = it->second.lock()) {
            ++shared->open_count;
            return shared;
        }

    auto file = std::make_shared<ProfileFile>();
    file->path = target.string();
    int error = 0;
    bool is_created = false;
    file->lock_fd = open_locked(target, false, &file->is_read_only, &is_created, &error);
    if (error == kLockTimedOut) {
        // Read as empty, so the program goes on with its defaults; a write tries the lock again.
        fail(file->path, error);
        report("profile " + last_profile_error() + "; it is read as empty for now");
        file->open_count = 1;
        return file; // not shared: the next open tries afresh
    }
    if (file->lock_fd < 0 && error != 0) {
        fail(file->path, error);
        return nullptr;
    }
    // A missing file's folder must be there to take it.
    if (file->lock_fd < 0 && !fs::is_directory(folder_of(target))) {
        fail(file->path, ENOENT);
        return nullptr;
    }
    if (file->lock_fd >= 0 && !take_contents(*file)) {
        ::close(file->lock_fd);
        return nullptr;
    }
    file->open_count = 1;
    files[file->path] = file;
    return file;
}

void close_profile_file(const std::shared_ptr<ProfileFile>& file) {
    std::lock_guard registry(g_registry_mutex);
    if (--file->open_count > 0)
        return;
    if (auto it = open_files().find(file->path);
        it != open_files().end() && it->second.lock() == file)
        open_files().erase(it);
    std::lock_guard lock(file->mutex);
    if (file->lock_fd >= 0)
        ::close(file->lock_fd); // releases the lock
    file->lock_fd = -1;
}

bool write_profile_file(ProfileFile& file, const std::function<void(ProfileData&)>& change) {
    bool is_created = false;
    if (file.lock_fd < 0) {
        // The first write makes the file; another process may have made it meanwhile.
        int error = 0;
        file.lock_fd = open_locked(file.path, true, &file.is_read_only, &is_created, &error);
        if (file.lock_fd < 0) {
            fail(file.path, error);
            return false;
        }
        if (!take_contents(file)) {
            ::close(file.lock_fd);
            file.lock_fd = -1;
            return false;
        }
    }
    auto undo_creation = [&] {
        if (!is_created)
            return;
        ::unlink(file.path.c_str());
        ::close(file.lock_fd);
        file.lock_fd = -1;
    };
    if (file.is_read_only) {
        fail(file.path, EACCES);
        return false;
    }
    struct stat info {};
    if (::fstat(file.lock_fd, &info) != 0) {
        fail(file.path, errno);
        undo_creation();
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        fail(file.path, ESPIPE); // a device or a pipe is never replaced by a profile
        return false;
    }
    const mode_t mode = info.st_mode & 07777;
    if (file.damage.is_damaged && !keep_damaged_copy(file, mode))
        return false; // the damaged contents are not thrown away uncopied
    ProfileData next = *file.data;
    change(next);
    const std::string bytes = format_profile(next);
    if (bytes.size() > kProfileReadLimit) {
        fail(file.path, kWouldBeTooLong); // it could not be read back whole
        undo_creation();
        return false;
    }
    const int fd = replace_file(file.path, bytes, mode);
    if (fd < 0) {
        fail(file.path, errno);
        undo_creation();
        return false;
    }
    ::close(file.lock_fd); // the lock now lives on the new file
    file.lock_fd = fd;
    file.data = std::make_shared<const ProfileData>(std::move(next));
    file.damage = {};
    remember_contents(file);
    return true;
}

std::string last_profile_error() {
    return t_error;
}

void set_profile_lock_wait(std::chrono::milliseconds wait) {
    std::lock_guard lock(g_wait_mutex);
    g_lock_wait = wait;
}

void set_profile_diagnostic_sink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(g_hooks_mutex);
    g_sink = std::move(sink);
}

void set_system_profile_source(std::function<ProfileData()> source) {
    std::lock_guard lock(g_hooks_mutex);
    g_system_source = std::move(source);
}

ProfileData system_profile() {
    std::function<ProfileData()> source;
    {
        std::lock_guard lock(g_hooks_mutex);
        source = g_system_source;
    }
    // The system's settings are the spooler's view unless a test set another source.
    return source ? source() : spooler_profile();
}

} // namespace platform::host
