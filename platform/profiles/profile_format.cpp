// Reading and writing the profile file format (see host/profile_format.h).
#include "profile_format.h"

#include <algorithm>
#include <optional>

namespace platform::host {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool is_plain(unsigned char c) {
    return c >= 0x20 && c < 0x7F && c != '\\' && c != '"' && c != '[' && c != ']' && c != '=';
}

void append_escaped_byte(std::string& out, unsigned char c) {
    switch (c) {
    case '\\':
        out += "\\\\";
        return;
    case '"':
        out += "\\\"";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        out += "\\x";
        out += kHexDigits[c >> 4];
        out += kHexDigits[c & 0xF];
    }
}

std::string escape_text(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"')
            out += static_cast<char>(c);
        else
            append_escaped_byte(out, c);
    }
    return out;
}

std::string escape_name(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        const bool is_edge_space = c == ' ' && (i == 0 || i + 1 == name.size());
        if (is_plain(c) && !is_edge_space && !(i == 0 && c == '#'))
            out += static_cast<char>(c);
        else
            append_escaped_byte(out, c);
    }
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Reads escaped text from s at pos up to an unescaped terminator (or the end when terminator
// is 0). On success pos is just past the terminator.
std::optional<std::string> unescape(std::string_view s, std::size_t& pos, char terminator,
                                    std::string& problem) {
    std::string out;
    while (pos < s.size()) {
        const char c = s[pos++];
        if (terminator != 0 && c == terminator)
            return out;
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
            // The writer escapes every such byte; a raw one is damage.
            problem = "unescaped control or non-ASCII byte";
            return std::nullopt;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (pos >= s.size()) {
            problem = "escape cut short";
            return std::nullopt;
        }
        const char e = s[pos++];
        switch (e) {
        case '\\':
        case '"':
        case '[':
        case ']':
        case '=':
            out += e;
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'x': {
            const int hi = pos < s.size() ? hex_value(s[pos]) : -1;
            const int lo = pos + 1 < s.size() ? hex_value(s[pos + 1]) : -1;
            if (hi < 0 || lo < 0) {
                problem = "bad \\x escape";
                return std::nullopt;
            }
            out += static_cast<char>(hi * 16 + lo);
            pos += 2;
            break;
        }
        default:
            problem = "unknown escape";
            return std::nullopt;
        }
    }
    if (terminator != 0) {
        problem = terminator == '"' ? "unclosed quote" : "unclosed name";
        return std::nullopt;
    }
    return out;
}

// The position of the first "=" that is not escaped.
std::size_t find_equals(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\')
            ++i;
        else if (line[i] == '=')
            return i;
    }
    return std::string_view::npos;
}

std::optional<std::string> parse_name(std::string_view text, std::string& problem) {
    std::size_t pos = 0;
    auto name = unescape(text, pos, 0, problem);
    if (name && name->empty()) {
        problem = "empty name";
        return std::nullopt;
    }
    if (name && name->find('\0') != std::string::npos) {
        problem = "zero byte in a name";
        return std::nullopt;
    }
    return name;
}

struct Value {
    std::string bytes;
    bool is_text;
};

std::optional<Value> parse_value(std::string_view text, std::string& problem) {
    if (!text.empty() && text.front() == '"') {
        std::size_t pos = 1;
        auto bytes = unescape(text, pos, '"', problem);
        if (!bytes)
            return std::nullopt;
        if (!trim(text.substr(pos)).empty()) {
            problem = "text after the closing quote";
            return std::nullopt;
        }
        return Value{std::move(*bytes), true};
    }
    if (text.substr(0, 4) == "hex:") {
        const std::string_view digits = trim(text.substr(4));
        if (digits.size() % 2 != 0) {
            problem = "odd number of hex digits";
            return std::nullopt;
        }
        std::string bytes;
        for (std::size_t i = 0; i < digits.size(); i += 2) {
            const int hi = hex_value(digits[i]);
            const int lo = hex_value(digits[i + 1]);
            if (hi < 0 || lo < 0) {
                problem = "bad hex digit";
                return std::nullopt;
            }
            bytes += static_cast<char>(hi * 16 + lo);
        }
        return Value{std::move(bytes), false};
    }
    problem = "value is neither quoted text nor hex:";
    return std::nullopt;
}

} // namespace

ProfileApp* ProfileData::find_app(std::string_view name) {
    for (ProfileApp& app : apps)
        if (app.name == name)
            return &app;
    return nullptr;
}

const ProfileApp* ProfileData::find_app(std::string_view name) const {
    return const_cast<ProfileData*>(this)->find_app(name);
}

const ProfileEntry* ProfileData::find(std::string_view app, std::string_view key) const {
    const ProfileApp* found = find_app(app);
    if (found == nullptr)
        return nullptr;
    for (const ProfileEntry& entry : found->entries)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

void ProfileData::set(std::string_view app, std::string_view key, std::string value, bool is_text) {
    ProfileApp* target = find_app(app);
    if (target == nullptr) {
        apps.push_back(ProfileApp{std::string(app), {}});
        target = &apps.back();
    }
    for (ProfileEntry& entry : target->entries)
        if (entry.key == key) {
            entry.value = std::move(value);
            entry.is_text = is_text;
            return;
        }
    target->entries.push_back(ProfileEntry{std::string(key), std::move(value), is_text});
}

bool ProfileData::remove_key(std::string_view app, std::string_view key) {
    ProfileApp* target = find_app(app);
    if (target == nullptr)
        return false;
    auto& entries = target->entries;
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const ProfileEntry& e) { return e.key == key; });
    if (it == entries.end())
        return false;
    entries.erase(it);
    if (entries.empty()) // an application lives only as long as it has keys
        remove_app(app);
    return true;
}

bool ProfileData::remove_app(std::string_view app) {
    const auto it =
        std::find_if(apps.begin(), apps.end(), [&](const ProfileApp& a) { return a.name == app; });
    if (it == apps.end())
        return false;
    apps.erase(it);
    return true;
}

ProfileParse parse_profile(std::string_view text) {
    ProfileParse result;
    std::optional<std::string> app; // the current application; none after a bad header
    std::size_t line_number = 0;
    auto bad = [&](const std::string& problem) {
        ++result.bad_lines;
        if (result.first_bad_line == 0) {
            result.first_bad_line = line_number;
            result.first_problem = problem;
        }
    };
    std::size_t start = 0;
    while (start < text.size()) {
        ++line_number;
        const std::size_t end = text.find('\n', start);
        const bool is_cut = end == std::string_view::npos;
        std::string_view line = text.substr(start, is_cut ? std::string_view::npos : end - start);
        start = is_cut ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = trim(line);
        if (line.empty() || line.front() == '#')
            continue;
        if (is_cut) {
            // The writer ends every line; a last line without its end was cut short.
            bad("last line cut short");
            continue;
        }
        std::string problem;
        if (line.front() == '[') {
            std::size_t pos = 1;
            auto name = unescape(line, pos, ']', problem);
            if (name && !trim(line.substr(pos)).empty())
                problem = "text after the application name";
            else if (name && name->empty())
                problem = "empty application name";
            else if (name && name->find('\0') != std::string::npos)
                problem = "zero byte in a name";
            if (!name || !problem.empty()) {
                app.reset();
                bad(problem);
                continue;
            }
            app = std::move(*name);
            continue;
        }
        const std::size_t equals = find_equals(line);
        if (equals == std::string_view::npos) {
            bad("no \"=\" in the line");
            continue;
        }
        if (!app) {
            bad("key outside an application");
            continue;
        }
        auto key = parse_name(trim(line.substr(0, equals)), problem);
        if (!key) {
            bad(problem);
            continue;
        }
        auto value = parse_value(trim(line.substr(equals + 1)), problem);
        if (!value) {
            bad(problem);
            continue;
        }
        result.data.set(*app, *key, std::move(value->bytes), value->is_text);
    }
    return result;
}

std::string format_profile(const ProfileData& data) {
    std::string out;
    for (const ProfileApp& app : data.apps) {
        if (app.entries.empty())
            continue;
        if (!out.empty())
            out += '\n';
        out += '[';
        out += escape_name(app.name);
        out += "]\n";
        for (const ProfileEntry& entry : app.entries) {
            out += escape_name(entry.key);
            out += " = ";
            if (entry.is_text) {
                out += '"';
                out += escape_text(entry.value);
                out += '"';
            } else {
                out += "hex:";
                for (unsigned char c : entry.value) {
                    out += kHexDigits[c >> 4];
                    out += kHexDigits[c & 0xF];
                }
            }
            out += '\n';
        }
    }
    return out;
}

} // namespace platform::host
