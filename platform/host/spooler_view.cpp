#include "spooler_view.h"

#include "cups_connection.h"
#include "spooler_stop.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace platform::host {
namespace {

using namespace std::chrono_literals;

constexpr auto answer_limit = 500ms;
// The worker gives up on a scheduler that takes longer than this for one answer.
constexpr auto fetch_connect_limit = 500ms;
constexpr auto fetch_total_limit = 3s;

std::string without_user_info(const std::string& uri) {
    const auto start = uri.find("://");
    if (start == std::string::npos)
        return uri;
    const auto host = start + 3;
    const auto at = uri.find('@', host);
    const auto slash = uri.find('/', host);
    if (at == std::string::npos || (slash != std::string::npos && slash < at))
        return uri;
    return uri.substr(0, host) + uri.substr(at + 1);
}

// The scheduler's answer; none when it was there but did not answer in time or failed, so
// the last answer stands. A scheduler that cannot be reached has no destinations.
std::optional<SpoolerView> fetch_view() {
    SpoolerView view;
    CupsConnection connection(fetch_connect_limit, fetch_total_limit);
    if (!connection.is_open())
        return view;
    if (DestPtr dest{cupsGetNamedDest(connection.http(), nullptr, nullptr)})
        view.default_name = dest->name;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(connection.http(), &dests);
    if (connection.is_past_deadline() ||
        (count == 0 && cupsLastError() > IPP_STATUS_OK_CONFLICTING &&
         cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)) {
        cupsFreeDests(count, dests);
        return std::nullopt;
    }
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& dest = dests[i];
        if (dest.instance) // a set of options on a queue, not a queue of its own
            continue;
        const char* uri = cupsGetOption("device-uri", dest.num_options, dest.options);
        view.destinations.push_back(
            {dest.name, destination_driver(dest), without_user_info(uri ? uri : "")});
    }
    cupsFreeDests(count, dests);
    return view;
}

// One worker asks the scheduler; callers wait for its answer, bounded.
struct Watcher {
    std::mutex mutex;
    std::condition_variable wake_worker;
    std::condition_variable answered;
    std::uint64_t requested = 0;
    std::uint64_t done = 0;
    bool is_slow = false;  // the last wait ran out before the scheduler answered
    bool is_silent = true; // the scheduler gave no answer to the last request
    SpoolerView last;

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake_worker.wait(lock, [&] { return requested > done; });
            const std::uint64_t serving = requested;
            lock.unlock();
            std::optional<SpoolerView> view = fetch_view();
            lock.lock();
            if (view)
                last = std::move(*view);
            is_silent = !view;
            done = serving;
            is_slow = false;
            answered.notify_all();
        }
    }
};

std::shared_ptr<Watcher> watcher() {
    static const std::shared_ptr<Watcher> instance = [] {
        auto w = std::make_shared<Watcher>();
        // The worker lives as long as the process; it holds the watcher itself.
        std::thread([w] { w->run(); }).detach();
        return w;
    }();
    return instance;
}

} // namespace

SpoolerView spooler_view() {
    const auto w = watcher();
    std::unique_lock lock(w->mutex);
    const std::uint64_t wanted = ++w->requested;
    w->wake_worker.notify_one();
    if (!w->is_slow && !is_spooler_stopped() &&
        !w->answered.wait_for(lock, answer_limit, [&] { return w->done >= wanted; }))
        w->is_slow = true;
    SpoolerView view = w->last;
    if (w->done < wanted || w->is_silent)
        view.silence = silent_spooler_text();
    return view;
}

} // namespace platform::host
