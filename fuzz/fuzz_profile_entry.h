// The profile reader's entry point for its fuzz target and for the test that replays the seed
// corpus: the input becomes "quotara.ini" in the current folder; every application, key and
// value is read through the profile services with small and large buffers; one key is written
// (which also keeps the copy of a damaged file); and the file opened again must hold every
// value read before, unchanged. A broken promise aborts. Removes what it left. One thread.
#pragma once

#include "host/profile_file.h"
#include "profiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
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

inline void read_profile(const std::uint8_t* data, std::size_t size) {
    platform::host::set_profile_diagnostic_sink([](const std::string&) {});
    if (std::FILE* file = std::fopen("quotara.ini", "wb")) {
        const bool is_written = std::fwrite(data, 1, size, file) == size;
        if (std::fclose(file) == 0 && is_written) {
            HINI hini = PrfOpenProfile(1, "quotara.ini");
            if (hini == 0)
                std::abort();
            Values before = read_everything(hini);
            if (!PrfWriteProfileString(hini, "Quotara", "QUOTARA_P_PATH", "c:\\p\\prodigy.exe"))
                std::abort();
            before[{"Quotara", "QUOTARA_P_PATH"}] = std::string("c:\\p\\prodigy.exe", 17);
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
