// The profile services the program calls: handles on open profile files and the system
// profile, key and application lists, text and binary values.
#include "profiles.h"

#include "handle_table.h"
#include "profile_file.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

using namespace platform::host;

namespace {

struct OpenProfile {
    std::shared_ptr<ProfileFile> file;
};

HandleTable<OpenProfile>& profiles() {
    static HandleTable<OpenProfile> table;
    return table;
}

bool is_system(HINI hini) {
    return hini == HINI_PROFILE || hini == HINI_USERPROFILE || hini == HINI_SYSTEMPROFILE;
}

// Calls read with the contents the handle names (under the file's lock), or returns none for
// a bad handle.
template <class Read>
auto read_contents(HINI hini, Read read) -> std::optional<decltype(read(ProfileData{}))> {
    // The user's system settings hold nothing the program reads; the spooler's belong to the
    // system profile.
    if (hini == HINI_USERPROFILE)
        return read(ProfileData{});
    if (is_system(hini))
        return read(system_profile());
    auto open = profiles().get(hini);
    if (!open)
        return std::nullopt;
    std::lock_guard lock(open->file->mutex);
    return read(*open->file->data);
}

// Names ended by zero bytes and one more zero byte.
std::string name_list(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) {
        list += name;
        list += '\0';
    }
    list += '\0';
    return list;
}

// The whole names that fit in cb bytes, ended by the extra zero byte.
std::string cut_list(const std::string& list, ULONG cb) {
    if (cb == 0)
        return {};
    std::size_t keep = 0;
    for (std::size_t pos = 0; pos < list.size() && list[pos] != '\0';) {
        const std::size_t end = list.find('\0', pos) + 1;
        if (end + 1 > cb)
            break;
        keep = end;
        pos = end;
    }
    return list.substr(0, keep) + '\0';
}

// What a query of (app, key) finds: a value, or a list for a null name. is_list tells which.
std::optional<std::string> lookup(const ProfileData& data, PCSZ app, PCSZ key, bool* is_list) {
    *is_list = false;
    if (app == nullptr) {
        std::vector<std::string> names;
        for (const ProfileApp& a : data.apps)
            if (!a.entries.empty())
                names.push_back(a.name);
        *is_list = true;
        return name_list(names);
    }
    const ProfileApp* found = data.find_app(app);
    if (key == nullptr) {
        if (found == nullptr || found->entries.empty())
            return std::nullopt;
        std::vector<std::string> names;
        for (const ProfileEntry& e : found->entries)
            names.push_back(e.key);
        *is_list = true;
        return name_list(names);
    }
    const ProfileEntry* entry = data.find(app, key);
    if (entry == nullptr)
        return std::nullopt;
    return entry->is_text ? entry->value + '\0' : entry->value;
}

struct Query {
    bool is_handle = false;           // the handle names a profile
    std::optional<std::string> found; // the value or list, when there is one
    bool is_list = false;
};

Query query(HINI hini, PCSZ app, PCSZ key) {
    Query q;
    const auto found = read_contents(hini, [&](const ProfileData& data) {
        bool is_list = false;
        auto value = lookup(data, app, key, &is_list);
        return std::make_pair(std::move(value), is_list);
    });
    if (!found)
        return q;
    q.is_handle = true;
    q.found = std::move(found->first);
    q.is_list = found->second;
    return q;
}

// Copies text zero-terminated into buf, cut to cb bytes; the length copied.
ULONG copy_text(const std::string& text, PSZ buf, ULONG cb) {
    if (buf == nullptr || cb == 0)
        return 0;
    const std::size_t n = std::min<std::size_t>(text.size(), cb - 1);
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
    return static_cast<ULONG>(n);
}

bool is_valid_name(PCSZ name) {
    return name != nullptr && *name != '\0';
}

// Applies one change to the handle's file and writes it out.
BOOL change_profile(HINI hini, const std::function<void(ProfileData&)>& change) {
    if (is_system(hini))
        return FALSE;
    auto open = profiles().get(hini);
    if (!open)
        return FALSE;
    std::lock_guard lock(open->file->mutex);
    return write_profile_file(*open->file, change) ? TRUE : FALSE;
}

// A write: a null key removes the application, no value removes the key.
BOOL write_value(HINI hini, PCSZ app, PCSZ key, const std::optional<std::string>& value,
                 bool is_text) {
    if (!is_valid_name(app) || (key != nullptr && *key == '\0'))
        return FALSE;
    return change_profile(hini, [&](ProfileData& data) {
        if (key == nullptr)
            data.remove_app(app);
        else if (!value)
            data.remove_key(app, key);
        else
            data.set(app, key, *value, is_text);
    });
}

} // namespace

HINI PrfOpenProfile(HAB /*hab*/, PCSZ fileName) {
    if (fileName == nullptr || *fileName == '\0')
        return 0;
    auto file = open_profile_file(fileName);
    if (!file)
        return 0;
    return profiles().add(std::make_shared<OpenProfile>(OpenProfile{std::move(file)}));
}

BOOL PrfCloseProfile(HINI hini) {
    auto open = profiles().remove(hini);
    if (!open)
        return FALSE;
    close_profile_file(open->file);
    return TRUE;
}

ULONG PrfQueryProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ defaultText, PVOID buf,
                            ULONG cbBuf) {
    auto* out = static_cast<char*>(buf);
    if (out == nullptr || cbBuf == 0)
        return 0;
    out[0] = '\0';
    const Query q = query(hini, app, key);
    if (!q.is_handle)
        return 0;
    if (q.found && q.is_list) {
        const std::string list = cut_list(*q.found, cbBuf);
        std::memcpy(out, list.data(), list.size());
        return static_cast<ULONG>(list.size());
    }
    std::string text;
    if (q.found) {
        text = *q.found;
        if (!text.empty() && text.back() == '\0')
            text.pop_back();
    } else if (defaultText != nullptr) {
        text = defaultText;
    } else {
        if (key == nullptr && cbBuf > 1)
            out[1] = '\0'; // an empty list: no names
        return 0;
    }
    const std::size_t n = std::min<std::size_t>(text.size(), cbBuf - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<ULONG>(n + 1);
}

BOOL PrfQueryProfileData(HINI hini, PCSZ app, PCSZ key, PVOID buf, ULONG* pcbBuf) {
    if (pcbBuf == nullptr)
        return FALSE;
    const Query q = query(hini, app, key);
    if (!q.found)
        return FALSE;
    const std::string bytes = q.is_list ? cut_list(*q.found, *pcbBuf) : *q.found;
    const std::size_t n = std::min<std::size_t>(bytes.size(), *pcbBuf);
    if (n > 0 && buf == nullptr)
        return FALSE;
    if (n > 0)
        std::memcpy(buf, bytes.data(), n);
    *pcbBuf = static_cast<ULONG>(n);
    return TRUE;
}

BOOL PrfQueryProfileSize(HINI hini, PCSZ app, PCSZ key, ULONG* pcbData) {
    if (pcbData == nullptr)
        return FALSE;
    *pcbData = 0;
    const Query q = query(hini, app, key);
    if (!q.found)
        return FALSE;
    *pcbData = static_cast<ULONG>(q.found->size());
    return TRUE;
}

// The value is read only when there is a key to write it to.
BOOL PrfWriteProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ text) {
    if (key == nullptr || text == nullptr)
        return write_value(hini, app, key, std::nullopt, true);
    return write_value(hini, app, key, std::string(text), true);
}

BOOL PrfWriteProfileData(HINI hini, PCSZ app, PCSZ key, const void* data, ULONG cbData) {
    if (key == nullptr || data == nullptr)
        return write_value(hini, app, key, std::nullopt, false);
    return write_value(hini, app, key, std::string(static_cast<const char*>(data), cbData), false);
}

ULONG PrfQueryProfileDamage(HINI hini, PSZ pszText, ULONG cbText) {
    std::string text;
    if (auto open = profiles().get(hini)) {
        std::lock_guard lock(open->file->mutex);
        const ProfileDamage& damage = open->file->damage;
        if (damage.is_damaged)
            text = open->file->path + ", line " + std::to_string(damage.first_bad_line) + ": " +
                   damage.first_problem;
    }
    return copy_text(text, pszText, cbText);
}

ULONG PrfQueryLastErrorText(PSZ pszText, ULONG cbText) {
    return copy_text(last_profile_error(), pszText, cbText);
}
