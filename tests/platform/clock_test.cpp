// The layer clock: real by default, virtual on request, listeners on every virtual advance; and
// the control-program calls that read it (DosSleep, DosGetDateTime).
#include "clock.h"
#include "doscalls.h"
#include "virtual_clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace clk = platform::clock;

// Exercises the layer clock in its two modes. A testkit::VirtualClock object makes the clock
// virtual for as long as it lives, and destroying it brings the real clock back, so a test picks
// its mode by scope. Under the virtual clock, milliseconds, calendar time, local time and the
// DosGetDateTime record move together, pushed by advance_ms, sleep_ms or DosSleep, and registered
// listeners are told of the move.
TEST(Clock, RealByDefaultFollowsTheHost) {
    ASSERT_FALSE(clk::is_virtual());
    const std::int64_t before = clk::now_ms();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // A sleep may overrun on a busy host, so there is no upper bound here.
    EXPECT_GE(clk::now_ms() - before, 20);
    // One second of slack covers two reads that fall on either side of a second's edge.
    EXPECT_LE(std::abs(clk::calendar_now() - std::time(nullptr)), 1);

    const clk::LocalTime local = clk::local_now();
    std::tm expected{};
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &expected);
    EXPECT_EQ(local.tm.tm_year, expected.tm_year);
    EXPECT_EQ(local.tm.tm_yday, expected.tm_yday);
    EXPECT_GE(local.milliseconds, 0);
    EXPECT_LT(local.milliseconds, 1000);
}

TEST(Clock, VirtualStandsStillAndMovesOnlyWhenAdvanced) {
    testkit::VirtualClock virtual_clock(2024, 3, 15, 9, 30, 5);
    ASSERT_TRUE(clk::is_virtual());
    const std::int64_t start = clk::now_ms();
    const std::time_t start_calendar = clk::calendar_now();
    // Lets real time pass, to show that the virtual clock does not follow it.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(clk::now_ms(), start);
    EXPECT_EQ(clk::calendar_now(), start_calendar);

    clk::LocalTime local = clk::local_now();
    // tm_year counts from 1900 and tm_mon from 0, so 2024 reads as 124 and March as 2.
    EXPECT_EQ(local.tm.tm_year, 124);
    EXPECT_EQ(local.tm.tm_mon, 2);
    EXPECT_EQ(local.tm.tm_mday, 15);
    EXPECT_EQ(local.tm.tm_hour, 9);
    EXPECT_EQ(local.tm.tm_min, 30);
    EXPECT_EQ(local.tm.tm_sec, 5);
    EXPECT_EQ(local.milliseconds, 0);

    // 61,250 ms is 61 whole seconds and 250 ms: 9:30:05 becomes 9:31:06.250, while the calendar,
    // in whole seconds, gains 61.
    virtual_clock.advance_ms(61'250);
    EXPECT_EQ(clk::now_ms(), start + 61'250);
    EXPECT_EQ(clk::calendar_now(), start_calendar + 61);
    local = clk::local_now();
    EXPECT_EQ(local.tm.tm_min, 31);
    EXPECT_EQ(local.tm.tm_sec, 6);
    EXPECT_EQ(local.milliseconds, 250);
}

TEST(Clock, SleepOnVirtualClockAdvancesAndReturnsAtOnce) {
    testkit::VirtualClock virtual_clock(std::time_t{1'700'000'000});
    const std::int64_t start = clk::now_ms();
    const auto real_start = std::chrono::steady_clock::now();
    clk::sleep_ms(20'000);
    DosSleep(40'000);
    EXPECT_EQ(clk::now_ms(), start + 60'000);
    EXPECT_EQ(clk::calendar_now(), 1'700'000'060);
    // The two sleeps add up to 60 virtual seconds; a real wait would far exceed this bound.
    EXPECT_LT(std::chrono::steady_clock::now() - real_start, std::chrono::seconds(5));
}

TEST(Clock, ListenersHearEveryVirtualAdvanceUntilRemoved) {
    testkit::VirtualClock virtual_clock(std::time_t{1'700'000'000});
    std::atomic<int> calls{0};
    std::int64_t seen = 0;
    // The listener reads the clock: it must be called outside the clock's lock.
    const auto id = clk::add_listener([&] {
        ++calls;
        seen = clk::now_ms();
    });
    // The count is checked with no wait, so the listener must have run before advance_ms returns.
    virtual_clock.advance_ms(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, clk::now_ms());
    clk::sleep_ms(7);
    EXPECT_EQ(calls, 2);
    clk::remove_listener(id);
    virtual_clock.advance_ms(5);
    EXPECT_EQ(calls, 2);
}

TEST(Clock, RealClockIgnoresAdvanceAndStaysMonotonicAfterVirtual) {
    std::atomic<int> calls{0};
    const auto id = clk::add_listener([&] { ++calls; });
    const std::int64_t before = clk::now_ms();
    // On the real clock this neither calls the listener nor adds to the time.
    clk::advance_ms(1'000'000);
    EXPECT_EQ(calls, 0);
    EXPECT_LT(clk::now_ms() - before, 1'000'000);
    std::int64_t last_virtual = 0;
    {
        testkit::VirtualClock virtual_clock(std::time_t{1'700'000'000});
        // Puts the virtual clock an hour ahead, so that a return to plain host time would show as
        // a step backwards below.
        virtual_clock.advance_ms(3'600'000);
        last_virtual = clk::now_ms();
    }
    clk::remove_listener(id);
    EXPECT_FALSE(clk::is_virtual());
    EXPECT_GE(clk::now_ms(), last_virtual);
    EXPECT_LE(std::abs(clk::calendar_now() - std::time(nullptr)), 1);
}

TEST(Clock, DateTimeRecordComesFromTheLayerClock) {
    testkit::VirtualClock virtual_clock(2023, 12, 31, 23, 59, 59);
    // 23:59:59 plus 1.230 s is 00:00:00.230, and 230 ms is 23 hundredths.
    virtual_clock.advance_ms(1'230); // into the new year
    DATETIME dt{};
    ASSERT_EQ(DosGetDateTime(&dt), NO_ERROR);
    EXPECT_EQ(dt.year, 2024);
    EXPECT_EQ(dt.month, 1);
    EXPECT_EQ(dt.day, 1);
    EXPECT_EQ(dt.hours, 0);
    EXPECT_EQ(dt.minutes, 0);
    EXPECT_EQ(dt.seconds, 0);
    EXPECT_EQ(dt.hundredths, 23);
    EXPECT_EQ(dt.weekday, 1); // a Monday
    EXPECT_EQ(DosGetDateTime(nullptr), ERROR_INVALID_PARAMETER);
}
