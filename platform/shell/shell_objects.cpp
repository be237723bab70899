// Program objects as desktop entries: the setup string resolved to host paths, the entry
// written atomically into the applications folder and copied onto the user's desktop folder.
#include "pmshell.h"

#include "desktop_entry.h"
#include "file_size_limit.h"
#include "handle_table.h"
#include "paths.h"

#include <QImage>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;
using namespace platform::host;

namespace {

// Creates, finds, reads and removes the desktop entries that stand for program objects.
// WinCreateObject resolves the paths in the setup string, installs the icon, builds the entry text
// and writes it to the applications folder first and the desktop folder second. An object holds no
// more than the entry's file name, so the other calls work out the folders again from the
// environment and look at what is on disk at that moment. Calls share the handle table and the
// details from WinSetObjectDetails, which must be set before the object that is to carry them is
// created.
struct ProgramObject {
    std::string file_name; // the entry's name in both folders
};

HandleTable<ProgramObject>& objects() {
    // Built on first use; the language makes sure that one thread does so even when several arrive
    // together.
    static HandleTable<ProgramObject> table;
    return table;
}

// What WinSetObjectDetails gave, copied.
struct Details {
    // Guards the five strings below, so that an entry cannot mix an old set with a new one.
    std::mutex mutex;
    std::string generic_name, comment, categories, keywords, window_class;
};
Details& details() {
    static Details all;
    return all;
}

std::string home_folder() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/";
}

fs::path applications_path() {
    return applications_folder(std::getenv("XDG_DATA_HOME"), home_folder());
}

// The desktop folder, when the user has one that exists.
std::optional<fs::path> desktop_path() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, just like a missing one.
    const fs::path config_folder =
        config && config[0] == '/' ? fs::path(config) : fs::path(home_folder()) / ".config";
    std::ifstream in(config_folder / "user-dirs.dirs");
    std::ostringstream text;
    // A file that cannot be opened leaves text empty, and desktop_folder then has only the home
    // folder to go by.
    text << in.rdbuf();
    const auto folder = desktop_folder(text.str(), home_folder());
    std::error_code ec;
    if (!folder || !fs::is_directory(*folder, ec))
        return std::nullopt;
    return fs::path(*folder);
}

// Writes text to a temporary file beside target, syncs it and renames it over target.
bool write_atomically(const fs::path& target, const std::string& text, mode_t mode) {
    platform::host::fail_writes_past_file_size_limit();
    // The temporary file lies in the target's own folder because rename cannot cross file systems.
    // mkostemp replaces the six X in place, so temp then holds the real name.
    std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX"));
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool is_written = true;
    // write may take less than it was given: if 600 of 1000 bytes go out, the next round sends the
    // 400 from offset 600. An interrupted call is repeated; another error, or a count of zero,
    // ends the loop as a failure.
    for (std::size_t done = 0; done < text.size() && is_written;) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        is_written = put > 0;
        if (is_written)
            done += static_cast<std::size_t>(put);
    }
    // mkostemp makes the file accessible to its owner alone, hence the explicit mode. The sync
    // must come before the rename, or a crash could leave the target's name on incomplete
    // contents.
    is_written = is_written && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // close comes first in the condition so that it runs even after a failed write.
    is_written = ::close(fd) == 0 && is_written;
    if (is_written && ::rename(temp.c_str(), target.c_str()) == 0) {
        // Syncing the folder makes the rename itself last through a crash. A failure here is not
        // reported, as the new file is already in place.
        const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return true;
    }
    ::unlink(temp.c_str());
    return false;
}

// A program path as a host path without a trailing slash ("c:\Prodigy\" names the folder).
std::string host_path(const std::string& program_path) {
    std::string path = platform::resolve_path(program_path);
    // The size test keeps the root folder "/" from becoming empty.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The user's icon theme, and its folder for icons of the given size.
fs::path theme_folder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const fs::path data_folder =
        data && data[0] == '/' ? fs::path(data) : fs::path(home_folder()) / ".local/share";
    return data_folder / "icons/hicolor";
}
fs::path theme_icon_folder(int width, int height) {
    return theme_folder() / (std::to_string(width) + "x" + std::to_string(height)) / "apps";
}

// The theme icon an entry names (an Icon value that is a name, not a path), or empty.
std::string theme_icon_of(const fs::path& entry) {
    std::ifstream in(entry);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Icon=", 0) == 0 && line.find('/') == std::string::npos)
            return line.substr(5);
    return {};
}

// Removes the PNGs of that name that install_theme_icon put into the user's icon theme.
void remove_theme_icon(const std::string& name) {
    std::error_code ec;
    // The entry does not tell the icon's size, so every size folder is tried. Removal has its own
    // error code because an error in ec would end the loop.
    for (fs::directory_iterator it(theme_folder(), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        fs::remove(it->path() / "apps" / (name + ".png"), ignored);
    }
}

// Puts the icon file into the user's icon theme as a PNG named after the file (lower case,
// without its extension) and answers that name; empty when it cannot be read or written.
std::string install_theme_icon(const std::string& icon_path) {
    QImageReader reader(QString::fromLocal8Bit(icon_path.c_str()));
    const QImage image = reader.read();
    std::string name = fs::path(icon_path).stem().string();
    for (char& c : name)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    // Images that are not square are refused too; WinCreateObject then falls back to the icon's
    // path.
    if (image.isNull() || name.empty() || image.width() != image.height())
        return {};
    const fs::path folder = theme_icon_folder(image.width(), image.height());
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path target = folder / (name + ".png");
    const fs::path temp = folder / ("." + name + ".png.new");
    // The format is named because Qt could not tell it from a file name ending in .new. A folder
    // that could not be created also shows up as a failure here.
    if (!image.save(QString::fromLocal8Bit(temp.c_str()), "PNG")) {
        fs::remove(temp, ec);
        return {};
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return {};
    }
    return name;
}

bool is_there(const fs::path& path) {
    std::error_code ec;
    // Looks at the link itself, so a symbolic link whose target is gone still counts as there.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

} // namespace

void WinSetObjectDetails(const OBJECTDETAILS* pdetails) {
    const auto text = [](PCSZ psz) { return std::string(psz ? psz : ""); };
    Details& given = details();
    std::lock_guard lock(given.mutex);
    // A null structure clears all five fields, and a null member clears its own. The strings are
    // copied, so the caller need not keep them.
    given.generic_name = pdetails ? text(pdetails->pszGenericName) : std::string();
    given.comment = pdetails ? text(pdetails->pszComment) : std::string();
    given.categories = pdetails ? text(pdetails->pszCategories) : std::string();
    given.keywords = pdetails ? text(pdetails->pszKeywords) : std::string();
    given.window_class = pdetails ? text(pdetails->pszWindowClass) : std::string();
}

HOBJECT WinCreateObject(PCSZ className, PCSZ title, PCSZ setup, PCSZ location, ULONG flags) {
    if (!className || !title || !setup || !location || std::strcmp(className, "WPProgram") != 0 ||
        std::strcmp(location, "<WP_DESKTOP>") != 0)
        return 0;
    const ProgramSetup parts = parse_program_setup(setup);
    if (parts.program.empty())
        return 0;
    EntryFields fields;
    fields.name = title;
    fields.program = host_path(parts.program);
    // Without a STARTUPDIR the program starts in its own folder: /opt/app/run gives /opt/app.
    fields.folder = parts.startup_folder.empty() ? fs::path(fields.program).parent_path().string()
                                                 : host_path(parts.startup_folder);
    if (!parts.icon.empty()) {
        const std::string icon = host_path(parts.icon);
        // Has to happen before the entry text is built, since the result decides whether Icon
        // holds a theme name or a path.
        const std::string theme_name = install_theme_icon(icon);
        fields.icon = theme_name.empty() ? icon : theme_name;
    }
    {
        // The details are copied inside this block so that the lock is released before the entry
        // is written.
        Details& given = details();
        std::lock_guard lock(given.mutex);
        fields.generic_name = given.generic_name;
        fields.comment = given.comment;
        fields.categories = given.categories;
        fields.keywords = given.keywords;
        fields.window_class = given.window_class;
    }
    const auto text = desktop_entry_text(fields);
    const std::string file_name = entry_file_name(title);
    if (!text || file_name.empty() || fields.program.empty() || fields.folder.empty())
        return 0;

    const fs::path applications = applications_path();
    std::error_code ec;
    fs::create_directories(applications, ec);
    const fs::path entry = applications / file_name;
    // CO_FAILIFEXISTS is 0 and cannot be tested as a bit, so the missing CO_REPLACEIFEXISTS is
    // what makes an existing entry a failure.
    if ((flags & CO_REPLACEIFEXISTS) == 0 && is_there(entry))
        return 0;
    if (!write_atomically(entry, *text, 0644))
        return 0;
    // File managers start a desktop folder's entry only when it is executable.
    if (const auto desktop = desktop_path())
        if (!write_atomically(*desktop / file_name, *text, 0755))
            std::fprintf(stderr, "The desktop entry could not be placed in %s\n", desktop->c_str());
    // Each successful call adds a new object, so several handles can stand for the same entry
    // file.
    return objects().add(std::make_shared<ProgramObject>(ProgramObject{file_name}));
}

HOBJECT WinQueryObject(PCSZ title) {
    if (!title)
        return 0;
    const std::string file_name = entry_file_name(title);
    // The name is derived from the title as in WinCreateObject, so entries from earlier runs are
    // found as well.
    if (file_name.empty() || !is_there(applications_path() / file_name))
        return 0;
    return objects().add(std::make_shared<ProgramObject>(ProgramObject{file_name}));
}

BOOL WinQueryObjectProgram(HOBJECT hobject, PSZ pszProgram, ULONG cb) {
    if (pszProgram == nullptr || cb == 0)
        return FALSE;
    // From here on, a FALSE leaves an empty string in the buffer.
    pszProgram[0] = '\0';
    const auto object = objects().get(hobject);
    if (!object)
        return FALSE;
    std::ifstream in(applications_path() / object->file_name);
    bool is_in_group = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '[') {
            // Other groups, such as those for extra actions, can have an Exec line of their own,
            // which must not be taken for the program's.
            is_in_group = line == "[Desktop Entry]";
            continue;
        }
        if (!is_in_group || line.compare(0, 4, "Exec") != 0)
            continue;
        const std::size_t equals = line.find('=');
        // Only spaces may stand between Exec and "=". "Exec = x" passes with both positions at 5,
        // while a longer key such as ExecOther has a letter at 4 and is skipped.
        if (equals == std::string::npos || line.find_first_not_of(' ', 4) != equals)
            continue;
        const auto program = exec_program(std::string_view(line).substr(equals + 1));
        // The terminating zero needs a byte too: a path of 10 characters needs cb to be at least
        // 11.
        if (!program || program->size() >= cb)
            return FALSE;
        std::memcpy(pszProgram, program->c_str(), program->size() + 1);
        return TRUE;
    }
    return FALSE;
}

BOOL WinDestroyObject(HOBJECT hobject) {
    const auto object = objects().remove(hobject);
    if (!object)
        return FALSE;
    bool is_removed = true;
    std::error_code ec;
    // Must be read before the entry is removed, because the icon's name is recorded nowhere else.
    const std::string icon = theme_icon_of(applications_path() / object->file_name);
    // A file that is already gone sets no error, so it counts as removed. ec is overwritten by the
    // next removal, which is why is_removed gathers the results.
    fs::remove(applications_path() / object->file_name, ec);
    is_removed = is_removed && !ec;
    if (const auto desktop = desktop_path()) {
        fs::remove(*desktop / object->file_name, ec);
        is_removed = is_removed && !ec;
    }
    // Empty when the entry names its icon by path; that file is the program's own and stays.
    if (!icon.empty())
        remove_theme_icon(icon);
    return is_removed ? TRUE : FALSE;
}
