// File presence and execute permission on the resolved host path.
#include "dosfileinfo.h"

#include "doscalls.h"
#include "paths.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The code for a name that is not there: its folder decides which.
APIRET missing_code(const fs::path& path) {
    std::error_code ec;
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
    if (::stat(host.c_str(), &info) != 0)
        return missing_code(host);
    if (!S_ISREG(info.st_mode))
        return ERROR_ACCESS_DENIED;
    const mode_t read_bits = info.st_mode & (S_IRUSR | S_IRGRP | S_IROTH);
    const mode_t mode = (info.st_mode & 07777) | (read_bits >> 2);
    return ::chmod(host.c_str(), mode) == 0 ? NO_ERROR : ERROR_ACCESS_DENIED;
}
