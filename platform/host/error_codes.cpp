/*
 * Turns errno values into return codes with two chained switches. The general one asks the path
 * one first and takes NO_ERROR to mean "not a path error", so an errno of 0 ends as
 * ERROR_ACCESS_DENIED.
 */
#include "error_codes.h"

#include <cerrno>

namespace platform::host {

APIRET path_error_code(int error) {
    switch (error) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return ERROR_PATH_NOT_FOUND;
    default:
        return NO_ERROR;
    }
}

APIRET file_error_code(int error) {
    if (const APIRET code = path_error_code(error); code != NO_ERROR)
        return code;
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ERROR_DISK_FULL;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return ERROR_ACCESS_DENIED;
    }
}

} // namespace platform::host
