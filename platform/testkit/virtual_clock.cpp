/*
 * Switches the layer's clock to virtual time on construction and back to real time on destruction.
 * The object holds no state, so the clock it controls is shared by all code that uses the layer's
 * clock.
 */
#include "virtual_clock.h"

#include "clock.h"

namespace testkit {

namespace {

std::time_t local_calendar(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0: March 1994 becomes 94 and 2.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1; // let the host decide whether summer time applies
    return std::mktime(&tm);
}

} // namespace

VirtualClock::VirtualClock(int year, int month, int day, int hour, int minute, int second)
    : VirtualClock(local_calendar(year, month, day, hour, minute, second)) {}

VirtualClock::VirtualClock(std::time_t calendar_seconds) {
    platform::clock::use_virtual(calendar_seconds);
}

VirtualClock::~VirtualClock() {
    platform::clock::use_real();
}

void VirtualClock::advance_ms(std::int64_t ms) {
    platform::clock::advance_ms(ms);
}

} // namespace testkit
