// Owner-only files: O_CREAT | O_EXCL | O_NOFOLLOW with mode 0600 (fchmod after the create, so
// the umask cannot widen or narrow it), and appends that check what they opened.
#include "dosprivatefile.h"

#include "doscalls.h"
#include "paths.h"
#include "unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

using platform::host::UniqueFd;
using platform::host::write_all;

// ENOENT is taken to mean a missing file. That fits an open without O_CREAT; DosWritePrivateFile
// handles its own ENOENT before it comes here.
APIRET code_for(int error) {
    switch (error) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
        return ERROR_PATH_NOT_FOUND;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ERROR_DISK_FULL;
    default: // EEXIST, ELOOP (a link), EACCES, EPERM
        return ERROR_ACCESS_DENIED;
    }
}

} // namespace

// Creates a new file only: a name that exists, even as a link, gives ERROR_ACCESS_DENIED and stays
// as it was.
APIRET DosWritePrivateFile(PCSZ fileName, const void* pv, ULONG cb) {
    if (fileName == nullptr || *fileName == '\0' || (pv == nullptr && cb != 0))
        return ERROR_INVALID_PARAMETER;
    const std::string path = platform::resolve_path(fileName);
    if (path.empty())
        return ERROR_PATH_NOT_FOUND;
    UniqueFd fd(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
        const int error = errno;
        // With O_CREAT a missing file is no error, so ENOENT points at the folder.
        return error == ENOENT ? ERROR_PATH_NOT_FOUND : code_for(error);
    }
    // The order matters: the mode is set before any byte is written, and the flush comes before
    // the close. The chain stops at the first failure, so errno belongs to that step.
    if (fchmod(fd.get(), 0600) != 0 || !write_all(fd.get(), pv, cb) || fsync(fd.get()) != 0 ||
        fd.close() != 0) {
        // Saved first because unlink may change errno. O_EXCL guarantees that this call created
        // the file, so removing the partial one loses no earlier contents.
        const int error = errno;
        unlink(path.c_str());
        return code_for(error);
    }
    return NO_ERROR;
}

// Never creates the file; a missing one gives ERROR_FILE_NOT_FOUND.
APIRET DosAppendPrivateFile(PCSZ fileName, const void* pv, ULONG cb) {
    if (fileName == nullptr || *fileName == '\0' || (pv == nullptr && cb != 0))
        return ERROR_INVALID_PARAMETER;
    const std::string path = platform::resolve_path(fileName);
    if (path.empty())
        return ERROR_PATH_NOT_FOUND;
    UniqueFd fd(open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0)
        return code_for(errno);
    struct stat st {};
    // The descriptor is checked rather than the name, so the file examined is the one written to.
    // Any group or other bit refuses it: 0640 & 077 is 040, while 0600 gives 0.
    if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
        (st.st_mode & 077) != 0)
        return ERROR_ACCESS_DENIED;
    if (!write_all(fd.get(), pv, cb))
        return code_for(errno);
    return fd.close() == 0 ? NO_ERROR : code_for(errno);
}
