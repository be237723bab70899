// A fresh, empty working folder for one test: created under the system's temporary folder,
// made the current directory (and the home directory, so "c:\" maps into it), and removed
// with everything in it afterwards, the previous current directory restored.
#pragma once

#include <filesystem>
#include <string>

namespace testkit {

class WorkingFolder {
  public:
    WorkingFolder();
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // Writes a file (relative to the folder) with the given bytes.
    void write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

  private:
    std::filesystem::path m_path;
    std::filesystem::path m_previous;
    std::string m_previous_home;
    bool m_had_home = false;
};

} // namespace testkit
