// The download schedule: the entry record, the table setDL of at most 64 entries ordered by
// their moments (entry 0 is the next download, no two entries share a moment), and the work on
// it: converting the typed texts of an entry, adding an entry in time order, removing the entry
// whose download has run or putting a repeating one back at its next moment, and the copy the
// listing draws from (its rows' texts: dl_listing_text.h). The table is kept in the settings
// profile by dl_schedule_store.h.
//
// The main thread owns the table and changes it only here; each change hands the drawing inputs
// (draw_inputs.h) a new copy of what the listing shows, so the draw and print threads never
// read the table. ConvertDLTexts, SetDLMoment and SortDLSchedule are pure.
#pragma once

#include "dl_listing_text.h"
#include "dl_time.h"
#include "draw_inputs.h"
#include "parm.h"
#include "pmtypes.h"

#include <cstddef>

constexpr USHORT MAXDLSCHEDULE = 64;
constexpr ULONG CCHDLKEYFILE = 128;
constexpr ULONG CCHDLPATH = 256;
constexpr ULONG CCHDLCMD = 256;

struct DLSCHEDULE {
    UCHAR uchHour;
    UCHAR uchMinute;
    UCHAR uchDay;
    UCHAR uchMonth;
    USHORT usYear;
    LONGLONG lTime; // the moment in calendar seconds; the sort key
    CHAR szHour[3]; // the texts as typed
    CHAR szMinute[3];
    CHAR szDay[3];
    CHAR szMonth[3];
    CHAR szYear[5];
    CHAR szKeyFile[CCHDLKEYFILE]; // key file to play
    CHAR szPath[CCHDLPATH];       // Prodigy program to start (at most 127 characters)
    CHAR szCmd[CCHDLCMD];         // follow-up command; empty for none
    UCHAR uchRepeat;              // DLREPEAT_* (dl_time.h)
    UCHAR uchRuleHour;            // a repeating entry's time of day, which a moment moved out
    UCHAR uchRuleMinute;          // of a daylight-saving gap does not change
};
using PDLSCHEDULE = DLSCHEDULE*;

static_assert(MAXDLSCHEDULE == MAXDLLISTING && CCHDLKEYFILE == CCHDLLISTINGKEYFILE);

extern DLSCHEDULE setDL[MAXDLSCHEDULE];
extern USHORT usNumOfDLSchedule;

// The five texts as atoi reads them, each cut to its field's width (a value that does not fit
// wraps, so it can only fail the validation).
void ConvertDLTexts(PDLSCHEDULE pdl);
// Converts the texts and validates the moment (MakeDLMoment, dl_time.h) into lTime: 1, or 0
// for a date and time that do not exist.
BOOL SetDLMoment(PDLSCHEDULE pdl);

// The texts and fields of the entry's date and time from its moment lTime (local time), as if
// they had been typed: 1, or 0 when the moment has no local time.
BOOL SetDLTextsFromMoment(PDLSCHEDULE pdl);

// Orders the first sCount entries of the table by lTime with an insertion sort; 0 when two
// share a moment, and then the table is unchanged.
BOOL SortDLSchedule(SHORT sCount, PDLSCHEDULE pTable);

enum DLADDRESULT { DLADD_ADDED, DLADD_FULL, DLADD_DUPLICATE };
// Inserts a copy of *pdl (lTime already set) into setDL in time order, under the draw lock.
DLADDRESULT AddDLSchedule(PPARM pparm, const DLSCHEDULE* pdl);
// Removes the entry with moment lTime, if there is one, keeping the order; 1 when removed.
BOOL RemoveDLSchedule(PPARM pparm, LONGLONG lTime);
// Replaces the entry with moment lTime by a copy of *pdl (lTime set), keeping the order; 0 when
// there is no such entry or another one has the new moment (the table is then unchanged).
BOOL ReplaceDLSchedule(PPARM pparm, LONGLONG lTime, const DLSCHEDULE* pdl);
// The place of the entry with moment lTime, or -1.
LONG FindDLSchedule(LONGLONG lTime);
// Empties the table (window creation).
void ClearDLSchedule(PPARM pparm);
