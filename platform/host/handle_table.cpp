#include "handle_table.h"

#include <atomic>

namespace platform::host {

std::uint32_t next_handle_value() {
    // Small values are reserved for HWND_DESKTOP and friends.
    static std::atomic<std::uint32_t> next{0x100};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace platform::host
