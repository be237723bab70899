// Freedesktop desktop entries for the desktop shell's program objects: the setup string of a
// program object read into its parts, the text of the entry that starts the program, and the
// folders entries go to (the applications folder of the XDG data folder, and the user's
// desktop folder as xdg-user-dirs names it). Pure functions of their inputs (the folders take
// the environment's values as arguments); any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::host {

// A program object's setup string: "KEY=value;KEY=value...". A value runs to the next ";"
// that starts another known key (PROGTYPE, EXENAME, ICONFILE, STARTUPDIR, PARAMETERS,
// OBJECTID) or to the end, so a ";" inside a folder's name stays in the value. Missing keys
// are empty.
struct ProgramSetup {
    std::string program_type;
    std::string program;
    std::string icon;
    std::string startup_folder;
};
ProgramSetup parse_program_setup(std::string_view setup);

// The Exec value for one program path with no arguments: quoted by the Desktop Entry rules
// when it holds a reserved character, "%" doubled, and the string escapes applied on top.
// nullopt for a path that an entry cannot carry (a control character, not UTF-8).
std::optional<std::string> exec_value(std::string_view program);
// The program an Exec value starts: its first argument, string escapes, quoting and "%%"
// undone. nullopt for a value that is empty or malformed (an open quote).
std::optional<std::string> exec_program(std::string_view exec);
// A string value (Name, Path, Icon) with the string escapes; nullopt as above.
std::optional<std::string> string_value(std::string_view text);

struct EntryFields {
    std::string name;    // shown to the user
    std::string program; // host path of the program to start
    std::string folder;  // host path of the folder it starts in; empty: no Path key
    std::string icon;    // host path of its icon, or its name in the icon theme; empty for none
    // What the menu shows and searches besides the name; each left out when empty. Categories
    // and keywords are ";"-separated lists ending with ";".
    std::string generic_name;
    std::string comment;
    std::string categories;
    std::string keywords;
    std::string window_class; // StartupWMClass: the class the program's windows carry
};
// The whole entry text, or nullopt when a field cannot be carried.
std::optional<std::string> desktop_entry_text(const EntryFields& fields);

// The entry's file name for an object title: the title in lower case, each character other
// than a letter, a digit, "-", "_" or "." made "-", and ".desktop"; empty for an empty title.
std::string entry_file_name(std::string_view title);

// "$XDG_DATA_HOME/applications", or "HOME/.local/share/applications" when XDG_DATA_HOME is
// unset, empty or not absolute. xdg_data_home may be null.
std::string applications_folder(const char* xdg_data_home, const std::string& home);

// The user's desktop folder from the text of user-dirs.dirs (its XDG_DESKTOP_DIR line, "$HOME"
// expanded), or HOME/Desktop when the text names none. nullopt when it names the home folder
// itself (the user has turned the desktop folder off).
std::optional<std::string> desktop_folder(std::string_view user_dirs_text, const std::string& home);

} // namespace platform::host
