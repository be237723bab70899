/*
 * Ignores SIGXFSZ for the whole process, once, however many threads call.
 */
#include "file_size_limit.h"

#include <csignal>
#include <mutex>

namespace platform::host {

void fail_writes_past_file_size_limit() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

} // namespace platform::host
