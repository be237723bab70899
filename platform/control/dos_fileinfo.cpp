// File presence and execute permission on the resolved host path.
#include "dosfileinfo.h"

#include "doscalls.h"
#include "paths.h"

#include <QCryptographicHash>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The code for a name that is not there: its folder decides which.
APIRET missing_code(const fs::path& path) {
    std::error_code ec;
    // A bare name such as "notes.txt" has an empty parent path, which is_directory would reject.
    // With "." in its place the missing file gives ERROR_FILE_NOT_FOUND instead of
    // ERROR_PATH_NOT_FOUND.
    const fs::path parent = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    return fs::is_directory(parent, ec) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

} // namespace

APIRET DosQueryFileExists(PCSZ fileName) {
    if (!fileName || !*fileName)
        return ERROR_FILE_NOT_FOUND;
    const std::string host = platform::resolve_path(fileName);
    if (host.empty())
        return ERROR_PATH_NOT_FOUND;
    std::error_code ec;
    // The link itself is looked at, not where it leads, so a dangling link counts as present. A
    // lookup that fails for another reason also ends in missing_code.
    if (fs::symlink_status(host, ec).type() != fs::file_type::not_found && !ec)
        return NO_ERROR;
    return missing_code(host);
}

APIRET DosMakeExecutable(PCSZ fileName) {
    if (!fileName || !*fileName)
        return ERROR_FILE_NOT_FOUND;
    const std::string host = platform::resolve_path(fileName);
    if (host.empty())
        return ERROR_PATH_NOT_FOUND;
    struct stat info {};
    // Unlike the presence check, this follows links: a dangling link fails here, and chmod below
    // changes the file a link leads to.
    if (::stat(host.c_str(), &info) != 0)
        return missing_code(host);
    if (!S_ISREG(info.st_mode))
        return ERROR_ACCESS_DENIED;
    const mode_t read_bits = info.st_mode & (S_IRUSR | S_IRGRP | S_IROTH);
    // Whoever may read may then execute: 0640 has the read bits 0440, shifted by two they are
    // 0110, and the mode becomes 0750. The mask 07777 drops the file type but keeps the set-id and
    // sticky bits.
    const mode_t mode = (info.st_mode & 07777) | (read_bits >> 2);
    return ::chmod(host.c_str(), mode) == 0 ? NO_ERROR : ERROR_ACCESS_DENIED;
}

// Both out pointers must be valid, and pszDigest needs room for CCHFILEDIGEST characters. They are
// cleared first, so a failure leaves size 0 and an empty digest.
APIRET DosQueryFileDigest(PCSZ fileName, unsigned long long* pcbSize, char* pszDigest) {
    *pcbSize = 0;
    pszDigest[0] = '\0';
    if (!fileName || !*fileName)
        return ERROR_FILE_NOT_FOUND;
    const std::string host = platform::resolve_path(fileName);
    if (host.empty())
        return ERROR_PATH_NOT_FOUND;
    // O_NONBLOCK keeps the open of a named pipe from waiting for a writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. The check on the open descriptor then refuses
    // both.
    const int fd = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? missing_code(host) : ERROR_ACCESS_DENIED;
    struct stat info {};
    APIRET rc = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? NO_ERROR : ERROR_ACCESS_DENIED;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    unsigned long long size = 0;
    char buffer[64 * 1024];
    while (rc == NO_ERROR) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            rc = ERROR_ACCESS_DENIED;
        // The end of the file leaves rc at NO_ERROR; a read error has set it just above.
        if (got <= 0)
            break;
        hash.addData(QByteArrayView(buffer, got));
        size += static_cast<unsigned long long>(got);
    }
    ::close(fd);
    if (rc != NO_ERROR)
        return rc;
    const QByteArray hex = hash.result().toHex();
    std::memcpy(pszDigest, hex.constData(), CCHFILEDIGEST - 1);
    pszDigest[CCHFILEDIGEST - 1] = '\0';
    *pcbSize = size;
    return NO_ERROR;
}
