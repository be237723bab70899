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
