// Sleep and the date-time record, both on the layer clock.
#include "doscalls.h"

#include "clock.h"

APIRET DosSleep(ULONG ms) {
    platform::clock::sleep_ms(ms);
    return NO_ERROR;
}

APIRET DosGetDateTime(DATETIME* pdt) {
    if (!pdt)
        return ERROR_INVALID_PARAMETER;
    const platform::clock::LocalTime now = platform::clock::local_now();
    pdt->hours = static_cast<UCHAR>(now.tm.tm_hour);
    pdt->minutes = static_cast<UCHAR>(now.tm.tm_min);
    pdt->seconds = static_cast<UCHAR>(now.tm.tm_sec);
    pdt->hundredths = static_cast<UCHAR>(now.milliseconds / 10);
    pdt->day = static_cast<UCHAR>(now.tm.tm_mday);
    pdt->month = static_cast<UCHAR>(now.tm.tm_mon + 1);
    pdt->year = static_cast<USHORT>(now.tm.tm_year + 1900);
    // The original counts minutes west of UTC (positive behind it), as C's timezone does.
    pdt->timezone = static_cast<SHORT>(-now.tm.tm_gmtoff / 60);
    pdt->weekday = static_cast<UCHAR>(now.tm.tm_wday);
    return NO_ERROR;
}
