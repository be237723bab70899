// The profile reader's entry point for its fuzz target and for the test that replays the seed
// corpus: the input becomes "quotara.ini" in the current folder; every application, key and
// value is read through the profile services with small and large buffers; one key is written
// (which also keeps the copy of a damaged file); and the file opened again must hold every
// value read before, unchanged (or, when the write was refused as too long, the file is as it
// was). A broken promise aborts. Removes what it left. One thread.
//
// Large inputs: an input that starts with the byte 0xFF and a byte N stands for the rest of it
// repeated to N x 256 KiB (up to almost 64 MiB), so that small inputs reach the read limit.
#pragma once

#include "host/profile_file.h"
#include "profiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace fuzz_profile {

using Values = std::map<std::pair<std::string, std::string>, std::string>;

inline std::string query_list(HINI hini, const char* app) {
    ULONG size = 0;
    if (!PrfQueryProfileSize(hini, app, nullptr, &size))
        return {};
    std::string list(size, '\0');
    ULONG cb = size;
    if (!PrfQueryProfileData(hini, app, nullptr, list.data(), &cb) || cb != size)
        std::abort();
    return list;
}

inline Values read_everything(HINI hini) {
    Values values;
    const std::string apps = query_list(hini, nullptr);
    for (std::size_t a = 0; a < apps.size() && apps[a] != '\0'; a = apps.find('\0', a) + 1) {
        const std::string app = apps.c_str() + a;
        const std::string keys = query_list(hini, app.c_str());
        for (std::size_t k = 0; k < keys.size() && keys[k] != '\0'; k = keys.find('\0', k) + 1) {
            const std::string key = keys.c_str() + k;
            ULONG size = 0;
            if (!PrfQueryProfileSize(hini, app.c_str(), key.c_str(), &size))
                std::abort(); // a listed key must exist
            std::string value(size, '\0');
            ULONG cb = size;
            if (!PrfQueryProfileData(hini, app.c_str(), key.c_str(), value.data(), &cb) ||
                cb != size)
                std::abort();
            char small[3] = {'x', 'x', 'x'};
            const ULONG n = PrfQueryProfileString(hini, app.c_str(), key.c_str(), "", small, 3);
            if (n == 0 || n > 3 || small[n - 1] != '\0')
                std::abort(); // a text is always terminated inside the buffer
            values[{app, key}] = std::move(value);
        }
    }
    return values;
}

// The file an input stands for.
inline std::string file_bytes(const std::uint8_t* data, std::size_t size) {
    const auto* text = reinterpret_cast<const char*>(data);
    if (size < 3 || data[0] != 0xFF)
        return std::string(text, size);
    const std::size_t length = std::size_t{data[1]} << 18;
    const std::string_view piece(text + 2, size - 2);
    std::string bytes;
    bytes.reserve(length + piece.size());
    while (bytes.size() < length)
        bytes += piece;
    return bytes;
}

inline bool mentions(const char* text) {
    char reason[512] = "";
    PrfQueryLastErrorText(reason, sizeof reason);
    return std::strstr(reason, text) != nullptr;
}

inline void read_profile(const std::uint8_t* data, std::size_t size) {
    platform::host::set_profile_diagnostic_sink([](const std::string&) {});
    const std::string bytes = file_bytes(data, size);
    if (std::FILE* file = std::fopen("quotara.ini", "wb")) {
        const bool is_written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (std::fclose(file) == 0 && is_written) {
            HINI hini = PrfOpenProfile(1, "quotara.ini");
            if (hini == 0)
                std::abort();
            Values before = read_everything(hini);
            if (PrfWriteProfileString(hini, "Quotara", "QUOTARA_P_PATH", "c:\\p\\prodigy.exe"))
                before[{"Quotara", "QUOTARA_P_PATH"}] = std::string("c:\\p\\prodigy.exe", 17);
            else if (!mentions("longer than"))
                std::abort(); // only a file too long to be read back whole is refused
            PrfCloseProfile(hini);
            hini = PrfOpenProfile(1, "quotara.ini");
            if (hini == 0 || read_everything(hini) != before)
                std::abort(); // what was read survives a rewrite exactly
            PrfCloseProfile(hini);
        }
    }
    std::remove("quotara.ini");
    std::remove("quotara.ini.damaged");
    platform::host::set_profile_diagnostic_sink(nullptr);
}

} // namespace fuzz_profile
