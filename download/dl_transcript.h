// The transcript of a download, when the user turns transcripts on: an owner-only text file
// "quotara-dl-YYYYMMDD-HHMMSS.txt" in the working folder (another number is added when that
// name is taken), one time-stamped line per event: the session's start, what the program
// wrote on its screen (control sequences left out), how many keys were pasted (never the
// keys, nor their echo) or why none were, the end and why, the follow-up command with its
// output and its exit status (or its time limit).
//
// Bounds: output is recorded up to 10 MB per transcript, and one line at the end tells how
// much more was left out; the newest 100 transcripts are kept, older ones are removed when a
// new one starts.
//
// Typing: from the first pasted key of a line until the program's next line end after that
// line's end (at most 2 s after it, on the layer clock; a terminal's own echo of a line end is
// not the program's), no output is recorded whatever it
// looks like, so neither an echo nor a program that redraws its line after each key brings a
// piece of a password into the file; one line "[N bytes of output while keys were typed left
// out]" stands in for it. Main thread.
#pragma once

#include "pmtypes.h"

#include <cstddef>

constexpr ULONG CCHTRANSCRIPTNAME = 260; // a transcript file's name and its zero
constexpr unsigned long long CBTRANSCRIPTOUTPUT = 10ull * 1024 * 1024;
constexpr ULONG MAXTRANSCRIPTS = 100;
constexpr long TYPINGQUIET_MS = 2000;

// Starts a transcript for the next download when fOn; without one the other calls do nothing.
void TranscriptBegin(BOOL fOn);
// Starts a transcript in the file pszFileName: made owner-only when it does not exist, added to
// when it is such a file already; otherwise there is none (one line on standard output).
void TranscriptBeginAt(PCSZ pszFileName);
// One event line (printf format).
void TranscriptLine(PCSZ pszFormat, ...) __attribute__((format(printf, 1, 2)));
// What the session's program wrote: kept until a line is complete.
void TranscriptOutput(const char* pch, std::size_t cb);
// What the follow-up command wrote (its standard output and error).
void TranscriptCommandOutput(const char* pch, std::size_t cb);
// A pasted key was typed into the session: fLineEnd for Enter or a line feed, fEchoed when the
// terminal echoes typing itself (its echo of that line end is then one line end more to pass).
void TranscriptKeyTyped(BOOL fLineEnd, BOOL fEchoed);
// The pasted script's pieces of three keys or more (split at Enter, line feed and Tab) are blanked
// out of every output line from now on, in case a program echoes one later. The pieces are
// wiped when the transcript ends.
void TranscriptRedact(PCSZ pszScript);
// Writes the last partial output lines, what was left out, and ends the transcript.
void TranscriptEnd(void);
// The file name of the transcript being written, or of the last one ("" when none).
PCSZ TranscriptFileName(void);
