// The download schedule kept in the settings profile, so that a restart keeps every entry:
// application "Quotara Schedule", one key per entry ("1", "2", ... in time order), each a text
// of six tab-separated fields: the moment as typed ("MM/DD/YYYY HH:MM", local time), the repeat
// rule's name, the rule's time of day ("HH:MM"), the key file, the Prodigy program and the
// follow-up command (a tab or backslash inside a field is written as \t or \\).
//
// Every change of the table (an add, a removal, a run) is saved at once; at start the schedule
// is read back, each entry checked as the Set Download dialog checks one. Main thread.
#pragma once

#include "dl_schedule.h"
#include "pmtypes.h"

#include <string>

// A missed entry that runs once after start: a single entry missed by less than this.
constexpr LONGLONG DLCATCHUP_WINDOW_S = 12 * 60 * 60;

// The profile text of an entry, and back: 1 when the text is a well-formed entry whose moment
// exists (its lTime is then set), else 0 with *pszWhy saying what is wrong. Pure.
std::string DLEntryText(const DLSCHEDULE* pdl);
BOOL DLEntryFromText(const std::string& strText, PDLSCHEDULE pdl, PCSZ* ppszWhy);

// Writes the whole table to the profile (errors as the other profile transactions, title
// "Quotara Schedule").
void SaveDLSchedule(void);

// Reads the schedule back into the (empty) table. An entry that is not well formed, whose moment
// does not exist or is taken, or that would be the 65th, is dropped with one line on standard
// error; one box names them all. An entry whose moment passed before lNow: a repeating entry
// keeps its latest missed moment, a single entry missed by less than 12 hours stays; older
// single entries are dropped and named in one box (the sequence holds the missed ones for a
// minute: DLHoldMissed). The profile is written again when something was dropped or moved.
void LoadDLSchedule(HWND hwndOwner, LONGLONG lNow);
