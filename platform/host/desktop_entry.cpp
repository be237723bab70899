// Desktop entries: the setup string's parts, the quoting and escaping rules of the Desktop
// Entry Specification, and the XDG folders.
#include "desktop_entry.h"

#include <array>
#include <sstream>

namespace platform::host {
namespace {

// The parser stores nothing for PARAMETERS and OBJECTID, but they must be listed: a value ends
// only before a listed key, so their text would otherwise run on into the value before them.
constexpr std::array<std::string_view, 6> k_setup_keys = {"PROGTYPE",   "EXENAME",    "ICONFILE",
                                                          "STARTUPDIR", "PARAMETERS", "OBJECTID"};

// The known key that starts setup at pos, or an empty view.
std::string_view key_at(std::string_view setup, std::size_t pos) {
    for (std::string_view key : k_setup_keys) {
        // The length test comes before the index, so a key name cut off by the end of the text is
        // no match. Requiring the "=" keeps a value such as "a;ICONFILES=b" in one piece.
        if (setup.substr(pos, key.size()) == key && pos + key.size() < setup.size() &&
            setup[pos + key.size()] == '=')
            return key;
    }
    return {};
}

// A well formed UTF-8 text without control characters.
bool is_carriable(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F)
            return false;
        // The top bits of the lead byte give the sequence length: 0xC3 >> 5 is 6, so two bytes. A
        // stray continuation byte such as 0x80 fits no case and gets 0, which is refused below, as
        // is a sequence cut off by the end.
        std::size_t length = c < 0x80         ? 1
                             : (c >> 5) == 6  ? 2
                             : (c >> 4) == 14 ? 3
                             : (c >> 3) == 30 ? 4
                                              : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2)
                return false;
        i += length;
    }
    return true;
}

std::string escape_string(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

} // namespace

ProgramSetup parse_program_setup(std::string_view setup) {
    ProgramSetup result;
    std::size_t pos = 0;
    while (pos < setup.size()) {
        const std::string_view key = key_at(setup, pos);
        if (key.empty()) {
            // Something we do not know: skip to the next known key.
            const auto next = setup.find(';', pos);
            if (next == std::string_view::npos)
                break;
            pos = next + 1;
            continue;
        }
        const std::size_t start = pos + key.size() + 1;
        std::size_t end = start;
        // In "EXENAME=/a;b;ICONFILE=c" the first ";" is followed by "b", no key, so the scan goes
        // on and the value is "/a;b". A ";" that ends the whole text is dropped.
        while (end < setup.size() &&
               !(setup[end] == ';' && (end + 1 == setup.size() || !key_at(setup, end + 1).empty())))
            ++end;
        const std::string value(setup.substr(start, end - start));
        if (key == "PROGTYPE")
            result.program_type = value;
        else if (key == "EXENAME")
            result.program = value;
        else if (key == "ICONFILE")
            result.icon = value;
        else if (key == "STARTUPDIR")
            result.startup_folder = value;
        // Steps over the ";" to the next key. When the value ran to the end of the text this is
        // one past its size, which ends the loop. A key given twice keeps its last value.
        pos = end + 1;
    }
    return result;
}

std::optional<std::string> exec_value(std::string_view program) {
    if (program.empty() || !is_carriable(program))
        return std::nullopt;
    constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    const bool needs_quotes = program.find_first_of(reserved) != std::string_view::npos;
    std::string argument;
    for (char c : program) {
        // Doubled with or without quotes, because a single "%" starts a field code in an Exec
        // value.
        if (c == '%')
            argument += "%%";
        else if (needs_quotes && (c == '"' || c == '`' || c == '$' || c == '\\'))
            argument += std::string("\\") + c;
        else
            argument += c;
    }
    if (needs_quotes)
        argument = "\"" + argument + "\"";
    // The string escapes must come last, since they also double the backslashes that quoting
    // added: a$b is quoted as "a\$b" and written as "a\\$b". exec_program undoes the two layers in
    // the opposite order.
    return escape_string(argument);
}

std::optional<std::string> exec_program(std::string_view exec) {
    // The string escapes first, then the Exec quoting on the result.
    std::string unescaped;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept.
        if (exec[i] != '\\' || i + 1 == exec.size()) {
            unescaped += exec[i];
            continue;
        }
        const char next = exec[++i];
        // An escape not listed here loses its backslash and keeps its character, which is also how
        // a doubled backslash becomes a single one.
        unescaped += next == 's'   ? ' '
                     : next == 'n' ? '\n'
                     : next == 't' ? '\t'
                     : next == 'r' ? '\r'
                                   : next;
    }
    std::string program;
    std::size_t i = unescaped.find_first_not_of(' ');
    if (i == std::string::npos)
        return std::nullopt;
    const bool is_quoted = unescaped[i] == '"';
    if (is_quoted)
        ++i;
    for (; i < unescaped.size(); ++i) {
        const char c = unescaped[i];
        // The closing quote ends the program at once; arguments after it are not looked at.
        if (is_quoted && c == '"')
            return program;
        if (!is_quoted && c == ' ')
            break;
        // Takes the character after the backslash unseen, so an escaped quote does not end the
        // argument. Outside quotes a backslash is an ordinary character.
        if (is_quoted && c == '\\' && i + 1 < unescaped.size())
            program += unescaped[++i];
        else if (c == '%' && i + 1 < unescaped.size() && unescaped[i + 1] == '%')
            program += unescaped[i++];
        else
            program += c;
    }
    // A quoted argument returns from inside the loop, so still being quoted here means that the
    // closing quote never came.
    if (is_quoted || program.empty())
        return std::nullopt;
    return program;
}

std::optional<std::string> string_value(std::string_view text) {
    if (!is_carriable(text))
        return std::nullopt;
    return escape_string(text);
}

std::optional<std::string> desktop_entry_text(const EntryFields& fields) {
    const auto name = string_value(fields.name);
    const auto exec = exec_value(fields.program);
    const auto folder = string_value(fields.folder);
    const auto icon = string_value(fields.icon);
    // An empty folder or icon passes and its key is left out below, but an empty name refuses the
    // entry, and so does an empty program, for which exec_value gives nullopt.
    if (!name || name->empty() || !exec || !folder || !icon)
        return std::nullopt;
    std::string text = "[Desktop Entry]\nType=Application\nName=" + *name + "\n";
    // The optional keys, in the order they are written; empty ones are left out.
    const auto add = [&text](const char* key, const std::string& value) {
        // False means only that the value cannot be carried; an empty value writes nothing and
        // counts as success.
        const auto escaped = string_value(value);
        if (!escaped)
            return false;
        if (!escaped->empty())
            text += std::string(key) + "=" + *escaped + "\n";
        return true;
    };
    if (!add("GenericName", fields.generic_name) || !add("Comment", fields.comment))
        return std::nullopt;
    // Appended directly because exec_value has already applied the string escapes; going through
    // add would double its backslashes again.
    text += "Exec=" + *exec + "\n";
    if (!folder->empty())
        text += "Path=" + *folder + "\n";
    if (!icon->empty())
        text += "Icon=" + *icon + "\n";
    text += "Terminal=false\n";
    if (!add("Categories", fields.categories) || !add("Keywords", fields.keywords) ||
        !add("StartupWMClass", fields.window_class))
        return std::nullopt;
    return text;
}

std::string entry_file_name(std::string_view title) {
    if (title.empty())
        return {};
    std::string name;
    // Works on bytes, so a letter outside ASCII becomes one "-" per UTF-8 byte. Different titles
    // can share a file name: "My App" and "my-app" both give "my-app.desktop".
    for (char c : title) {
        if (c >= 'A' && c <= 'Z')
            name += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                 c == '.')
            name += c;
        else
            name += '-';
    }
    return name + ".desktop";
}

std::string applications_folder(const char* xdg_data_home, const std::string& home) {
    // The null test must come first. An empty string fails the second test, as its first character
    // is the terminator.
    if (xdg_data_home && xdg_data_home[0] == '/')
        return std::string(xdg_data_home) + "/applications";
    return home + "/.local/share/applications";
}

std::optional<std::string> desktop_folder(std::string_view user_dirs_text,
                                          const std::string& home) {
    std::string folder = home + "/Desktop";
    std::istringstream lines{std::string(user_dirs_text)};
    for (std::string line; std::getline(lines, line);) {
        std::string text = trimmed(line);
        constexpr std::string_view key = "XDG_DESKTOP_DIR=";
        // The key must open the trimmed line, so a line commented out with "#" is passed over.
        if (text.compare(0, key.size(), key) != 0)
            continue;
        std::string value = trimmed(std::string_view(text).substr(key.size()));
        // The file quotes its values and allows only "$HOME/..." or an absolute path.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            continue;
        value = value.substr(1, value.size() - 2);
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        else if (value.empty() || value.front() != '/')
            continue;
        // The loop goes on after a match, so the last usable line wins, and a malformed one leaves
        // the earlier choice in place.
        folder = value;
    }
    // Trailing slashes go from both paths before they are compared, so "$HOME/" is recognised as
    // the home folder. Stopping at one character keeps the root folder "/" from becoming empty.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::string bare_home = home;
    while (bare_home.size() > 1 && bare_home.back() == '/')
        bare_home.pop_back();
    if (folder == bare_home)
        return std::nullopt;
    return folder;
}

} // namespace platform::host
