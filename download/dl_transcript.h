// The transcript of a download, when the user turns transcripts on: an owner-only text file
// "quotara-dl-YYYYMMDD-HHMMSS.txt" in the working folder (another number is added when that
// name is taken), one time-stamped line per event: the session's start, what the program
// wrote on its screen (control sequences left out), how many keys were pasted (never the
// keys, nor their echo), the end, the follow-up command and its exit status. Main thread.
#pragma once

#include "pmtypes.h"

#include <cstddef>

constexpr ULONG CCHTRANSCRIPTNAME = 260; // a transcript file's name and its zero

// Starts a transcript for the next download when fOn; without one the other calls do nothing.
void TranscriptBegin(BOOL fOn);
// Starts a transcript in the file pszFileName: made owner-only when it does not exist, added to
// when it is such a file already; otherwise there is none (one line on standard output).
void TranscriptBeginAt(PCSZ pszFileName);
// One event line (printf format).
void TranscriptLine(PCSZ pszFormat, ...) __attribute__((format(printf, 1, 2)));
// What the program wrote: kept until a line is complete.
void TranscriptOutput(const char* pch, std::size_t cb);
// The pasted script's pieces of three keys or more (split at Enter, line feed and Tab) are blanked
// out of every output line from now on: a terminal that echoes typing must not bring a password
// into the file. The pieces are wiped when the transcript ends.
void TranscriptRedact(PCSZ pszScript);
// Writes the last partial output line and ends the transcript.
void TranscriptEnd(void);
// The file name of the transcript being written, or of the last one ("" when none).
PCSZ TranscriptFileName(void);
