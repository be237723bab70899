/*
 * Finds the file that a write really lands on and replaces it in one step. write_whole_file has
 * rewrite_target follow the links, fills a temporary file from create_beside, and renames it over
 * the target. The temporary file shares the target's folder because a rename cannot cross file
 * systems. Contents, mode and sync all come before the rename, so the target's name never leads to
 * a half-written file.
 */
#include "rewrite_target.h"

#include "unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace platform::host {
namespace {

// The kernel's own limit on the links of one path.
constexpr int MAX_LINKS = 40;
constexpr int MAX_TEMP_TRIES = 100;

const char* kind_of(fs::file_type type) {
    switch (type) {
    case fs::file_type::directory:
        return "a folder";
    case fs::file_type::character:
    case fs::file_type::block:
        return "a device";
    case fs::file_type::fifo:
        return "a pipe";
    case fs::file_type::socket:
        return "a socket";
    default:
        return "not a regular file";
    }
}

// A bare name such as "out.png" has an empty parent path, which cannot be opened as a folder, so
// "." stands in for it.
fs::path folder_of(const fs::path& file) {
    return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

// A new file beside target named "." + its name + ".new-" + six random characters.
int create_beside(const fs::path& target, std::string* temp) {
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    // The array's size counts its terminating zero: 62 characters give a size of 63, so the last
    // index picked is 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    for (int i = 0; i < MAX_TEMP_TRIES; ++i) {
        std::string name = "." + target.filename().string() + ".new-";
        for (int k = 0; k < 6; ++k)
            name += letters[pick(device)];
        *temp = (folder_of(target) / name).string();
        // O_EXCL refuses a name that exists, even as a dangling link, so no other writer's file is
        // opened. Only that clash is tried again; any other error returns at once with errno set
        // for the caller.
        const int fd = ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

bool rewrite_target(const fs::path& name, fs::path* target, std::string* reason) {
    fs::path at = name;
    for (int links = 0;; ++links) {
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(at, ec);
        // Looks at the name itself without following a link. This test precedes the one on ec
        // because a missing name may set ec too, and here it is a valid result.
        if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular) {
            *target = at;
            return true;
        }
        if (ec) {
            *reason = ec.message();
            return false;
        }
        if (status.type() != fs::file_type::symlink) {
            *reason = links == 0 ? std::string("it is ") + kind_of(status.type()) +
                                       ", not a regular file; it is left alone"
                                 : "it is a link to " + at.string() + ", which is " +
                                       kind_of(status.type()) + "; it is left alone";
            return false;
        }
        // A chain of 40 links that ends in a file is accepted; a 41st link is refused, which also
        // stops a loop.
        if (links == MAX_LINKS) {
            *reason = "it is a chain of links that does not end; it is left alone";
            return false;
        }
        const fs::path to = fs::read_symlink(at, ec);
        if (ec) {
            *reason = ec.message();
            return false;
        }
        // A relative link counts from the folder that holds it: /a/link pointing to b/file leads
        // to /a/b/file.
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
}

std::string write_failure_reason(int error) {
    if (error == ENOSPC || error == EDQUOT || error == EFBIG)
        return "the disk is full";
    return std::strerror(error);
}

bool write_whole_file(const fs::path& name, std::string_view bytes, std::string* error) {
    fs::path target;
    std::string reason;
    if (!rewrite_target(name, &target, &reason)) {
        *error = "Cannot write " + name.string() + ": " + reason + ".";
        return false;
    }
    auto fail = [&](int code) {
        *error = "Cannot write " + name.string() + ": " + write_failure_reason(code) + ".";
        return false;
    };
    std::string temp;
    UniqueFd out(create_beside(target, &temp));
    if (out.get() < 0)
        return fail(errno);
    struct stat old {};
    // Each step runs only if those before it succeeded, except the close, which stands left of its
    // && so that it happens in any case and can still report a late write error. The old mode is
    // read before the rename, while the old file still has the name.
    bool is_ok = write_all(out.get(), bytes.data(), bytes.size());
    if (is_ok && ::stat(target.c_str(), &old) == 0)
        is_ok = ::fchmod(out.get(), old.st_mode & 07777) == 0;
    is_ok = is_ok && ::fsync(out.get()) == 0;
    is_ok = out.close() == 0 && is_ok;
    is_ok = is_ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!is_ok) {
        // errno is saved first because unlink may overwrite it.
        const int code = errno;
        ::unlink(temp.c_str());
        return fail(code);
    }
    UniqueFd folder(::open(folder_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        ::fsync(folder.get()); // makes the rename durable; the file is in place anyway
    return true;
}

} // namespace platform::host
