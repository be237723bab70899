// The reason of each thread's last failed device call.
#include "host/device_errors.h"

#include "host/win_core.h"
#include "pmspl.h"

#include <algorithm>
#include <cstring>

namespace platform::host {
namespace {

// Each thread has its own text, so a failure on one leaves the reason another reads unchanged.
thread_local std::string t_reason;

} // namespace

void set_device_error(DeviceError id, std::string reason) {
    t_reason = std::move(reason);
    set_last_error(static_cast<ERRORID>(id));
}

// Leaves the thread's error id alone, unlike set_device_error.
void set_device_reason(std::string reason) {
    t_reason = std::move(reason);
}

void clear_device_error() {
    t_reason.clear();
}

} // namespace platform::host

ULONG DevQueryLastErrorText(PSZ pszText, ULONG cbText) {
    using platform::host::t_reason;
    if (!pszText || cbText == 0)
        return 0;
    // cbText is at least 1 here, so the unsigned subtraction cannot wrap. With cbText 8, a 20-byte
    // reason is cut to 7 bytes.
    const std::size_t n = std::min<std::size_t>(t_reason.size(), cbText - 1);
    std::memcpy(pszText, t_reason.data(), n);
    pszText[n] = '\0';
    return static_cast<ULONG>(n);
}
