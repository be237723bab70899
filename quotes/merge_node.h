// The merge's quote nodes and the rules that decide which record of a day survives: FixDate
// makes the sort key YYYY/MM/DD of a date, GetANode makes a node of a record line, and
// InsertNode places a node into the newest-first list or merges it into the node of its date
// (the greatest time text wins; of equal times the one placed first). SortQuote applies the
// same rules to a whole file at once. Main thread.
#pragma once

#include "pmtypes.h"

constexpr int CB_NODE_RECORD = 256;
constexpr int CB_NODE_DATE = 20;
constexpr int CB_NODE_TIME = 12;
constexpr int CB_DATE_PIECE = 8;
constexpr int CB_SORTKEY = 3 * (CB_DATE_PIECE - 1) + 3; // "yyyyyyy/mmmmmmm/ddddddd"

struct QUOTENODE {
    QUOTENODE* next; // next older date
    QUOTENODE* prev; // next newer date
    char szRecord[CB_NODE_RECORD];
    char szDate[CB_NODE_DATE];
    char szTime[CB_NODE_TIME];
};
using PQUOTENODE = QUOTENODE*;

// The sort key of a date field into pszKey (CB_SORTKEY bytes). Returns 0 for an invalid date:
// fewer than three "/"-separated pieces, or a piece over 7 characters.
int FixDate(const char* pszDate, char* pszKey);

// FixDate's key of the usual date form "MM/DD/YYYY" (ten digits and slashes, nothing else in
// the field) as the number YYYYMMDD, which orders such keys as their texts do; pchDate is the
// field's text, cchDate its length. Returns 0 for any other form, which FixDate must read.
int UsualDateDay(const char* pchDate, unsigned cchDate, ULONG* pulDay);

// The key text FixDate makes of the usual date with that number ("YYYY/MM/DD").
void UsualDayKey(ULONG ulDay, char* pszKey);

// Splits a record line into its date and time fields. Returns 0 when the line has no time
// field, or its date is over 19 or its time over 11 characters.
int SplitRecordKey(const char* pszRecord, char* pszDate, char* pszTime);

// Makes a node (its own memory block) of a record line. Returns 0 and no node when the line
// cannot be a record (SplitRecordKey) or no memory block can be had (the diagnostic is written).
int GetANode(const char* pszRecord, PQUOTENODE* ppNode);

// Releases a node made by GetANode; writes the diagnostic when the release fails.
void FreeANode(PQUOTENODE pNode);

// Places pNode into the list ordered newest (head) to oldest (tail), or merges it into the
// node of its date, and returns 1: the list then owns the node (a merged node is released).
// For an invalid date shows "Error: Wrong date format - %s." and returns 0; the node stays
// the caller's.
int InsertNode(PQUOTENODE* ppTail, PQUOTENODE* ppHead, PQUOTENODE pNode, LONG* plCount);

// The wrong-date box InsertNode shows, for callers that check dates themselves.
void ShowWrongDate(const char* pszDate);
