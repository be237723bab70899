// File delete and copy with the original's return codes. Names go through resolve_path. A copy
// is written to a temporary file in the target's folder, flushed to disk and then renamed onto
// the target, so a failure or a crash at any moment leaves the old target or the whole new one.
#include "doscalls.h"

#include "error_codes.h"
#include "file_size_limit.h"
#include "paths.h"
#include "rewrite_target.h"
#include "unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool folder_exists(const fs::path& file) {
    std::error_code ec;
    const fs::path parent = file.parent_path();
    return fs::is_directory(parent.empty() ? fs::path(".") : parent, ec);
}

// The code for a failed operation on path with the host's errno value.
APIRET code_for(int error, const fs::path& path) {
    if (error == ENOENT && !folder_exists(path))
        return ERROR_PATH_NOT_FOUND;
    return platform::host::file_error_code(error);
}

// Resolves a program path; an unmapped drive or an empty name has no host path.
bool host_path(PCSZ name, fs::path& out) {
    if (!name || !*name)
        return false;
    const std::string resolved = platform::resolve_path(name);
    if (resolved.empty())
        return false;
    out = resolved;
    return true;
}

using platform::host::UniqueFd;

// Copies the bytes of in to out; returns 0 or an errno value.
int copy_bytes(int in, int out) {
    char buffer[64 * 1024];
    while (true) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0)
            return 0;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += put;
        }
    }
}

// Writes the source's bytes, mode and times into a new temporary file beside target and
// renames it over the target (or, without replace, to a target that must not exist yet).
APIRET copy_file(const fs::path& source, const fs::path& target, bool replace) {
    platform::host::fail_writes_past_file_size_limit();
    UniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        return code_for(errno, source);
    struct stat info {};
    if (::fstat(in.get(), &info) != 0)
        return code_for(errno, source);

    std::string temp = (target.parent_path().empty() ? fs::path(".") : target.parent_path()) /
                       ("." + target.filename().string() + ".XXXXXX");
    UniqueFd out(::mkostemp(temp.data(), O_CLOEXEC));
    if (out.get() < 0)
        return code_for(errno, target);

    int error = copy_bytes(in.get(), out.get());
    if (error == 0 && ::fsync(out.get()) != 0)
        error = errno;
    if (error == 0) {
        ::fchmod(out.get(), info.st_mode & 07777);
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        ::futimens(out.get(), times);
        if (out.close() != 0)
            error = errno;
    }
    if (error == 0) {
        int rc = replace ? ::rename(temp.c_str(), target.c_str())
                         : ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(),
                                       RENAME_NOREPLACE);
        if (rc != 0 && !replace && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without the no-replace rename: check, then rename.
            std::error_code ec;
            if (fs::exists(fs::symlink_status(target, ec)))
                errno = EEXIST;
            else
                rc = ::rename(temp.c_str(), target.c_str());
        }
        if (rc == 0)
            return NO_ERROR;
        error = errno;
    }
    ::unlink(temp.c_str());
    return code_for(error, target);
}

} // namespace

APIRET DosDelete(PCSZ fileName) {
    fs::path path;
    if (!host_path(fileName, path))
        return fileName && *fileName ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (status.type() == fs::file_type::not_found || ec)
        return code_for(ec ? ec.value() : ENOENT, path);
    if (status.type() == fs::file_type::directory)
        return ERROR_ACCESS_DENIED;
    if (::unlink(path.c_str()) != 0)
        return code_for(errno, path);
    return NO_ERROR;
}

APIRET DosCopy(PCSZ source, PCSZ target, ULONG option) {
    fs::path from;
    fs::path to;
    if (!host_path(source, from))
        return source && *source ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
    if (!host_path(target, to))
        return ERROR_PATH_NOT_FOUND;
    // A link is copied onto at its file; one that leads to no regular file is left alone.
    std::string reason;
    if (fs::path file; platform::host::rewrite_target(to, &file, &reason))
        to = file;
    else
        return ERROR_ACCESS_DENIED;

    std::error_code ec;
    const fs::file_status from_status = fs::status(from, ec);
    if (from_status.type() == fs::file_type::not_found || ec)
        return code_for(ec ? ec.value() : ENOENT, from);
    if (from_status.type() == fs::file_type::directory)
        return ERROR_ACCESS_DENIED; // only single files are copied
    if (!folder_exists(to))
        return ERROR_PATH_NOT_FOUND; // the target's folder is not created
    const fs::file_status to_status = fs::status(to, ec);
    if (to_status.type() == fs::file_type::directory)
        return ERROR_ACCESS_DENIED;
    const bool replace = (option & DCPY_EXISTING) != 0;
    if (!replace && fs::exists(to_status))
        return ERROR_ACCESS_DENIED;
    return copy_file(from, to, replace);
}

APIRET DosReplaceFile(PCSZ completeFile, PCSZ target) {
    fs::path from_path, to_path;
    if (!host_path(completeFile, from_path) || !host_path(target, to_path))
        return ERROR_PATH_NOT_FOUND;
    {
        // The new contents reach the disk before any name points at them.
        UniqueFd file(::open(from_path.c_str(), O_RDONLY | O_CLOEXEC));
        if (file.get() < 0)
            return code_for(errno, from_path);
        if (::fsync(file.get()) != 0)
            return code_for(errno, from_path);
    }
    if (::rename(from_path.c_str(), to_path.c_str()) != 0)
        return code_for(errno, to_path);
    const fs::path folder = to_path.parent_path().empty() ? fs::path(".") : to_path.parent_path();
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get()); // makes the rename itself durable; the replace has happened anyway
    return NO_ERROR;
}
