// Options of the downloads beyond the download itself, read from the settings profile
// at each start of a session, under "Quotara": QUOTARA_TRANSCRIPTS "1" writes a transcript of
// each download (dl_transcript.h); QUOTARA_SESSION_LIMIT is the longest a session may run, in
// minutes (1 to 10080; 60 when absent or out of range), before it is hung up;
// QUOTARA_FOLLOWUP_LIMIT the longest a follow-up command may run, in minutes (1 to 10080; 10
// when absent or out of range), before its process group is ended. Main thread.
#pragma once

#include "pmtypes.h"

constexpr ULONG DEFAULT_SESSION_LIMIT_MINUTES = 60;
constexpr ULONG DEFAULT_FOLLOWUP_LIMIT_MINUTES = 10;
constexpr ULONG MAX_SESSION_LIMIT_MINUTES = 7 * 24 * 60;

struct DLOPTIONS {
    BOOL fTranscripts;
    ULONG ulSessionLimitMinutes;
    ULONG ulFollowUpLimitMinutes;
};
extern DLOPTIONS dlOptions;

// Reads them; a profile that cannot be read leaves the defaults (no transcript, 60 and 10
// minutes), without a message: an unattended download must not wait for one.
void LoadDLOptions(void);
