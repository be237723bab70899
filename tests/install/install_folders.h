// The folders an installer test works in: a fresh working folder whose home folder has a
// space, a "%", a "$" and a quote in its name, a prepared source folder with the ten product
// files (small, each different) that "a:\" names, and the destination "c:\Prodigy". Also
// reads a desktop entry's Exec value back as a launcher would.
#pragma once

#include "file_bytes.h"
#include "working_folder.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace install_test {

extern const std::vector<std::string> k_product_files;

class InstallFolders {
  public:
    InstallFolders();
    ~InstallFolders();
    InstallFolders(const InstallFolders&) = delete;
    InstallFolders& operator=(const InstallFolders&) = delete;

    const std::filesystem::path& home() const { return m_home; }
    std::filesystem::path source() const { return m_home / "diskette"; }
    std::filesystem::path destination() const { return m_home / "Prodigy"; }
    std::filesystem::path entry() const {
        return m_home / ".local/share/applications/quotara.desktop";
    }
    // What the source holds under a product name.
    std::string source_bytes(const std::string& name) const;
    void set_source(const std::string& name, const std::string& bytes) const;

  private:
    testkit::WorkingFolder m_folder;
    std::filesystem::path m_home;
};

using testkit::read_file;
void write_file(const std::filesystem::path& path, const std::string& bytes);
bool is_executable(const std::filesystem::path& path);

// The keys of a desktop entry's [Desktop Entry] group, string escapes undone.
std::map<std::string, std::string> entry_keys(const std::filesystem::path& path);
// The arguments of an Exec value (string escapes already undone) by the Desktop Entry rules;
// nullopt when it is malformed.
std::optional<std::vector<std::string>> exec_arguments(const std::string& exec);
// desktop-file-validate's verdict: true when valid or when the tool is not installed.
bool passes_validator(const std::filesystem::path& path, std::string* report);

// The status lines of a clean install, from the first copy to the completion line.
inline std::vector<std::string> status_of_a_clean_install() {
    return {
        "0% Completed, please wait...",
        "10% completed, please wait...",
        "20% completed, please wait...",
        "30% completed, please wait...",
        "40% completed, please wait...",
        "50% completed, please wait...",
        "60% completed, please wait...",
        "70% completed, please wait...",
        "80% completed, please wait...",
        "90% completed, please wait...",
        "Installation completed successfully. ...",
    };
}

} // namespace install_test
