// The system profile's spooler applications, made from the spooler view at each call.
#include "host/spooler_profile.h"

#include "host/spooler_view.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace platform::host {
namespace {

constexpr const char* app_spooler = "PM_SPOOLER";
constexpr const char* app_queue_drivers = "PM_SPOOLER_QUEUE_DD";
constexpr const char* key_default_queue = "QUEUE";

// Driver "PSCRIPT" and device "Model 4" give "PSCRIPT.Model 4;". Without a driver the value is
// empty, not ".Model 4;".
std::string queue_driver_value(const SpoolerDestination& destination) {
    if (destination.driver.empty())
        return {};
    return destination.driver + "." + destination.device + ";";
}

// The bytes the profile holds for app/key: a value with its zero, or a key list.
std::optional<std::string> profile_bytes(PCSZ app, PCSZ key) {
    if (!app)
        return std::nullopt;
    const bool is_spooler = std::strcmp(app, app_spooler) == 0;
    const bool is_queue_drivers = std::strcmp(app, app_queue_drivers) == 0;
    // Other applications leave before the spooler view is asked for.
    if (!is_spooler && !is_queue_drivers)
        return std::nullopt;
    const SpoolerView view = spooler_view();
    std::string bytes;
    if (is_spooler) {
        if (view.default_name.empty())
            return std::nullopt;
        // A null key asks for the list of keys. Here that is "QUEUE", its zero and the closing
        // zero, 7 bytes in all.
        if (!key) {
            bytes.append(key_default_queue).push_back('\0');
            bytes.push_back('\0');
            return bytes;
        }
        if (std::strcmp(key, key_default_queue) != 0)
            return std::nullopt;
        bytes = view.default_name + ";";
        bytes.push_back('\0');
        return bytes;
    }
    if (!key) {
        // With no destinations the application counts as absent, rather than giving a list of one
        // lone zero.
        if (view.destinations.empty())
            return std::nullopt;
        for (const SpoolerDestination& destination : view.destinations)
            bytes.append(destination.name).push_back('\0');
        // The second zero in a row ends the list: queues "A" and "B" take 5 bytes.
        bytes.push_back('\0');
        return bytes;
    }
    const auto it = std::find_if(view.destinations.begin(), view.destinations.end(),
                                 [key](const SpoolerDestination& d) { return d.name == key; });
    if (it == view.destinations.end())
        return std::nullopt;
    // A queue without a driver gives one byte, the zero, which tells it apart from an unknown
    // queue, for which there is no value at all.
    bytes = queue_driver_value(*it);
    bytes.push_back('\0');
    return bytes;
}

} // namespace

// Compares case exactly, as profile_bytes does; the two must accept the same names.
bool is_spooler_application(PCSZ app) {
    return app && (std::strcmp(app, app_spooler) == 0 || std::strcmp(app, app_queue_drivers) == 0);
}

// Returns the bytes copied, the final zero included, or 0 when there is nothing to give or no
// room.
ULONG query_spooler_profile(PCSZ app, PCSZ key, PSZ buffer, ULONG cb) {
    const std::optional<std::string> bytes = profile_bytes(app, key);
    if (!bytes || !buffer || cb == 0)
        return 0;
    const std::size_t n = std::min<std::size_t>(bytes->size(), cb);
    std::memcpy(buffer, bytes->data(), n);
    // n is at least 1, because cb is not 0 and profile_bytes ends each result with a zero. When
    // the value is cut, this overwrites its last copied byte: "Q1;" takes 4 bytes, and with cb 3
    // the buffer gets "Q1" and a zero.
    buffer[n - 1] = '\0';
    return static_cast<ULONG>(n);
}

// Counts the ending zeros, so a buffer of this size takes the value uncut. The later read asks for
// the view again, so the value may have changed by then.
bool query_spooler_profile_size(PCSZ app, PCSZ key, ULONG* size) {
    const std::optional<std::string> bytes = profile_bytes(app, key);
    if (!bytes || !size)
        return false;
    *size = static_cast<ULONG>(bytes->size());
    return true;
}

} // namespace platform::host
