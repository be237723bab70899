// Path translation. Program texts may name paths in their original style: a drive letter and
// backslashes ("c:\prodigy\prodigy.exe"). A drive letter is mapped through the environment
// variable QUOTARA_DRIVE_<LETTER> (by default "c:" is the home directory and other letters are
// unmapped), backslashes become slashes, and a name that does not exist exactly is matched
// case-insensitively, name by name. Any thread may call these.
#pragma once

#include <string>

namespace platform {

// The host path for a program path. For a path that does not exist (a file about to be
// created) the existing leading folders are matched case-insensitively and the rest is kept as
// written. An unmapped drive letter yields an empty string.
std::string resolve_path(const std::string& program_path);

// The host folder drive letter maps to (no trailing slash, except for "/"), or an empty
// string when the drive is unmapped.
std::string drive_folder(char letter);

// Gives a drive letter a folder for this process, used while its QUOTARA_DRIVE_<LETTER> is not
// set; an empty folder takes it away again. False for a character that is no drive letter.
bool set_drive_default(char letter, const std::string& folder);

} // namespace platform

// The same for the program's own code: copies the host path into buf (size cb, always
// terminated) and returns 1, or 0 when the drive is unmapped or the result does not fit.
int DosResolvePath(const char* programPath, char* buf, unsigned long cb);

// A path as it is shown to the user (a field's default, a status line, a message): the host
// path it resolves to, or the text as written when it does not resolve (an unmapped drive) or
// the host path does not fit cb. buf is always terminated.
void DosQueryShownPath(const char* programPath, char* buf, unsigned long cb);
