// Reading and writing the profile file format (see host/profile_format.h).
#include "profile_format.h"

#include <algorithm>
#include <optional>

namespace platform::host {

// Turns profile text into ProfileData and back, and edits the data in between without losing the
// user's comments, blank lines or order. parse_profile sorts the lines, unescapes names and values
// and hangs waiting comment lines on the next application or key; format_profile walks the same
// structure and escapes again. Lookups go through ProfileIndex, a hash table that holds positions
// in a vector and not the names, so callers pass the vector along and must update the index when
// items are added or removed. The name_of overloads let one index template serve applications and
// entries alike.
inline std::string_view name_of(const ProfileEntry& entry) {
    return entry.key;
}

inline std::string_view name_of(const ProfileApp& app) {
    return app.name;
}

template <class Item>
std::size_t ProfileIndex::find(const std::vector<Item>& items, std::string_view name) const {
    // An index that was never filled has no slots, and the mask below would wrap around to all
    // ones.
    if (m_slots.empty())
        return npos;
    // The size is a power of two, so the mask does the work of a modulo: with 16 slots it is 15,
    // and a probe that has tried slot 15 goes on at slot 0.
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = std::hash<std::string_view>{}(name)&mask;; slot = (slot + 1) & mask) {
        const std::uint32_t held = m_slots[slot];
        // An empty slot ends the probe chain. At least half the slots are empty, so the loop
        // reaches one even when the name is absent. Clearing a single slot would cut chains that
        // run through it, which is why removals rebuild the table.
        if (held == 0)
            return npos;
        // Slots hold the position plus one so that 0 can mean empty: a held 3 stands for items[2].
        // The names are compared in full because different names can meet in one slot.
        if (name_of(items[held - 1]) == name)
            return held - 1;
    }
}

// The item must already stand at position in items, and its name must not be indexed yet, because
// nothing here looks for duplicates.
template <class Item> void ProfileIndex::add(const std::vector<Item>& items, std::size_t position) {
    if ((m_count + 1) * 2 > m_slots.size()) { // at most half full, so that probes stay short
        // With 16 slots the eighth item still fits (8 * 2 = 16), while the ninth gives 18 and
        // lands here. The rebuild indexes items 0 to position, the new one included, so nothing is
        // left to add.
        rebuild(items, position + 1);
        return;
    }
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = std::hash<std::string_view>{}(name_of(items[position])) & mask;
    while (m_slots[slot] != 0)
        slot = (slot + 1) & mask;
    m_slots[slot] = static_cast<std::uint32_t>(position + 1);
    ++m_count;
}

template <class Item>
void ProfileIndex::rebuild(const std::vector<Item>& items, std::size_t count) {
    // Room for count * 2 + 2 slots keeps the add calls below from starting another rebuild. Nine
    // items ask for 20 slots and get 32.
    std::size_t size = 16;
    while (size < count * 2 + 2)
        size *= 2;
    m_slots.assign(size, 0);
    m_count = 0;
    // count may be larger than the vector: build_index passes an empty one to get a cleared table
    // with room reserved.
    for (std::size_t i = 0; i < std::min(count, items.size()); ++i)
        add(items, i);
}

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Takes both cases although kHexDigits holds lower case. Callers recognize a bad digit by a result
// below 0.
int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Stricter than the test in escape_text: a bare bracket or "=" would be taken for the end of a
// name, but has no special meaning inside quotes.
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
        // Two digits are written even for small values, because unescape reads exactly two. "["
        // (0x5B) becomes \x5b.
        out += "\\x";
        out += kHexDigits[c >> 4];
        out += kHexDigits[c & 0xF];
    }
}

std::string escape_text(std::string_view text) {
    std::string out;
    // The unsigned type keeps bytes from 0x80 up from turning negative in the range test. Each
    // byte of a UTF-8 character is escaped by itself, so é becomes \xc3\xa9.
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
        // The parser trims blanks around a name, so a space at either end must be escaped to
        // survive; " a b" is written as \x20a b.
        const bool is_edge_space = c == ' ' && (i == 0 || i + 1 == name.size());
        // A key starting with a bare "#" would be read back as a comment line.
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
    // Most names and texts hold no escape: their plain run is taken in one piece.
    std::size_t plain = pos;
    // Stops in front of the terminator, a backslash or a byte that has to be rejected, without
    // consuming it; the second loop decides what it means.
    while (plain < s.size()) {
        const auto c = static_cast<unsigned char>(s[plain]);
        if ((terminator != 0 && c == static_cast<unsigned char>(terminator)) || c == '\\' ||
            c < 0x20 || c >= 0x7F)
            break;
        ++plain;
    }
    std::string out(s.substr(pos, plain - pos));
    pos = plain;
    while (pos < s.size()) {
        const char c = s[pos++];
        // An escaped terminator does not get here, because the escape branch below consumes both
        // of its characters: in a\"b" the second quote ends the text.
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
            // Each digit is read only if it lies inside the text. For \x5b hi is 5 and lo is 11,
            // which gives 5 * 16 + 11 = 91, the code of "[".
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
    // The text has run out. That is the normal end when no terminator was asked for, and damage
    // otherwise.
    if (terminator != 0) {
        problem = terminator == '"' ? "unclosed quote" : "unclosed name";
        return std::nullopt;
    }
    return out;
}

// The position of the first "=" that is not escaped.
std::size_t find_equals(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Steps over the character after the backslash, so in a\=b = "x" the second "=" is found.
        // Whether the escape is valid is left to unescape.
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
    // A line such as = "x" ends up here, its key being empty after trimming.
    if (name && name->empty()) {
        problem = "empty name";
        return std::nullopt;
    }
    // unescape accepts \x00 because values may hold it, but in a key list a zero byte ends a name
    // and would split this one in two.
    if (name && name->find('\0') != std::string::npos) {
        problem = "zero byte in a name";
        return std::nullopt;
    }
    return name;
}

struct Value {
    std::string bytes;
    bool is_text;
    std::string comment; // a "#" comment after the value, with the blanks before it
};

// Nothing, or a comment.
bool is_comment(std::string_view rest) {
    const std::string_view text = trim(rest);
    return text.empty() || text.front() == '#';
}

// The text must come trimmed, since its very first characters decide the kind of value.
std::optional<Value> parse_value(std::string_view text, std::string& problem) {
    if (!text.empty() && text.front() == '"') {
        std::size_t pos = 1;
        auto bytes = unescape(text, pos, '"', problem);
        if (!bytes)
            return std::nullopt;
        // Starts right behind the closing quote, so the blanks before a comment stay in it and
        // format_profile can write it back unchanged.
        const std::string_view rest = text.substr(pos);
        if (!is_comment(rest)) {
            problem = "text after the closing quote";
            return std::nullopt;
        }
        return Value{std::move(*bytes), true, std::string(rest)};
    }
    if (text.substr(0, 4) == "hex:") {
        std::string_view digits = text.substr(4);
        std::string_view rest;
        if (const std::size_t hash = digits.find('#'); hash != std::string_view::npos) {
            rest = digits.substr(hash);
            digits = digits.substr(0, hash);
        }
        const std::size_t cut = digits.find_last_not_of(" \t") + 1; // npos + 1 is 0
        // Gives the blanks before the "#" to the comment. For hex:0a1b # x, cut is 4, digits is 5
        // long and rest is 3 long, so the new view starts at 8 and holds the 4 characters " # x".
        rest = text.substr(4 + cut, digits.size() - cut + rest.size());
        digits = trim(digits.substr(0, cut));
        // An even count guarantees that digits[i + 1] exists in the loop. No digits at all also
        // pass: hex: alone is an empty binary value.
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
        return Value{std::move(bytes), false, std::string(rest)};
    }
    problem = "value is neither quoted text nor hex:";
    return std::nullopt;
}

void prepend_lines(std::vector<std::string>& to, std::vector<std::string> lines) {
    if (lines.empty())
        return;
    // The lines already in to go below the new ones, because the removed key or application they
    // come from stood higher in the file.
    lines.insert(lines.end(), std::make_move_iterator(to.begin()),
                 std::make_move_iterator(to.end()));
    to = std::move(lines);
}

void append_lines(std::vector<std::string>& to, std::vector<std::string>& lines) {
    to.insert(to.end(), std::make_move_iterator(lines.begin()),
              std::make_move_iterator(lines.end()));
    // Moved-from strings have unspecified contents, so they are dropped and the source is left
    // properly empty.
    lines.clear();
}

// The comment and blank lines of an application, in file order, without its own line.
std::vector<std::string> lines_of(ProfileApp& app) {
    // Empties app as it collects, which suits remove_app, as it erases the application right
    // afterwards. Comments behind the header or a value are not collected and go with their lines.
    std::vector<std::string> lines = std::move(app.lines_before);
    for (ProfileEntry& entry : app.entries)
        append_lines(lines, entry.lines_before);
    append_lines(lines, app.lines_after);
    return lines;
}

// Sets a key of app, keeping the lines above the key's line with it.
void set_entry(ProfileApp& app, std::string_view key, std::string value, bool is_text,
               std::string comment, std::vector<std::string> lines_before) {
    // Replacing in place keeps the key's position in the file, so the index needs no update.
    if (const std::size_t at = app.index.find(app.entries, key); at != ProfileIndex::npos) {
        ProfileEntry& entry = app.entries[at];
        entry.value = std::move(value);
        entry.is_text = is_text;
        entry.comment = std::move(comment);
        append_lines(entry.lines_before, lines_before);
        return;
    }
    app.entries.push_back(ProfileEntry{std::string(key), std::move(value), is_text,
                                       std::move(comment), std::move(lines_before)});
    // Must follow the push_back, because add reads the key from the vector.
    app.index.add(app.entries, app.entries.size() - 1);
}

// Indexes the keys of a freshly read application; a key given twice keeps the later value in
// the first one's place.
void build_index(ProfileApp& app) {
    // The empty vector clears the table while the count reserves room for all keys, so the adds
    // below do not trigger a rebuild.
    app.index.rebuild(std::vector<ProfileEntry>{}, app.entries.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < app.entries.size(); ++i) {
        ProfileEntry& entry = app.entries[i];
        // Only entries below kept are indexed, so a hit is an earlier key already in its final
        // place. With keys A, B, A, C the second A folds into position 0, C moves from 3 to 2, and
        // kept ends at 3.
        if (const std::size_t at = app.index.find(app.entries, entry.key);
            at != ProfileIndex::npos) {
            ProfileEntry& first = app.entries[at];
            first.value = std::move(entry.value);
            first.is_text = entry.is_text;
            first.comment = std::move(entry.comment);
            append_lines(first.lines_before, entry.lines_before);
            continue;
        }
        // Without this test an entry would be moved onto itself, which may lose its contents.
        if (kept != i)
            app.entries[kept] = std::move(entry);
        app.index.add(app.entries, kept++);
    }
    app.entries.resize(kept);
}

// The caller must have found the name to be new. The reference points into data.apps and holds
// only until applications are next added or removed.
ProfileApp& add_app(ProfileData& data, std::string_view name, std::vector<std::string> lines) {
    data.apps.push_back(ProfileApp{std::string(name), {}, {}, std::move(lines), {}, {}});
    data.index.add(data.apps, data.apps.size() - 1);
    return data.apps.back();
}

} // namespace

// The pointer leads into entries, so adding or removing a key can invalidate it.
const ProfileEntry* ProfileApp::find(std::string_view key) const {
    const std::size_t at = index.find(entries, key);
    return at == ProfileIndex::npos ? nullptr : &entries[at];
}

ProfileApp* ProfileData::find_app(std::string_view name) {
    const std::size_t at = index.find(apps, name);
    return at == ProfileIndex::npos ? nullptr : &apps[at];
}

const ProfileApp* ProfileData::find_app(std::string_view name) const {
    // The other overload changes nothing, so the cast merely lets both share one body.
    return const_cast<ProfileData*>(this)->find_app(name);
}

const ProfileEntry* ProfileData::find(std::string_view app, std::string_view key) const {
    const ProfileApp* found = find_app(app);
    return found == nullptr ? nullptr : found->find(key);
}

void ProfileData::set(std::string_view app, std::string_view key, std::string value, bool is_text) {
    ProfileApp* target = find_app(app);
    if (target == nullptr) // a new application stands apart from the one above it
        target = &add_app(*this, app,
                          apps.empty() ? std::vector<std::string>{} : std::vector<std::string>{""});
    const ProfileEntry* old = target->find(key);
    // A new value keeps the comment at the end of the key's line. It is passed as a copy, since
    // set_entry overwrites the entry it comes from.
    set_entry(*target, key, std::move(value), is_text, old ? old->comment : std::string(), {});
}

bool ProfileData::remove_key(std::string_view app, std::string_view key) {
    ProfileApp* target = find_app(app);
    if (target == nullptr)
        return false;
    auto& entries = target->entries;
    const std::size_t at = target->index.find(entries, key);
    if (at == ProfileIndex::npos)
        return false;
    // Its comment lines stay where they stood: above whatever follows.
    if (at + 1 < entries.size())
        prepend_lines(entries[at + 1].lines_before, std::move(entries[at].lines_before));
    else
        prepend_lines(target->lines_after, std::move(entries[at].lines_before));
    // The comment lines had to be moved out first: the erase destroys this entry and shifts the
    // later ones down.
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
    // The positions stored for all later keys are now one too high, so the index is built anew.
    target->index.rebuild(entries, entries.size());
    // The lines just put into lines_after are not lost here: remove_app collects them through
    // lines_of.
    if (entries.empty()) // an application lives only as long as it has keys
        remove_app(app);
    return true;
}

bool ProfileData::remove_app(std::string_view app) {
    const std::size_t at = index.find(apps, app);
    if (at == ProfileIndex::npos)
        return false;
    std::vector<std::string> lines = lines_of(apps[at]);
    if (at + 1 < apps.size())
        prepend_lines(apps[at + 1].lines_before, std::move(lines));
    else
        prepend_lines(lines_after, std::move(lines));
    apps.erase(apps.begin() + static_cast<std::ptrdiff_t>(at));
    index.rebuild(apps, apps.size());
    return true;
}

// A bad line does not stop the reading. It is counted and left out, the first one's number and
// reason are kept, and the lines around it still load.
ProfileParse parse_profile(std::string_view text) {
    ProfileParse result;
    ProfileData& data = result.data;
    ProfileApp* app = nullptr;        // the current application; none after a bad header
    std::vector<std::string> pending; // comment and blank lines not yet placed
    std::size_t line_number = 0;
    auto bad = [&](const std::string& problem) {
        ++result.bad_lines;
        // Lines are counted from 1, so 0 means that no bad line has been met yet.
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
        std::string_view raw = text.substr(start, is_cut ? std::string_view::npos : end - start);
        start = is_cut ? text.size() : end + 1;
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        const std::string_view line = trim(raw);
        // Tested before is_cut, so a final comment without a line end is kept and not reported.
        // The untrimmed raw is stored to preserve its indentation.
        if (line.empty() || line.front() == '#') {
            pending.emplace_back(raw);
            continue;
        }
        if (is_cut) {
            // The writer ends every line; a last line without its end was cut short.
            bad("last line cut short");
            continue;
        }
        std::string problem;
        if (line.front() == '[') {
            std::size_t pos = 1;
            auto name = unescape(line, pos, ']', problem);
            const std::string_view rest = name ? line.substr(pos) : std::string_view();
            if (name && !is_comment(rest))
                problem = "text after the application name";
            else if (name && name->empty())
                problem = "empty application name";
            else if (name && name->find('\0') != std::string::npos)
                problem = "zero byte in a name";
            if (!name || !problem.empty()) {
                // Keys under a bad header must not slip into the application above it; they are
                // reported as outside an application until a good header follows.
                app = nullptr;
                bad(problem);
                continue;
            }
            // A repeated application line joins the first; its comment lines go to the next key.
            app = data.find_app(*name);
            if (app == nullptr) {
                // pending is given away only when the application is new, together with the
                // comment behind its header.
                app = &add_app(data, *name, std::move(pending));
                app->comment = std::string(rest);
                pending.clear();
            }
            continue;
        }
        const std::size_t equals = find_equals(line);
        if (equals == std::string_view::npos) {
            bad("no \"=\" in the line");
            continue;
        }
        if (app == nullptr) {
            bad("key outside an application");
            continue;
        }
        // When the key or the value is bad, pending stays as it is, so the comment lines above
        // pass on to the next line that can take them.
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
        // Neither duplicates nor the index are dealt with here; build_index does both once all
        // lines are read.
        app->entries.push_back(ProfileEntry{std::move(*key), std::move(value->bytes),
                                            value->is_text, std::move(value->comment),
                                            std::move(pending)});
        pending.clear();
    }
    // Lines still waiting have no application or key below them and belong to the end of the file.
    data.lines_after = std::move(pending);
    for (ProfileApp& read : data.apps)
        build_index(read);
    return result;
}

// Ends every line with "\n", the last one too, because parse_profile rejects a last key or header
// line without it.
std::string format_profile(const ProfileData& data) {
    std::string out;
    auto put_lines = [&](const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            out += line;
            out += '\n';
        }
    };
    for (const ProfileApp& app : data.apps) {
        put_lines(app.lines_before);
        out += '[';
        out += escape_name(app.name);
        out += ']';
        // No blank is added, as the comment brings its own from the parser.
        out += app.comment;
        out += '\n';
        for (const ProfileEntry& entry : app.entries) {
            put_lines(entry.lines_before);
            out += escape_name(entry.key);
            out += " = ";
            if (entry.is_text) {
                out += '"';
                out += escape_text(entry.value);
                out += '"';
            } else {
                out += "hex:";
                // As unsigned values, both halves stay within 0 to 15 and index kHexDigits
                // correctly; 0xff gives 15 twice, "ff".
                for (unsigned char c : entry.value) {
                    out += kHexDigits[c >> 4];
                    out += kHexDigits[c & 0xF];
                }
            }
            out += entry.comment;
            out += '\n';
        }
        put_lines(app.lines_after);
    }
    put_lines(data.lines_after);
    return out;
}

} // namespace platform::host
