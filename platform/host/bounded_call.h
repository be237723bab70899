// Runs a blocking piece of work on a thread of its own and waits for it at most a time limit.
// The host's spooler library does not keep every wait to the limits it is given, so calls that
// must end in time (opening a printer, sending a job) run through this: when the limit passes
// the caller goes on without the result, and the work ends on its own later, its result
// dropped. A stop of the spooler (spooler_stop.h) ends the wait at once too, as does a call
// made while it is stopped. The work must own everything it uses (capture by value). Any
// thread.
#pragma once

#include "spooler_stop.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace platform::host {

template <class Result>
std::optional<Result> run_bounded(std::function<Result()> work, std::chrono::milliseconds limit) {
    struct Shared {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<Result> result;
    };
    if (is_spooler_stopped())
        return std::nullopt;
    auto shared = std::make_shared<Shared>();
    const SpoolerStopWatch stop_watch([shared] {
        std::lock_guard lock(shared->mutex);
        shared->done.notify_all();
    });
    std::thread([shared, work = std::move(work)] {
        Result result = work();
        std::lock_guard lock(shared->mutex);
        shared->result = std::move(result);
        shared->done.notify_all();
    }).detach();
    std::unique_lock lock(shared->mutex);
    shared->done.wait_for(lock, limit,
                          [&] { return shared->result.has_value() || is_spooler_stopped(); });
    return std::move(shared->result);
}

} // namespace platform::host
