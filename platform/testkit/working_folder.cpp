/*
 * Creates a uniquely named folder, points the current directory and HOME at it, and undoes both
 * before deleting it. These are settings of the whole process, so two such objects must be
 * destroyed in reverse order of creation.
 */
#include "working_folder.h"
#include "file_bytes.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace testkit {

WorkingFolder::WorkingFolder() {
    std::string pattern = (fs::temp_directory_path() / "quotara-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern then holds the real name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("WorkingFolder: cannot create " + pattern);
    // Canonical, so that it compares equal to the paths the layer resolves through HOME.
    m_path = fs::canonical(pattern);
    // The old directory and HOME are saved before either is changed.
    m_previous = fs::current_path();
    if (const char* home = std::getenv("HOME")) {
        m_had_home = true;
        m_previous_home = home;
    }
    fs::current_path(m_path);
    setenv("HOME", m_path.c_str(), 1);
}

WorkingFolder::~WorkingFolder() {
    // Errors go into ec because a destructor must not throw.
    std::error_code ec;
    // Leaves the folder before removing it, so the process does not stay in a deleted directory.
    fs::current_path(m_previous, ec);
    if (m_had_home)
        setenv("HOME", m_previous_home.c_str(), 1);
    else
        unsetenv("HOME");
    fs::remove_all(m_path, ec);
}

void WorkingFolder::write(const std::string& name, const std::string& content) const {
    const fs::path file = m_path / name;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Catches a failed open as well as a failed write.
    if (!out)
        throw std::runtime_error("WorkingFolder: cannot write " + file.string());
}

std::string WorkingFolder::read(const std::string& name) const {
    return read_file(m_path / name);
}

bool WorkingFolder::exists(const std::string& name) const {
    std::error_code ec;
    return fs::exists(m_path / name, ec);
}

} // namespace testkit
