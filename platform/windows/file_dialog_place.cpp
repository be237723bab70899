// The file dialog's initial place and the program's names for what it chose.
#include "file_dialog_place.h"

#include "paths.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform::host {
namespace {

// Tests plain ASCII ranges, so the answer does not depend on the locale and a terminating zero is
// never a letter.
bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool is_folder(const std::string& path) {
    // The error_code form keeps is_directory from throwing; a path that cannot be examined counts
    // as no folder.
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::string working_folder() {
    std::error_code ec;
    const fs::path current = fs::current_path(ec);
    return ec ? std::string("/") : current.string();
}

std::string normal(const std::string& path) {
    std::string text = fs::path(path).lexically_normal().string();
    // Trailing slashes go so that "/data/c/" and "/data/c" compare equal in relative_below; the
    // size test keeps the root "/" from becoming empty.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

// The part of host_path below root, or nullopt-like false when root does not hold it.
bool relative_below(const std::string& root, const std::string& host_path, std::string* rest) {
    const std::string r = normal(root);
    const std::string p = normal(host_path);
    // The root already ends in its separator, so the general test below, which looks for a slash
    // after the prefix, would not match "/etc".
    if (r == "/") {
        *rest = p.size() > 1 ? p.substr(1) : std::string();
        return p.rfind('/', 0) == 0;
    }
    if (p == r) {
        rest->clear();
        return true;
    }
    // The character after the prefix must be a slash: root "/data/c" holds "/data/c/x" (rest "x")
    // but not "/data/cd/x". The comparison is textual and case-sensitive; links are not followed.
    if (p.size() > r.size() && p.compare(0, r.size(), r) == 0 && p[r.size()] == '/') {
        *rest = p.substr(r.size() + 1);
        return true;
    }
    return false;
}

// A drive's current folder: the working folder when the drive holds it, else the drive's root.
std::string current_folder_of(char drive) {
    const std::string root = drive_folder(drive);
    if (root.empty())
        return {};
    const std::string here = working_folder();
    std::string rest;
    return relative_below(root, here, &rest) ? here : root;
}

std::string with_backslashes(std::string text) {
    for (char& c : text)
        if (c == '/')
            c = '\\';
    return text;
}

} // namespace

// Splits the text after its last separator, settles the drive and folder, then sorts the remaining
// name into mask or file. "C:\DOCS\*.TXT" gives drive C, the folder resolved from "C:\DOCS\" and
// the mask "*.TXT".
FileDialogPlace initial_place(std::string_view full_file, const char* initial_drive) {
    FileDialogPlace place;
    const std::string text(full_file);
    const std::size_t cut = text.find_last_of("\\/");
    std::string folder_part = cut == std::string::npos ? std::string() : text.substr(0, cut + 1);
    std::string name = cut == std::string::npos ? text : text.substr(cut + 1);
    // Without a separator, "C:A.TXT" would be taken whole as a name; here it becomes folder part
    // "C:" and name "A.TXT".
    if (cut == std::string::npos && name.size() >= 2 && name[1] == ':' && is_letter(name[0])) {
        folder_part = name.substr(0, 2);
        name.erase(0, 2);
    }
    const bool has_drive =
        folder_part.size() >= 2 && folder_part[1] == ':' && is_letter(folder_part[0]);
    // The tests run left to right and stop at the terminating zero, so a shorter string is not
    // read past its end.
    const bool has_given_drive = initial_drive != nullptr && is_letter(initial_drive[0]) &&
                                 initial_drive[1] == ':' && initial_drive[2] == '\0';
    // A drive in the path wins over initial_drive; 0 stands for no drive.
    place.drive = has_drive ? upper(folder_part[0]) : has_given_drive ? upper(initial_drive[0]) : 0;

    std::string folder;
    if (has_drive && folder_part.size() == 2) {
        folder = current_folder_of(place.drive);
    } else if (has_drive || folder_part.rfind('\\', 0) == 0 || folder_part.rfind('/', 0) == 0) {
        folder = resolve_path(folder_part);
    } else {
        const std::string base =
            place.drive != 0 ? current_folder_of(place.drive) : working_folder();
        // An empty base leaves the folder empty, which is_folder rejects, so the working folder is
        // used.
        folder = base.empty() ? std::string() : resolve_path(base + "/" + folder_part);
    }
    if (!is_folder(folder)) {
        folder = working_folder();
        if (has_drive)
            place.drive = 0; // the drive named is not where the dialog opens
    }
    place.folder = normal(folder);
    if (name.find_first_of("*?") != std::string::npos)
        place.mask = name;
    else
        place.file = name;
    return place;
}

// The preferred drive wins whenever it holds the file, even if another drive's folder is deeper.
// With C at "/data" and D at "/data/d", "/data/d/x" becomes "C:\d\x" when C is preferred and
// "D:\x" when none is.
std::string program_path_of(const std::string& host_path, char preferred_drive) {
    std::string rest;
    char drive = 0;
    if (is_letter(preferred_drive)) {
        const std::string root = drive_folder(preferred_drive);
        if (!root.empty() && relative_below(root, host_path, &rest))
            drive = upper(preferred_drive);
    }
    if (drive == 0) {
        std::size_t deepest = 0;
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const std::string root = drive_folder(letter);
            std::string below;
            // The strict comparison gives drives with equally long folders to the earlier letter.
            if (!root.empty() && relative_below(root, host_path, &below) &&
                (drive == 0 || normal(root).size() > deepest)) {
                drive = letter;
                deepest = normal(root).size();
                rest = below;
            }
        }
    }
    const std::string host = normal(host_path);
    if (host.find('\\') != std::string::npos)
        return host; // a backslash in a host name would read as a separator
    if (drive == 0)
        return with_backslashes(host);
    // For the drive's own folder rest is empty, which gives "C:\".
    return std::string(1, drive) + ":\\" + with_backslashes(rest);
}

} // namespace platform::host
