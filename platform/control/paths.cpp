// Path translation: drive letters through QUOTARA_DRIVE_<LETTER>, backslashes to slashes, and
// a case-insensitive match name by name for names that do not exist exactly.
#include "paths.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace platform {
namespace {

char fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equal_folded(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return fold(x) == fold(y); });
}

bool is_drive_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char upper_letter(char letter) {
    return static_cast<char>(letter >= 'a' ? letter - 'a' + 'A' : letter);
}

// Drive folders the program has set for itself (set_drive_default).
struct DriveDefaults {
    std::mutex mutex;
    std::map<char, std::string> folders;
};
DriveDefaults& drive_defaults() {
    static DriveDefaults defaults;
    return defaults;
}

std::optional<std::string> drive_default(char upper) {
    DriveDefaults& defaults = drive_defaults();
    std::lock_guard lock(defaults.mutex);
    const auto it = defaults.folders.find(upper);
    if (it == defaults.folders.end())
        return std::nullopt;
    return it->second;
}

// The host folder a drive letter maps to, or nullopt when it is unmapped. A variable that is
// set but empty unmaps the drive.
std::optional<std::string> drive_root(char letter) {
    const char upper = upper_letter(letter);
    const std::string variable = std::string("QUOTARA_DRIVE_") + upper;
    std::string root;
    if (const char* value = std::getenv(variable.c_str())) {
        root = value;
    } else if (auto folder = drive_default(upper)) {
        root = std::move(*folder);
    } else if (upper == 'C') {
        const char* home = std::getenv("HOME");
        root = home && *home ? home : "/";
    }
    if (root.empty())
        return std::nullopt;
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root;
}

bool exists_exactly(const fs::path& path) {
    std::error_code ec;
    // A dangling link is still a name that exists.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// The entry of folder whose name equals name ignoring ASCII case; the smallest such name when
// several differ only in case, so the answer does not depend on directory order.
std::optional<std::string> find_folded(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    if (ec)
        return std::nullopt;
    std::optional<std::string> best;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        std::string entry = it->path().filename().string();
        if (equal_folded(entry, name) && (!best || entry < *best))
            best = std::move(entry);
    }
    return best;
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t slash = std::min(text.find('/', start), text.size());
        if (slash > start)
            names.push_back(text.substr(start, slash - start));
        start = slash + 1;
    }
    return names;
}

} // namespace

std::string drive_folder(char letter) {
    if (!is_drive_letter(letter))
        return {};
    return drive_root(letter).value_or(std::string());
}

bool set_drive_default(char letter, const std::string& folder) {
    if (!is_drive_letter(letter))
        return false;
    DriveDefaults& defaults = drive_defaults();
    std::lock_guard lock(defaults.mutex);
    if (folder.empty())
        defaults.folders.erase(upper_letter(letter));
    else
        defaults.folders[upper_letter(letter)] = folder;
    return true;
}

std::string resolve_path(const std::string& program_path) {
    std::string text = program_path;
    std::replace(text.begin(), text.end(), '\\', '/');

    std::string result;
    if (text.size() >= 2 && text[1] == ':' && is_drive_letter(text[0])) {
        const auto root = drive_root(text[0]);
        if (!root)
            return {};
        // "c:name" and "c:\name" both name a file in the drive's root.
        result = *root;
        text.erase(0, 2);
    } else if (!text.empty() && text.front() == '/') {
        result = "/";
    }
    const bool has_trailing_slash = !text.empty() && text.back() == '/';

    bool is_matching = true; // while every leading name so far exists
    for (const std::string& name : split(text)) {
        std::string chosen = name;
        if (is_matching && name != "." && name != "..") {
            const fs::path candidate = result.empty() ? fs::path(name) : fs::path(result) / name;
            if (!exists_exactly(candidate)) {
                if (auto found = find_folded(result, name))
                    chosen = std::move(*found);
                else
                    is_matching = false;
            }
        }
        if (!result.empty() && result.back() != '/')
            result += '/';
        result += chosen;
    }
    if (has_trailing_slash && !result.empty() && result.back() != '/')
        result += '/';
    return result;
}

} // namespace platform

int DosResolvePath(const char* programPath, char* buf, unsigned long cb) {
    if (!buf || cb == 0)
        return 0;
    buf[0] = '\0';
    if (!programPath)
        return 0;
    const std::string host = platform::resolve_path(programPath);
    if (host.empty() || host.size() + 1 > cb)
        return 0;
    std::memcpy(buf, host.c_str(), host.size() + 1);
    return 1;
}

void DosQueryShownPath(const char* programPath, char* buf, unsigned long cb) {
    if (!buf || cb == 0)
        return;
    if (DosResolvePath(programPath, buf, cb))
        return;
    const std::string written = programPath ? programPath : "";
    const std::size_t cch = std::min<std::size_t>(written.size(), cb - 1);
    std::memcpy(buf, written.data(), cch);
    buf[cch] = '\0';
}
