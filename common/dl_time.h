// Calendar moments of the download schedule as local date and time: the conversion of a typed
// date and time into a moment, and back into broken-down time and asctime's text. The standard
// library's localtime and asctime share static buffers, so every use here goes through one
// lock. Any thread.
#pragma once

#include "pmtypes.h"

#include <cstddef>
#include <ctime>

// The moment (calendar seconds) of a local date and time with 0 seconds, through mktime with
// daylight saving decided by the library. 1 when the date and time name a moment that exists:
// hour 0-23, minute 0-59, month 1-12, day 1 to the month's length (February 29 in leap years),
// year FIRSTDLYEAR to LASTDLYEAR, and localtime of the result gives back the same fields (a
// time skipped when the clocks go forward does not exist). 0 otherwise, *plTime untouched.
constexpr int FIRSTDLYEAR = 1980;
constexpr int LASTDLYEAR = 9999;
BOOL MakeDLMoment(int iHour, int iMinute, int iDay, int iMonth, int iYear, LONGLONG* plTime);

// The moment of a local date at the time of day hour:minute, or, when the clocks skip that
// time (a daylight-saving gap), at the first minute after it that exists on that date: 1, or
// 0 when the date has no such minute.
BOOL MakeDLMomentOrAfterGap(int iHour, int iMinute, int iDay, int iMonth, int iYear,
                            LONGLONG* plTime);

// How a schedule entry repeats: once, every day, or Monday to Friday (Saturday and Sunday
// skipped).
enum DLREPEAT : UCHAR { DLREPEAT_ONCE = 0, DLREPEAT_DAILY = 1, DLREPEAT_WEEKDAYS = 2 };
constexpr UCHAR DLREPEAT_COUNT = 3;
// The rule's name as the dialog and the listing show it: "Once", "Every day", "Monday to
// Friday"; null for a value that names no rule.
PCSZ DLRepeatName(UCHAR uchRepeat);
// The rule named by pszName, or 0 when no rule has that name.
BOOL DLRepeatFromName(PCSZ pszName, UCHAR* puchRepeat);

// The first moment after lAfter on a day the rule allows, at the local time of day
// hour:minute (MakeDLMomentOrAfterGap): 1, or 0 for DLREPEAT_ONCE or when there is none.
BOOL NextDLMoment(int iHour, int iMinute, UCHAR uchRepeat, LONGLONG lAfter, LONGLONG* plNext);
// The latest moment of the rule at hour:minute that is not after lNow and not before lFirst
// (lFirst itself when no later one has passed): the run a repeating entry missed last.
LONGLONG LatestDLMoment(int iHour, int iMinute, UCHAR uchRepeat, LONGLONG lFirst, LONGLONG lNow);

// localtime of the moment into *ptm; 0 when it has no local time.
BOOL LocalTimeOf(LONGLONG lTime, std::tm* ptm);

// asctime of localtime of the moment, without its line feed, into pszText (cb bytes, always
// terminated). Returns the length asctime gave, the line feed included (25), or 0 when the
// moment has no such text (the text is then empty).
LONG DLTimeText(LONGLONG lTime, CHAR* pszText, std::size_t cb);
