// Small regular files: O_NONBLOCK on the open so that nothing waits for a FIFO's writer, then
// fstat on what was opened (not on the name, which may have changed meanwhile).
#include "dosreadfile.h"

#include "doscalls.h"
#include "error_codes.h"
#include "paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

APIRET DosReadRegularFile(PCSZ fileName, void* pv, ULONG cbMax, ULONG* pcbRead, BOOL* pfMore) {
    *pcbRead = 0;
    *pfMore = FALSE;
    if (fileName == nullptr || *fileName == '\0')
        return ERROR_FILE_NOT_FOUND;
    const std::string path = platform::resolve_path(fileName);
    if (path.empty())
        return ERROR_PATH_NOT_FOUND;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return platform::host::file_error_code(errno);
    struct stat info {};
    APIRET rc = NO_ERROR;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        rc = ERROR_ACCESS_DENIED;
    char* pch = static_cast<char*>(pv);
    ULONG cb = 0;
    while (rc == NO_ERROR) {
        // One byte past what is wanted tells whether there is more.
        char extra = 0;
        char* into = cb < cbMax ? pch + cb : &extra;
        const std::size_t want = cb < cbMax ? cbMax - cb : 1;
        const ssize_t n = read(fd, into, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            rc = ERROR_READ_FAULT;
        else if (n == 0)
            break;
        else if (cb == cbMax) {
            *pfMore = TRUE;
            break;
        } else {
            cb += static_cast<ULONG>(n);
        }
    }
    close(fd);
    *pcbRead = rc == NO_ERROR ? cb : 0;
    return rc;
}
