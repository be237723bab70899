// Where a file dialog opens and how its answers are named: the initial path and drive of the
// program's record turned into a host folder with a mask or a file name, and a chosen host
// path turned back into a program path (file_dialog.h states both rules). Pure logic on the
// layer's path translation; any thread.
#pragma once

#include <string>
#include <string_view>

namespace platform::host {

struct FileDialogPlace {
    std::string folder; // host folder that exists
    std::string mask;   // wildcard mask, or empty for every file
    std::string file;   // a name to preselect, or empty
    char drive = 0;     // the drive the dialog opens on, 0 for none
};

// initial_drive may be null; only "X:" (a letter and a colon) counts.
FileDialogPlace initial_place(std::string_view full_file, const char* initial_drive);
std::string program_path_of(const std::string& host_path, char preferred_drive);

} // namespace platform::host
