// The download sequence: arming the next schedule entry, waiting for its moment, starting the
// session, the three delays (a timer each: the window, the clock and the session window stay
// alive), pasting the key script into that session, seeing the session's end, the entry's
// follow-up command (run without blocking, ended at its time limit so that the next entry
// still runs), removing the entry that ran and arming the next.
// A manual download (a chosen key file, the test download, the automatic start) is the same
// sequence without the follow-up and without touching the schedule.
//
// One download at a time: a manual start is refused with a message unless the sequence is
// idle, and an entry whose moment comes while a download runs waits until it has ended.
// The main window's procedure calls in here from its commands and timers (all on the client
// window). The Prodigy program and key file of the current download are the settings of the
// run (run_settings.h); the delays follow ulHardwareDelay. Main thread.
#pragma once

#include "pmtypes.h"

// Timers of the client window.
constexpr ULONG ID_SESSIONTIMER = 1;       // one delay after the start delay: the session's window
constexpr ULONG ID_LOADTIMER = 2;          // one more delay: the key playback
constexpr ULONG ID_ENDTIMER = 3;           // every 10 s: has the session ended?
constexpr ULONG ID_DLTIMER = 5;            // every second: has the armed moment passed?
constexpr ULONG ID_AUTOSTARTTIMER = 6;     // 30 s after creation with the automatic start
constexpr ULONG ID_STARTDELAYTIMER = 7;    // the first delay after the session start
constexpr ULONG ID_SESSIONLIMITTIMER = 8;  // a session running too long is hung up
constexpr ULONG ID_FOLLOWUPLIMITTIMER = 9; // a follow-up command running too long is ended
constexpr ULONG ENDCHECK_MS = 10000;
constexpr ULONG DLCHECK_MS = 1000;
constexpr ULONG AUTOSTART_MS = 30000;
constexpr LONGLONG CATCHUP_DELAY_S = 60; // a missed entry runs this long after the start

enum DLPHASE {
    DLPHASE_IDLE,     // no download runs
    DLPHASE_PENDING,  // a start is posted
    DLPHASE_STARTING, // session started, the first two delays
    DLPHASE_LOADING,  // the session's window sampled, the third delay
    DLPHASE_PLAYING,  // script pasted (or not), waiting for the end
    DLPHASE_FOLLOWUP  // the follow-up command runs
};
DLPHASE DLPhase(void);
// The session of the running download, 0 when none has been started.
ULONG DLSessionId(void);
BOOL DLIsArmed(void);
// How often the armed moment has been checked since the start (wraps at 65536).
USHORT DLArmChecks(void);
extern BOOL bManualDL; // the running download was started by hand

// Entries whose moment passed before lMissedBefore (the start) wait until lNotBefore.
void DLHoldMissed(LONGLONG lMissedBefore, LONGLONG lNotBefore);

// A download of its own, without the window's schedule (quotara-track download): the sequence
// of a scheduled entry on pszProgram and pszKeyFile, then the follow-up pszCmd (null or empty:
// none). ulLimitMinutes, when not 0, bounds the session instead of the profile's limit;
// pszTranscript, when not null, names the transcript file (made owner-only, or added to when
// it is such a file already) instead of the profile's choice. When it is over, UM_DOWNLOADENDED
// is posted to hwnd with mp1 the DLOUTCOME and mp2 the follow-up's exit status. 0 when a
// download runs already.
struct DLONESHOT {
    PCSZ pszProgram;
    PCSZ pszKeyFile;
    PCSZ pszCmd;
    ULONG ulLimitMinutes;
    PCSZ pszTranscript;
};
enum DLOUTCOME {
    DLOUTCOME_ENDED,     // the session ended by itself; the follow-up ran (mp2 its status)
    DLOUTCOME_HUNGUP,    // the session was hung up at its limit
    DLOUTCOME_NOKEYS,    // the key file could not be read or was refused: nothing was typed
    DLOUTCOME_NOSESSION, // the program could not be started
};
BOOL DLStartOneShot(HWND hwnd, const DLONESHOT* pos);

// Command 277: arms entry 0, or with an empty schedule reports the end of the scheduled
// downloads ("Downloading completed successfully..." when every one started).
void DLArm(HWND hwnd);
// The schedule's entry 0 may have changed (an add): the armed moment follows it.
void DLScheduleChanged(HWND hwnd);
// A manual download with pszKeyFile (null: the current key file). 1 when it is started; 0 after
// the message when a download runs.
BOOL DLStartManual(HWND hwnd, PCSZ pszKeyFile);
// Whether a manual start would be taken now; otherwise shows the message first.
BOOL DLCanStartManual(HWND hwnd);
// Command 264: start the session.
void DLStartSession(HWND hwnd);
// Command 265: play the key file.
void DLPlayKeys(HWND hwnd);
// A timer of the client: 1 when it was one of the sequence's.
BOOL DLTimer(HWND hwnd, ULONG ulTimer);
// UM_FOLLOWUPENDED.
void DLFollowUpEnded(HWND hwnd, ULONG idCommand, ULONG ulStatus);
// The automatic start at program start: timer 6.
void DLStartAutomatic(HWND hwnd);
// Program end: hangs up a running session, removes the test key file, ends a transcript.
void DLEndProgram(void);
