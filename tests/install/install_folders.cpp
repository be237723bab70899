/*
 * Lays out the folders an installer run works on, points the environment at them, and reads back
 * what the run left behind. An InstallFolders object has to exist before the installer starts. The
 * environment belongs to the whole process, so two such objects at once would overwrite each
 * other's settings. A desktop entry is read in two stages, entry_keys first and exec_arguments on
 * its Exec value after that, and the order matters because each removes one layer of escaping.
 */
#include "install_folders.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace install_test {

// The order is part of the contract: tests use a file's index to tell which copies came before a
// failure.
const std::vector<std::string> k_product_files = {
    "README.TXT", "QUOTARA.EXE", "QUOTARA.INI", "QUOTARA.ICO", "QUOTARA.HLP",
    "AMD.QTS",    "CSCO.QTS",    "IBM.QTS",     "MSFT.QTS",    "SYBS.QTS"};

// m_home is built from m_folder, which therefore has to stay declared before it. In the name, "%u"
// looks like a field code and "$x" like a shell variable, so faulty quoting shows up.
InstallFolders::InstallFolders() : m_home(m_folder.path() / "my home %u $x \"q\"") {
    fs::create_directories(m_home);
    fs::create_directories(destination());
    fs::create_directories(source());
    for (const auto& name : k_product_files)
        set_source(name, "the product's " + name + "\n");
    // A program as a build might leave it without its execute bits.
    fs::permissions(source() / "QUOTARA.EXE", fs::perms(0644));
    setenv("HOME", m_home.c_str(), 1);
    setenv("QUOTARA_DRIVE_A", source().c_str(), 1);
    // Values inherited from the caller would move the entry away from the place entry() names.
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
}

InstallFolders::~InstallFolders() {
    unsetenv("QUOTARA_DRIVE_A");
}

std::string InstallFolders::source_bytes(const std::string& name) const {
    return read_file(source() / name);
}

void InstallFolders::set_source(const std::string& name, const std::string& bytes) const {
    write_file(source() / name, bytes);
}

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool is_executable(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IXUSR) != 0;
}

std::map<std::string, std::string> entry_keys(const fs::path& path) {
    std::map<std::string, std::string> keys;
    std::istringstream lines(read_file(path));
    bool is_in_group = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] == '[') {
            // Any other group header switches reading off again, so a Name in a later group cannot
            // replace the main one.
            is_in_group = line == "[Desktop Entry]";
            continue;
        }
        // The first "=" divides the line, so a value may itself contain "=".
        const auto equals = line.find('=');
        if (!is_in_group || equals == std::string::npos)
            continue;
        std::string value;
        const std::string raw = line.substr(equals + 1);
        for (std::size_t i = 0; i < raw.size(); ++i) {
            // A lone backslash at the end is kept as it is. Otherwise the pair becomes one
            // character: "\s" a space, "\\" a single backslash.
            if (raw[i] != '\\' || i + 1 == raw.size()) {
                value += raw[i];
                continue;
            }
            const char next = raw[++i];
            value += next == 's'   ? ' '
                     : next == 'n' ? '\n'
                     : next == 't' ? '\t'
                     : next == 'r' ? '\r'
                                   : next;
        }
        keys[line.substr(0, equals)] = value;
    }
    return keys;
}

std::optional<std::vector<std::string>> exec_arguments(const std::string& exec) {
    std::vector<std::string> arguments;
    std::string current;
    bool is_quoted = false;
    // Tells an empty quoted argument from no argument: "" yields one empty string, while two
    // spaces in a row yield nothing.
    bool has_argument = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        // Tested before the quotes, so the rule holds inside and outside them: "%%u" gives "%u",
        // while "%u" alone is refused.
        if (c == '%') {
            if (i + 1 == exec.size() || exec[i + 1] != '%')
                return std::nullopt; // a field code where the path had a "%"
            current += '%';
            ++i;
            has_argument = true;
        } else if (is_quoted && c == '\\') {
            if (i + 1 == exec.size())
                return std::nullopt;
            const char next = exec[++i];
            if (next != '"' && next != '`' && next != '$' && next != '\\')
                return std::nullopt;
            current += next;
        } else if (c == '"') {
            is_quoted = !is_quoted;
            has_argument = true;
        } else if (c == ' ' && !is_quoted) {
            if (has_argument)
                arguments.push_back(current);
            current.clear();
            has_argument = false;
        } else {
            if (!is_quoted && std::string_view("\\$`'><~|&;*?#()\"").find(c) != std::string::npos)
                return std::nullopt; // reserved outside quotes
            current += c;
            has_argument = true;
        }
    }
    if (is_quoted)
        return std::nullopt;
    if (has_argument)
        arguments.push_back(current);
    return arguments;
}

bool passes_validator(const fs::path& path, std::string* report) {
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0)
        return true;
    // Single quotes in the path are closed, escaped and reopened.
    std::string safe = "desktop-file-validate '";
    // A path a'b becomes a'\''b within the outer quotes, so the shell passes it on unchanged.
    for (char c : path.string())
        safe += c == '\'' ? std::string("'\\''") : std::string(1, c);
    safe += "' 2>&1";
    FILE* pipe = ::popen(safe.c_str(), "r");
    if (!pipe)
        return false;
    char buffer[512];
    std::string output;
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = ::pclose(pipe);
    if (report)
        *report = output;
    // Any output counts as a failure, so a warning fails the check even when the exit status is 0.
    return status == 0 && output.empty();
}

} // namespace install_test
