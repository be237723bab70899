// The running program's folder (from the kernel's link to the executable) and per-process
// drive defaults, consulted by the path translation.
#include "dosprogram.h"

#include "paths.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

int DosQueryProgramFolder(PSZ buf, ULONG cb) {
    if (!buf || cb == 0)
        return 0;
    buf[0] = '\0';
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec || program.empty())
        return 0;
    const std::string folder = program.parent_path().string();
    if (folder.empty() || folder.size() + 1 > cb)
        return 0;
    std::memcpy(buf, folder.c_str(), folder.size() + 1);
    return 1;
}

int DosSetDriveDefault(char letter, PCSZ folder) {
    return platform::set_drive_default(letter, folder ? folder : "") ? 1 : 0;
}
