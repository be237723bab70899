#include "dl_time.h"

#include "text_copy.h"

#include <cstring>
#include <mutex>

namespace {

std::mutex mtxLocalTime;

BOOL IsLeapYear(int iYear) {
    return (iYear % 4 == 0 && iYear % 100 != 0) || iYear % 400 == 0;
}

int DaysInMonth(int iMonth, int iYear) {
    static const int aiDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return iMonth == 2 && IsLeapYear(iYear) ? 29 : aiDays[iMonth - 1];
}

} // namespace

BOOL LocalTimeOf(LONGLONG lTime, std::tm* ptm) {
    std::lock_guard<std::mutex> lock(mtxLocalTime);
    std::time_t t = static_cast<std::time_t>(lTime);
    const std::tm* ptmLocal = std::localtime(&t);
    if (!ptmLocal)
        return 0;
    *ptm = *ptmLocal;
    return 1;
}

BOOL MakeDLMoment(int iHour, int iMinute, int iDay, int iMonth, int iYear, LONGLONG* plTime) {
    if (iHour < 0 || iHour > 23 || iMinute < 0 || iMinute > 59 || iMonth < 1 || iMonth > 12 ||
        iYear < FIRSTDLYEAR || iYear > LASTDLYEAR || iDay < 1 || iDay > DaysInMonth(iMonth, iYear))
        return 0;
    std::tm tm = {};
    tm.tm_hour = iHour;
    tm.tm_min = iMinute;
    tm.tm_mday = iDay;
    tm.tm_mon = iMonth - 1;
    tm.tm_year = iYear - 1900;
    tm.tm_isdst = -1;
    std::time_t t;
    {
        std::lock_guard<std::mutex> lock(mtxLocalTime);
        t = std::mktime(&tm);
    }
    if (t == static_cast<std::time_t>(-1) || t <= 0)
        return 0;
    std::tm tmBack;
    if (!LocalTimeOf(t, &tmBack))
        return 0;
    // mktime moves a time in the spring gap to another hour; such a moment does not exist.
    if (tmBack.tm_hour != iHour || tmBack.tm_min != iMinute || tmBack.tm_mday != iDay ||
        tmBack.tm_mon != iMonth - 1 || tmBack.tm_year != iYear - 1900)
        return 0;
    *plTime = static_cast<LONGLONG>(t);
    return 1;
}

LONG DLTimeText(LONGLONG lTime, CHAR* pszText, std::size_t cb) {
    if (cb == 0)
        return 0;
    pszText[0] = '\0';
    std::tm tm;
    if (!LocalTimeOf(lTime, &tm) || tm.tm_year + 1900 > 9999 || tm.tm_year + 1900 < 0)
        return 0; // asctime's text holds four-digit years only
    std::lock_guard<std::mutex> lock(mtxLocalTime);
    const char* psz = std::asctime(&tm);
    if (!psz)
        return 0;
    CopyText(pszText, cb, psz);
    LONG lLength = static_cast<LONG>(std::strlen(psz));
    if (char* pchLineFeed = std::strchr(pszText, '\n'))
        *pchLineFeed = '\0';
    return lLength;
}

BOOL MakeDLMomentOrAfterGap(int iHour, int iMinute, int iDay, int iMonth, int iYear,
                            LONGLONG* plTime) {
    if (iHour < 0 || iHour > 23 || iMinute < 0 || iMinute > 59)
        return 0;
    // A gap lasts at most a few hours; the time of day never passes midnight here.
    for (int iLater = 0; iLater <= 4 * 60; iLater++) {
        const int iMinuteOfDay = iHour * 60 + iMinute + iLater;
        if (iMinuteOfDay >= 24 * 60)
            return 0;
        if (MakeDLMoment(iMinuteOfDay / 60, iMinuteOfDay % 60, iDay, iMonth, iYear, plTime))
            return 1;
    }
    return 0;
}

namespace {

constexpr PCSZ apszRepeatNames[DLREPEAT_COUNT] = {"Once", "Every day", "Monday to Friday"};

// The local date that lies iDays after the local date of lTime: day, month, year and weekday
// (0 Sunday). Noon keeps the day arithmetic clear of the clock changes.
BOOL LocalDateAfter(LONGLONG lTime, int iDays, std::tm* ptmDate) {
    std::tm tm;
    if (!LocalTimeOf(lTime, &tm))
        return 0;
    tm.tm_hour = 12;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    tm.tm_mday += iDays;
    tm.tm_isdst = -1;
    std::lock_guard<std::mutex> lock(mtxLocalTime);
    if (std::mktime(&tm) == static_cast<std::time_t>(-1))
        return 0;
    *ptmDate = tm;
    return 1;
}

BOOL RuleAllows(UCHAR uchRepeat, const std::tm& tmDate) {
    if (uchRepeat == DLREPEAT_WEEKDAYS)
        return tmDate.tm_wday != 0 && tmDate.tm_wday != 6;
    return uchRepeat == DLREPEAT_DAILY;
}

// The rule's moment on the date iDays after lTime's date; 0 when that date has none.
BOOL MomentOnDay(int iHour, int iMinute, UCHAR uchRepeat, LONGLONG lTime, int iDays,
                 LONGLONG* plMoment) {
    std::tm tmDate;
    if (!LocalDateAfter(lTime, iDays, &tmDate) || !RuleAllows(uchRepeat, tmDate))
        return 0;
    return MakeDLMomentOrAfterGap(iHour, iMinute, tmDate.tm_mday, tmDate.tm_mon + 1,
                                  tmDate.tm_year + 1900, plMoment);
}

} // namespace

PCSZ DLRepeatName(UCHAR uchRepeat) {
    return uchRepeat < DLREPEAT_COUNT ? apszRepeatNames[uchRepeat] : nullptr;
}

BOOL DLRepeatFromName(PCSZ pszName, UCHAR* puchRepeat) {
    for (UCHAR uch = 0; uch < DLREPEAT_COUNT; uch++) {
        if (std::strcmp(pszName, apszRepeatNames[uch]) == 0) {
            *puchRepeat = uch;
            return 1;
        }
    }
    return 0;
}

BOOL NextDLMoment(int iHour, int iMinute, UCHAR uchRepeat, LONGLONG lAfter, LONGLONG* plNext) {
    if (uchRepeat != DLREPEAT_DAILY && uchRepeat != DLREPEAT_WEEKDAYS)
        return 0;
    // Today (a moment later on the same day), then each following day: a week holds a weekday.
    for (int iDays = 0; iDays <= 8; iDays++) {
        LONGLONG lMoment;
        if (MomentOnDay(iHour, iMinute, uchRepeat, lAfter, iDays, &lMoment) && lMoment > lAfter) {
            *plNext = lMoment;
            return 1;
        }
    }
    return 0;
}

LONGLONG LatestDLMoment(int iHour, int iMinute, UCHAR uchRepeat, LONGLONG lFirst, LONGLONG lNow) {
    for (int iDays = 0; iDays >= -8; iDays--) {
        LONGLONG lMoment;
        if (MomentOnDay(iHour, iMinute, uchRepeat, lNow, iDays, &lMoment) && lMoment <= lNow)
            return lMoment > lFirst ? lMoment : lFirst;
    }
    return lFirst;
}
