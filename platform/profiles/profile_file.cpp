// Profile files on disk: locking, reading afresh, atomic replacement and damage reports (see
// host/profile_file.h).
#include "profile_file.h"

#include "rewrite_target.h"
#include "spooler_profile.h"

#include "file_size_limit.h"
#include "paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace platform::host {
namespace {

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
    if (ec)
        return {};
    fs::path target;
    std::string reason;
    if (!rewrite_target(path, &target, &reason)) {
        report("profile " + host_path + ": " + reason);
        return {};
    }
    return target;
}

bool read_all(int fd, std::string& out) {
    out.clear();
    char buffer[16 * 1024];
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        out.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
}

bool write_all(int fd, const std::string& bytes) {
    platform::host::fail_writes_past_file_size_limit();
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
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
    bool is_ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && write_all(fd, bytes) &&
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

// Opens and locks the file the path names; retries when the file was replaced while we
// waited for the lock.
int open_locked(const fs::path& target, bool* is_read_only) {
    for (;;) {
        *is_read_only = false;
        int fd = ::open(target.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0 && (errno == EACCES || errno == EROFS)) {
            fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
            *is_read_only = true;
        }
        if (fd < 0)
            return -1;
        int rc;
        do
            rc = ::flock(fd, LOCK_EX);
        while (rc != 0 && errno == EINTR);
        struct stat held {};
        struct stat named {};
        if (rc == 0 && ::fstat(fd, &held) == 0 && ::stat(target.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return fd;
        ::close(fd);
        if (rc != 0)
            return -1;
    }
}

} // namespace

std::shared_ptr<ProfileFile> open_profile_file(const std::string& program_path) {
    const std::string host = platform::resolve_path(program_path);
    if (host.empty())
        return nullptr;
    const fs::path target = target_of(host);
    if (target.empty())
        return nullptr;
    std::lock_guard registry(g_registry_mutex);
    auto& files = open_files();
    if (auto it = files.find(target.string()); it != files.end())
        if (auto shared = it->second.lock()) {
            ++shared->open_count;
            return shared;
        }

    auto file = std::make_shared<ProfileFile>();
    file->path = target.string();
    file->lock_fd = open_locked(target, &file->is_read_only);
    if (file->lock_fd < 0)
        return nullptr;
    std::string bytes;
    if (!read_all(file->lock_fd, bytes)) {
        ::close(file->lock_fd);
        return nullptr;
    }
    if (!file->is_read_only)
        remove_stale_temporaries(target);
    ProfileParse parsed = parse_profile(bytes);
    file->data = std::move(parsed.data);
    if (parsed.bad_lines > 0) {
        file->is_damaged = true;
        file->damaged_bytes = std::move(bytes);
        report("profile " + file->path + ": line " + std::to_string(parsed.first_bad_line) + ": " +
               parsed.first_problem + " (" + std::to_string(parsed.bad_lines) +
               " damaged line(s) ignored; a copy is kept as " + file->path +
               ".damaged when the profile is next written)");
    }
    file->open_count = 1;
    files[file->path] = file;
    return file;
}

void close_profile_file(const std::shared_ptr<ProfileFile>& file) {
    std::lock_guard registry(g_registry_mutex);
    if (--file->open_count > 0)
        return;
    open_files().erase(file->path);
    std::lock_guard lock(file->mutex);
    if (file->lock_fd >= 0)
        ::close(file->lock_fd); // releases the lock
    file->lock_fd = -1;
}

bool write_profile_file(ProfileFile& file, ProfileData next) {
    if (file.lock_fd < 0 || file.is_read_only)
        return false;
    struct stat info {};
    if (::fstat(file.lock_fd, &info) != 0)
        return false;
    const mode_t mode = info.st_mode & 07777;
    if (file.is_damaged) {
        fs::path copy;
        std::string reason;
        if (!rewrite_target(file.path + ".damaged", &copy, &reason)) {
            report("profile " + file.path + ".damaged: " + reason);
            return false;
        }
        const int fd = replace_file(copy, file.damaged_bytes, mode);
        if (fd < 0)
            return false; // the damaged contents are not thrown away uncopied
        ::close(fd);
    }
    const int fd = replace_file(file.path, format_profile(next), mode);
    if (fd < 0)
        return false;
    ::close(file.lock_fd); // the lock now lives on the new file
    file.lock_fd = fd;
    file.data = std::move(next);
    file.is_damaged = false;
    file.damaged_bytes.clear();
    return true;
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
