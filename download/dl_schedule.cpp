/*
 * Keeps the table of scheduled downloads in time order and converts an entry between its typed
 * texts, its number fields and its moment. Entries are found by moment, since places shift with
 * each insertion and removal. Adding, removing and clearing each end by publishing a fresh copy
 * for the listing, once table and count agree again.
 */
#include "dl_schedule.h"

#include "dl_time.h"
#include "paths.h"
#include "text_copy.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

DLSCHEDULE setDL[MAXDLSCHEDULE];
USHORT usNumOfDLSchedule;

namespace {

// Call it after usNumOfDLSchedule is updated, as the count decides which slots are filled. The
// slots beyond it are blanked, because the static list still holds the previous copy.
void PublishListing(PPARM pparm) {
    static DLLISTING list; // main thread only; too large for a small stack
    list.usCount = usNumOfDLSchedule;
    for (USHORT i = 0; i < MAXDLLISTING; i++) {
        list.aEntry[i].lTime = i < usNumOfDLSchedule ? setDL[i].lTime : 0;
        list.aEntry[i].uchRepeat = i < usNumOfDLSchedule ? setDL[i].uchRepeat : 0;
        // The listing shows the key file as the system names it.
        DosQueryShownPath(i < usNumOfDLSchedule ? setDL[i].szKeyFile : "", list.aEntry[i].szKeyFile,
                          sizeof list.aEntry[i].szKeyFile);
    }
    SetDLListing(pparm, &list);
}

} // namespace

void ConvertDLTexts(PDLSCHEDULE pdl) {
    pdl->uchHour = static_cast<UCHAR>(std::atoi(pdl->szHour));
    pdl->uchMinute = static_cast<UCHAR>(std::atoi(pdl->szMinute));
    pdl->uchDay = static_cast<UCHAR>(std::atoi(pdl->szDay));
    pdl->uchMonth = static_cast<UCHAR>(std::atoi(pdl->szMonth));
    pdl->usYear = static_cast<USHORT>(std::atoi(pdl->szYear));
}

BOOL SetDLMoment(PDLSCHEDULE pdl) {
    ConvertDLTexts(pdl);
    return MakeDLMoment(pdl->uchHour, pdl->uchMinute, pdl->uchDay, pdl->uchMonth, pdl->usYear,
                        &pdl->lTime);
}

BOOL SetDLTextsFromMoment(PDLSCHEDULE pdl) {
    std::tm tm;
    if (!LocalTimeOf(pdl->lTime, &tm))
        return 0;
    // The remainder keeps the number to two digits, so the text and its terminator fit the
    // three-byte fields.
    const auto Two = [](int i) { return static_cast<unsigned>(i) % 100u; };
    std::snprintf(pdl->szHour, sizeof pdl->szHour, "%02u", Two(tm.tm_hour));
    std::snprintf(pdl->szMinute, sizeof pdl->szMinute, "%02u", Two(tm.tm_min));
    std::snprintf(pdl->szDay, sizeof pdl->szDay, "%02u", Two(tm.tm_mday));
    // tm_mon counts from 0 and tm_year from 1900: 0 becomes "01" and 125 becomes "2025".
    std::snprintf(pdl->szMonth, sizeof pdl->szMonth, "%02u", Two(tm.tm_mon + 1));
    std::snprintf(pdl->szYear, sizeof pdl->szYear, "%04u",
                  static_cast<unsigned>(tm.tm_year + 1900) % 10000u);
    // Brings the number fields in line with the new texts; DLEntryText writes from those.
    ConvertDLTexts(pdl);
    return 1;
}

// Sorts into aSorted and copies back only at the end, which is why a duplicate leaves pTable as it
// was. With the moments 30, 10, 20, the last step finds 10 and 30 sorted, stops at j = 1, moves 30
// up and puts 20 between them.
BOOL SortDLSchedule(SHORT sCount, PDLSCHEDULE pTable) {
    if (sCount <= 1)
        return 1;
    if (sCount > MAXDLSCHEDULE)
        return 0;
    static DLSCHEDULE aSorted[MAXDLSCHEDULE]; // main thread only; too large for the stack
    aSorted[0] = pTable[0];
    for (SHORT i = 1; i < sCount; i++) {
        SHORT j = 0;
        for (; j < i; j++) {
            if (aSorted[j].lTime == pTable[i].lTime)
                return 0;
            if (pTable[i].lTime < aSorted[j].lTime)
                break;
        }
        for (SHORT k = i; k > j; k--)
            aSorted[k] = aSorted[k - 1];
        aSorted[j] = pTable[i];
    }
    for (SHORT i = 0; i < sCount; i++)
        pTable[i] = aSorted[i];
    return 1;
}

DLADDRESULT AddDLSchedule(PPARM pparm, const DLSCHEDULE* pdl) {
    if (usNumOfDLSchedule >= MAXDLSCHEDULE)
        return DLADD_FULL;
    USHORT usPlace = 0;
    // Stops at the first entry not earlier than the new one, so a duplicate can only be at this
    // very place.
    while (usPlace < usNumOfDLSchedule && setDL[usPlace].lTime < pdl->lTime)
        usPlace++;
    if (usPlace < usNumOfDLSchedule && setDL[usPlace].lTime == pdl->lTime)
        return DLADD_DUPLICATE;
    // From the end downwards, so no entry is overwritten before it has moved.
    for (USHORT k = usNumOfDLSchedule; k > usPlace; k--)
        setDL[k] = setDL[k - 1];
    // Read after the shift, so pdl must not point into setDL.
    setDL[usPlace] = *pdl;
    usNumOfDLSchedule++;
    PublishListing(pparm);
    return DLADD_ADDED;
}

LONG FindDLSchedule(LONGLONG lTime) {
    for (USHORT i = 0; i < usNumOfDLSchedule; i++)
        if (setDL[i].lTime == lTime)
            return i;
    return -1;
}

BOOL ReplaceDLSchedule(PPARM pparm, LONGLONG lTime, const DLSCHEDULE* pdl) {
    // All refusals come before the removal. After it a slot is free and the new moment is unused,
    // so the add cannot fail and lose the entry.
    if (FindDLSchedule(lTime) < 0 || (pdl->lTime != lTime && FindDLSchedule(pdl->lTime) >= 0))
        return 0;
    const DLSCHEDULE dlNew = *pdl; // pdl may point into the table
    RemoveDLSchedule(pparm, lTime);
    return AddDLSchedule(pparm, &dlNew) == DLADD_ADDED;
}

BOOL RemoveDLSchedule(PPARM pparm, LONGLONG lTime) {
    const LONG lPlace = FindDLSchedule(lTime);
    if (lPlace < 0)
        return 0;
    const USHORT usPlace = static_cast<USHORT>(lPlace);
    // Removing the last entry moves nothing; the slot left over at the end is cleared below.
    for (USHORT k = usPlace; k + 1 < usNumOfDLSchedule; k++)
        setDL[k] = setDL[k + 1];
    usNumOfDLSchedule--;
    std::memset(&setDL[usNumOfDLSchedule], 0, sizeof setDL[0]);
    PublishListing(pparm);
    return 1;
}

void ClearDLSchedule(PPARM pparm) {
    std::memset(setDL, 0, sizeof setDL);
    usNumOfDLSchedule = 0;
    PublishListing(pparm);
}
