#include "watchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace testkit {

namespace {

// Named when the watchdog is made, on the test's own thread.
std::string describe(std::string what) {
    if (!what.empty())
        return what;
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
        return std::string(test->test_suite_name()) + "." + test->name();
    return "the test";
}

} // namespace

Watchdog::Watchdog(int seconds, std::string what) {
    m_thread = std::thread([this, seconds, what = describe(std::move(what))] {
        std::unique_lock lock(m_mutex);
        // A real-time limit: the layer clock may be virtual and standing still.
        if (m_done_cv.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_done; }))
            return;
        std::fprintf(stderr, "WATCHDOG: %s did not finish within %d s\n", what.c_str(), seconds);
        std::fflush(stderr);
        std::abort();
    });
}

Watchdog::~Watchdog() {
    {
        std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_done_cv.notify_all();
    m_thread.join();
}

} // namespace testkit
