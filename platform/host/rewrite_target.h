// Where a file that is written whole lands, and its atomic replacement. Every writer of the
// layer that replaces a file by renaming a new one over it (the profile, picture pages, file
// copies) asks rewrite_target first: a symbolic link is followed, link by link, only to a
// regular file or to a name that does not exist yet, so that the link stays a link and its
// file is rewritten; a name that is, or leads to, anything else (a device, a folder, a pipe,
// a socket, a chain of links that never ends) is refused and left alone. Pure file system
// calls; any thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::host {

// The file a rewrite of `name` replaces: name itself when it is a regular file or does not
// exist, else the end of its chain of links. False, with *reason saying what the name is or
// leads to ("it is a link to /dev/sda, which is a device; it is left alone"), when that is no
// regular file.
bool rewrite_target(const std::filesystem::path& name, std::filesystem::path* target,
                    std::string* reason);

// Writes bytes as the new contents of `name` (through rewrite_target): into a new file beside
// the target (mode 0666 less the umask for a new file, the old file's mode otherwise),
// flushed, renamed over the target, the folder synced. On failure nothing of the old file
// has changed, the new one is removed, and *error says which file and why ("Cannot write
// out.png: the disk is full." for a full disk or quota).
bool write_whole_file(const std::filesystem::path& name, std::string_view bytes,
                      std::string* error);

// The reason a file operation failed with errno `error`, as the writers say it.
std::string write_failure_reason(int error);

} // namespace platform::host
