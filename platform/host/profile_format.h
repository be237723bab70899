// The profile file format: plain text, one "[application]" line per application followed by
// one "key = value" line per key. A value is either a quoted text, "...", or "hex:" followed by
// pairs of hex digits (binary data, possibly none). Names and texts may hold any byte but zero:
// inside a name or a text, a backslash starts an escape (\\ \" \n \r \t, or \xHH for any byte),
// and the writer escapes every byte outside printable ASCII, the backslash, the double quote,
// "[", "]", "=" and a name's leading or trailing space. Blank lines and lines starting with "#"
// are comments, and so is a "#" and what follows it after a value or an application line. Lines
// end with "\n" ("\r\n" is accepted).
//
// The reader takes what is well formed and skips the rest: a bad line (bad escape, unclosed
// quote, odd hex, no "=", a key before any application, a cut last line) is an absent entry;
// after a bad application line its keys are absent too, up to the next good one. A key given
// twice keeps the later value. Comment and blank lines are kept with the entry or application
// line below them (or at the end), and a comment after a value stays with its key, so a
// rewrite leaves them where they stood; a removed key's comment lines go to what follows it.
//
// Applications and keys are found by name in constant time. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::host {

// Positions of named items (keys of an application, applications of a profile), found by name
// in constant time: an open-addressing table of positions into the items themselves, so that no
// name is copied and nothing is allocated per item. Items are only ever appended to what is
// indexed; after any other change the index is rebuilt.
class ProfileIndex {
  public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    // The position of the item named name, or npos.
    template <class Item>
    std::size_t find(const std::vector<Item>& items, std::string_view name) const;
    // Indexes items[position], items[0..position) being indexed already.
    template <class Item> void add(const std::vector<Item>& items, std::size_t position);
    // Indexes items[0..count) afresh (count, without items: room for that many).
    template <class Item> void rebuild(const std::vector<Item>& items, std::size_t count);

  private:
    std::vector<std::uint32_t> m_slots; // a position + 1, or 0 for an empty slot
    std::size_t m_count = 0;
};

struct ProfileEntry {
    std::string key;
    std::string value; // the bytes; a text value without its terminating zero
    bool is_text = false;
    std::string comment;                   // what followed the value on its line ("  # ...")
    std::vector<std::string> lines_before; // comment and blank lines just above it
};

struct ProfileApp {
    std::string name;
    std::vector<ProfileEntry> entries; // in file order
    std::string comment;               // what followed the application line ("  # ...")
    std::vector<std::string> lines_before;
    std::vector<std::string> lines_after; // comment lines of keys removed from its end
    ProfileIndex index;                   // the entries by key

    const ProfileEntry* find(std::string_view key) const;
};

struct ProfileData {
    std::vector<ProfileApp> apps;         // in file order
    std::vector<std::string> lines_after; // comment and blank lines after the last entry
    ProfileIndex index;                   // the applications by name

    ProfileApp* find_app(std::string_view name);
    const ProfileApp* find_app(std::string_view name) const;
    const ProfileEntry* find(std::string_view app, std::string_view key) const;
    // Sets the value, adding the application and the key at the end when new.
    void set(std::string_view app, std::string_view key, std::string value, bool is_text);
    // Both return whether something was removed. An application goes with its last key.
    bool remove_key(std::string_view app, std::string_view key);
    bool remove_app(std::string_view app);
};

struct ProfileParse {
    ProfileData data;
    std::size_t bad_lines = 0;
    std::size_t first_bad_line = 0; // 1-based; 0 when the file is well formed
    std::string first_problem;      // what was wrong with that line
};

ProfileParse parse_profile(std::string_view text);
std::string format_profile(const ProfileData& data);

} // namespace platform::host
