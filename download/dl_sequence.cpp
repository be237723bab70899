/*
 * Drives a download as a state machine on the one record run, moved on by posted commands and
 * timers so that the message loop keeps turning between steps. A start sets DLPHASE_PENDING and
 * posts IDM_STARTDL; DLStartSession, three delay timers and DLPlayKeys follow, then the end timer
 * finds the session gone and SessionEnded starts the follow-up or finishes. Finishing resets run,
 * and that is what lets the next start in. Scheduled, manual and one-shot downloads share this
 * path and part at the finish, by bManualDL and run.fOneShot. szProdigyPath and szKeyFileName
 * carry the choice as far as DLStartSession, which copies them into run.
 */
#include "dl_sequence.h"

#include "clock.h"
#include "demo_key_file.h"
#include "dl_options.h"
#include "dl_schedule.h"
#include "dl_schedule_store.h"
#include "dl_session.h"
#include "dl_time.h"
#include "dl_transcript.h"
#include "doscalls.h"
#include "dosprocess.h"
#include "dossession.h"
#include "draw_inputs.h"
#include "hardware_speed.h"
#include "key_script.h"
#include "parm.h"
#include "pmclipboard.h"
#include "pmwin.h"
#include "res_ids.h"
#include "run_settings.h"
#include "show_dl_time.h"
#include "text_copy.h"

#include <cstdio>
#include <cstring>

// With this and run.fOneShot both 0, the finish treats the run as a schedule entry and changes the
// table.
BOOL bManualDL;

namespace {

// Why a session ended, for the transcript.
enum class SessionEnd { Running, ProgramEnded, WindowClosed, Limit, Quit };

// The download that runs: what it started with, so that arming another entry or choosing
// another key file meanwhile changes nothing of it.
struct DLRUN {
    // DLStartSession, DLPlayKeys and DLFollowUpEnded return at once in a phase that is not theirs,
    // so a stale message does nothing.
    DLPHASE phase = DLPHASE_IDLE;
    CHAR szProgram[CCHDLPATH] = {};
    CHAR szKeyFile[256] = {};
    CHAR szCmd[CCHDLCMD] = {};
    // Identifies the entry by its moment, not its place: places shift when entries are added or
    // deleted during the run.
    LONGLONG lEntryTime = 0; // the schedule entry that runs (scheduled downloads)
    ULONG idSession = 0;
    ULONG idCommand = 0;
    SessionEnd end = SessionEnd::Running;
    BOOL fFollowUpStopped = 0; // ended at its limit
    BOOL fOneShot = 0;         // a download of its own (DLStartOneShot)
    HWND hwndNotify = 0;       // told when a download of its own is over
    ULONG ulLimitMinutes = 0;
    CHAR szTranscript[CCHTRANSCRIPTNAME] = {};
    BOOL fKeysFailed = 0; // the key file could not be read or was refused
    ULONG ulStatus = 0;   // the follow-up's exit status
};

DLRUN run;
// Set while timer 5 watches lDownloadTime. ArmTimer clears it when it takes the entry, and DLArm
// sets it again.
BOOL bArmed;
HWND hwndFocus;       // the session's client, sampled one delay after the start delay
USHORT usDLTicks;     // expiries of timer 5 since the start; wraps
ULONG ulFailedRuns;   // scheduled downloads of this round whose session did not start
LONGLONG lHeldBefore; // entries missed before the start wait until lHeldUntil
LONGLONG lHeldUntil;

// Asked at each timer start, so a changed ulHardwareDelay counts from the next delay of a run
// already going.
ULONG Delay(void) {
    return ulHardwareDelay;
}

// Posted, not sent: the caller returns first, so the next step finds run and the timers settled
// and successive entries do not nest on the stack.
void PostCommand(USHORT usCommand) {
    WinPostMsg(Parm.hwndFrame, WM_COMMAND, MPFROMSHORT(usCommand),
               MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

// Timers 5 and 6 are left out: an armed entry must still be watched after a manual download has
// ended.
void StopTimers(HWND hwnd) {
    for (ULONG ulTimer : {ID_STARTDELAYTIMER, ID_SESSIONTIMER, ID_LOADTIMER, ID_ENDTIMER,
                          ID_SESSIONLIMITTIMER, ID_FOLLOWUPLIMITTIMER})
        WinStopTimer(Parm.hab, hwnd, ulTimer);
}

// Needs at least one entry in the table. A session already started is not disturbed, since it
// works on the copies in run.
void ArmEntry0(void) {
    CopyText(szKeyFileName, sizeof szKeyFileName, setDL[0].szKeyFile);
    CopyText(szProdigyPath, sizeof szProdigyPath, setDL[0].szPath);
    SetDownloadTime(&Parm, setDL[0].lTime);
}

// A tick still queued after this finds bArmed 0, and ArmTimer then only stops the timer again.
void Disarm(HWND hwnd) {
    WinStopTimer(Parm.hab, hwnd, ID_DLTIMER);
    bArmed = 0;
    SetDownloadTime(&Parm, 0);
}

// Entry 0 is always the armed one.
void RearmIfNeeded(HWND hwnd) {
    // Also the case while a scheduled entry runs: what it needs must not be replaced by the new
    // entry 0.
    if (!bArmed)
        return;
    // Moments are compared, so an earlier entry added in front is armed at once, while a change
    // further back leaves the armed one as it is.
    if (usNumOfDLSchedule == 0)
        Disarm(hwnd);
    else if (setDL[0].lTime != lDownloadTime)
        ArmEntry0();
}

void SessionOutput(PVOID, PCSZ pchBytes, ULONG cb) {
    TranscriptOutput(pchBytes, cb);
}

void SessionEvent(PVOID, ULONG ulEvent, ULONG ulDetail) {
    switch (ulEvent) {
    case SESSION_EVENT_KEY:
    case SESSION_EVENT_ENTER:
        TranscriptKeyTyped(ulEvent == SESSION_EVENT_ENTER, ulDetail != 0);
        break;
    case SESSION_EVENT_ENDED:
        // The first reason stands. SessionLimitTimer sets Limit before it stops the session, so
        // the end event that follows cannot turn it into ProgramEnded.
        if (run.end == SessionEnd::Running)
            run.end = SessionEnd::ProgramEnded;
        break;
    case SESSION_EVENT_HUNG_UP:
        if (run.end == SessionEnd::Running)
            run.end = SessionEnd::WindowClosed;
        break;
    default:
        break;
    }
}

void CommandOutput(PVOID, PCSZ pchBytes, ULONG cb) {
    TranscriptCommandOutput(pchBytes, cb);
}

PCSZ SessionEndText(void) {
    switch (run.end) {
    case SessionEnd::ProgramEnded:
        return "the program ended";
    case SessionEnd::WindowClosed:
        return "the session window was closed";
    case SessionEnd::Limit:
        return "hung up at the session limit";
    case SessionEnd::Quit:
        return "Quotara was quit";
    case SessionEnd::Running:
        break;
    }
    // Reached when the end timer found no window but no event had told why.
    return "the session is gone";
}

void ReportRefusedStart(HWND hwnd) {
    WinMessageBox(HWND_DESKTOP, hwnd, "A download is running. Start another one when it has ended.",
                  Parm.pszTitle, 0, MB_OK | MB_WARNING | MB_MOVEABLE);
}

// A repeating entry that ran gets its next moment after the one that ran (and after now: a run
// that took long skips what passed meanwhile), in its place; any other entry leaves the table.
void RescheduleOrRemove(LONGLONG lRan) {
    const LONG lPlace = FindDLSchedule(lRan);
    if (lPlace < 0)
        return;               // deleted while it ran
    static DLSCHEDULE dlNext; // main thread only; too large for a small stack
    dlNext = setDL[lPlace];
    const LONGLONG lNow = static_cast<LONGLONG>(platform::clock::calendar_now());
    // The later of the two moments is the base. With a rule due daily at 06:00, an entry that ran
    // on Monday and was over on Wednesday at 07:00 counts from Wednesday and gets Thursday 06:00.
    if (NextDLMoment(dlNext.uchRuleHour, dlNext.uchRuleMinute, dlNext.uchRepeat,
                     lRan > lNow ? lRan : lNow, &dlNext.lTime) &&
        SetDLTextsFromMoment(&dlNext)) {
        if (ReplaceDLSchedule(&Parm, lRan, &dlNext))
            return;
        std::fprintf(stderr, "Repeating download not scheduled again: its next moment is taken\n");
    }
    // The entry must go even when its next moment is taken: left in place with a moment already
    // past, it would fall due again at once.
    RemoveDLSchedule(&Parm, lRan);
}

void NotifyOneShot(DLOUTCOME outcome) {
    // Both values are taken out before the reset clears them. The reset comes before the post, so
    // that the receiver finds the sequence idle and can start another download.
    const HWND hwndNotify = run.hwndNotify;
    const ULONG ulStatus = run.ulStatus;
    run = DLRUN{};
    TranscriptEnd();
    WinPostMsg(hwndNotify, UM_DOWNLOADENDED, MPFROMLONG(outcome), MPFROMLONG(ulStatus));
}

// The run is over: the schedule entry that ran leaves the table (or repeats) and the next one
// is armed.
void FinishScheduled(HWND hwnd) {
    if (run.fOneShot) {
        // The limit outranks a failed key file: a session that got no keys and then sat until its
        // limit reports DLOUTCOME_HUNGUP.
        NotifyOneShot(run.end == SessionEnd::Limit ? DLOUTCOME_HUNGUP
                      : run.fKeysFailed            ? DLOUTCOME_NOKEYS
                                                   : DLOUTCOME_ENDED);
        return;
    }
    // Must come before run is reset, which clears lEntryTime.
    RescheduleOrRemove(run.lEntryTime);
    SaveDLSchedule();
    run = DLRUN{};
    TranscriptEnd();
    // Has an effect only when DLArm was called during the run: the armed moment may then be that
    // of the entry just removed.
    RearmIfNeeded(hwnd);
    PostCommand(IDM_STARTAUTODL);
}

// Leaves the table and the arming alone. An entry that was armed kept its timer during the manual
// run, and a later tick takes it now that the phase is idle.
void FinishManual(void) {
    bManualDL = 0;
    run = DLRUN{};
    TranscriptEnd();
}

void SessionDidNotStart(HWND hwnd, APIRET rc) {
    TranscriptLine("session could not be started: return code = %lu",
                   static_cast<unsigned long>(rc));
    DeleteDemoKeyFile();
    if (bManualDL) {
        // Finished before the box opens: the box runs a message loop of its own, and timers or
        // commands arriving meanwhile must find the sequence idle.
        FinishManual();
        CHAR szText[120];
        std::snprintf(szText, sizeof szText,
                      "The download session could not be started: return code = %lu",
                      static_cast<unsigned long>(rc));
        WinMessageBox(HWND_DESKTOP, hwnd, szText, Parm.pszTitle, 0, MB_OK | MB_ERROR | MB_MOVEABLE);
        return;
    }
    if (run.fOneShot) {
        NotifyOneShot(DLOUTCOME_NOSESSION);
        return;
    }
    // Its follow-up command would work on a capture that was never made.
    ulFailedRuns++;
    std::fprintf(stderr, "Scheduled download skipped: its session did not start\n");
    // The entry leaves the table or repeats as after a good run, so one program that cannot start
    // does not hold up the later entries.
    FinishScheduled(hwnd);
}

void SessionEnded(HWND hwnd) {
    // Without this the end timer would find the session gone again during the follow-up and start
    // the command a second time.
    StopTimers(hwnd);
    TranscriptLine("session end: %s", SessionEndText());
    DeleteDemoKeyFile();
    // Covers the runs in which DLPlayKeys returned before its own wipe or was never reached.
    WipeKeyStrokes();
    if (bManualDL) {
        FinishManual();
        return;
    }
    // Runs however the session ended, a hang-up at the limit included.
    if (run.szCmd[0] != '\0') {
        TranscriptLine("follow-up command: %s", run.szCmd);
        ULONG idCommand = 0;
        // With a transcript its output goes there; otherwise it shares this program's.
        const APIRET rc = dlOptions.fTranscripts
                              ? DosStartCommandWithOutput(run.szCmd, hwnd, UM_FOLLOWUPENDED,
                                                          CommandOutput, nullptr, &idCommand)
                              : DosStartCommand(run.szCmd, hwnd, UM_FOLLOWUPENDED, &idCommand);
        if (rc == NO_ERROR) {
            run.phase = DLPHASE_FOLLOWUP;
            // DLFollowUpEnded compares this id, so the end of another command does not finish this
            // run.
            run.idCommand = idCommand;
            WinStartTimer(Parm.hab, hwnd, ID_FOLLOWUPLIMITTIMER,
                          dlOptions.ulFollowUpLimitMinutes * 60 * 1000);
            return;
        }
        std::fprintf(stderr, "Follow-up command could not be started: return code = %lu\n",
                     static_cast<unsigned long>(rc));
        TranscriptLine("follow-up command could not be started: return code = %lu",
                       static_cast<unsigned long>(rc));
    }
    // Reached without a command and also when it could not be started: neither may stop the
    // schedule.
    FinishScheduled(hwnd);
}

void ArmTimer(HWND hwnd) {
    if (!bArmed) {
        WinStopTimer(Parm.hab, hwnd, ID_DLTIMER);
        return;
    }
    const LONGLONG lNow = static_cast<LONGLONG>(platform::clock::calendar_now());
    const USHORT usTick = usDLTicks++;
    // Started at 12:00:00 with a hold until 12:01:00, an entry of 11:30 waits for 12:01:00, while
    // one of 12:00:00 is not held. Both bounds are 0 until DLHoldMissed is called, and then
    // nothing is held.
    const BOOL fHeld = lDownloadTime < lHeldBefore && lNow < lHeldUntil;
    // Strictly later: an entry for 06:00:00 is taken at the first tick from 06:00:01 on.
    if (lNow > lDownloadTime && !fHeld && run.phase == DLPHASE_IDLE && usNumOfDLSchedule > 0) {
        WinStopTimer(Parm.hab, hwnd, ID_DLTIMER);
        // Cleared before the command is posted: a schedule change arriving before DLStartSession
        // would otherwise make RearmIfNeeded replace the program and key file of this entry.
        bArmed = 0;
        bManualDL = 0;
        run.phase = DLPHASE_PENDING;
        run.lEntryTime = setDL[0].lTime;
        CopyText(run.szCmd, sizeof run.szCmd, setDL[0].szCmd);
        // Set again although armed before, because a manual or one-shot start may have put its own
        // key file or program there since.
        ArmEntry0();
        PostCommand(IDM_STARTDL);
        return;
    }
    // While another download runs, a due entry waits here for it to end.
    if (usTick % 10 == 0) {
        DRAWINPUTS di;
        CopyDrawInputs(&Parm, &di);
        ShowDLTime(Parm.hpsClient, &di);
    }
}

void SessionTimer(HWND hwnd) {
    // A timer goes on firing until it is stopped, so every single delay of the sequence stops its
    // own timer first.
    WinStopTimer(Parm.hab, hwnd, ID_SESSIONTIMER);
    const HWND hwndSession = DosQuerySessionWindow(run.idSession);
    // Stays 0 when the session has ended already, and DLPlayKeys then pastes nothing.
    hwndFocus = hwndSession ? WinWindowFromID(hwndSession, FID_CLIENT) : 0;
    run.phase = DLPHASE_LOADING;
    WinStartTimer(Parm.hab, hwnd, ID_LOADTIMER, Delay());
    // This poll alone finishes a session that started; SESSION_EVENT_ENDED only notes the reason.
    WinStartTimer(Parm.hab, hwnd, ID_ENDTIMER, ENDCHECK_MS);
}

void SessionLimitTimer(HWND hwnd) {
    WinStopTimer(Parm.hab, hwnd, ID_SESSIONLIMITTIMER);
    // Already gone: the end timer finishes the run, and the reason noted for it must not become
    // Limit.
    if (DosQuerySessionWindow(run.idSession) == 0)
        return;
    run.end = SessionEnd::Limit;
    // The run is not finished here. The end timer sees the window gone and takes the usual way
    // through SessionEnded.
    DosStopSession(STOP_SESSION_SPECIFIED, run.idSession);
    std::fprintf(stderr, "Download session hung up: it ran longer than %lu minutes\n",
                 static_cast<unsigned long>(dlOptions.ulSessionLimitMinutes));
    TranscriptLine("session hung up after %lu minutes",
                   static_cast<unsigned long>(dlOptions.ulSessionLimitMinutes));
}

// The follow-up command ran too long: its process group is ended, and at its end the schedule
// goes on.
void FollowUpLimitTimer(HWND hwnd) {
    WinStopTimer(Parm.hab, hwnd, ID_FOLLOWUPLIMITTIMER);
    // An expiry still queued when the command ended must not stop anything. The flag below is set
    // only if the stop succeeded; DLFollowUpEnded then reports the limit instead of the exit
    // status.
    if (run.phase != DLPHASE_FOLLOWUP)
        return;
    // Its end comes at once, after what it wrote meanwhile.
    run.fFollowUpStopped = DosStopCommand(run.idCommand) == NO_ERROR;
}

// Why nothing was typed, for the transcript.
PCSZ KeyFileResultText(KEYFILERESULT result) {
    // Each text completes the transcript line "no keys pasted: key file NAME ...", hence the
    // leading verb.
    switch (result) {
    case KEYFILE_MISSING:
        return "is missing";
    case KEYFILE_UNREADABLE:
        return "could not be read: it is not a regular file, or it may not be read";
    case KEYFILE_ZEROBYTE:
        return "was refused: it holds a zero byte";
    case KEYFILE_REFUSED:
        return "was refused: more than 128 keys or 64 lines";
    case KEYFILE_OK:
        break;
    }
    return "was read";
}

// A limit of 90 minutes gives 90 * 60 * 1000 = 5,400,000 ms. dlOptions must be loaded, and a
// one-shot's own limit put in, before this is called.
ULONG SessionLimitMs(void) {
    return dlOptions.ulSessionLimitMinutes * 60 * 1000;
}

} // namespace

DLPHASE DLPhase(void) {
    return run.phase;
}

ULONG DLSessionId(void) {
    return run.idSession;
}

USHORT DLArmChecks(void) {
    return usDLTicks;
}

BOOL DLIsArmed(void) {
    return bArmed;
}

void DLHoldMissed(LONGLONG lMissedBefore, LONGLONG lNotBefore) {
    lHeldBefore = lMissedBefore;
    lHeldUntil = lNotBefore;
}

BOOL DLStartOneShot(HWND hwnd, const DLONESHOT* pos) {
    if (run.phase != DLPHASE_IDLE)
        return 0;
    run = DLRUN{};
    run.fOneShot = 1;
    run.hwndNotify = hwnd;
    run.ulLimitMinutes = pos->ulLimitMinutes;
    if (pos->pszTranscript)
        CopyText(run.szTranscript, sizeof run.szTranscript, pos->pszTranscript);
    // A null command becomes empty text, which SessionEnded takes as no follow-up.
    CopyText(run.szCmd, sizeof run.szCmd, pos->pszCmd ? pos->pszCmd : "");
    CopyText(szProdigyPath, sizeof szProdigyPath, pos->pszProgram);
    CopyText(szKeyFileName, sizeof szKeyFileName, pos->pszKeyFile);
    bManualDL = 0;
    // Set before the command is posted, so that a second start arriving in between is refused.
    run.phase = DLPHASE_PENDING;
    PostCommand(IDM_STARTDL);
    return 1;
}

void DLArm(HWND hwnd) {
    if (usNumOfDLSchedule == 0) {
        // Disarmed before either box opens, since its message loop would go on delivering ticks.
        Disarm(hwnd);
        if (ulFailedRuns == 0) {
            WinMessageBox(HWND_DESKTOP, hwnd, "Downloading completed successfully...",
                          Parm.pszTitle, 0, MB_OK | MB_INFORMATION | MB_MOVEABLE);
        } else {
            CHAR szText[160];
            std::snprintf(szText, sizeof szText,
                          "Downloading completed: %lu scheduled download(s) could not be "
                          "started, and their commands were not run.",
                          static_cast<unsigned long>(ulFailedRuns));
            WinMessageBox(HWND_DESKTOP, hwnd, szText, Parm.pszTitle, 0,
                          MB_OK | MB_WARNING | MB_MOVEABLE);
        }
        ulFailedRuns = 0;
        return;
    }
    // A moment already past is allowed: the first tick, a second later, takes it unless it is held
    // or a download runs.
    ArmEntry0();
    bArmed = 1;
    WinStartTimer(Parm.hab, hwnd, ID_DLTIMER, DLCHECK_MS);
}

void DLScheduleChanged(HWND hwnd) {
    RearmIfNeeded(hwnd);
}

BOOL DLCanStartManual(HWND hwnd) {
    if (run.phase == DLPHASE_IDLE)
        return 1;
    ReportRefusedStart(hwnd);
    return 0;
}

BOOL DLStartManual(HWND hwnd, PCSZ pszKeyFile) {
    if (!DLCanStartManual(hwnd)) {
        if (pszKeyFile && IsDemoKeyFile(pszKeyFile))
            DeleteDemoKeyFile();
        return 0;
    }
    if (pszKeyFile)
        CopyText(szKeyFileName, sizeof szKeyFileName, pszKeyFile);
    // Only after the idle check: set during a scheduled run, it would make that run finish as a
    // manual one and leave its entry in the table.
    bManualDL = 1;
    run.phase = DLPHASE_PENDING;
    PostCommand(IDM_STARTDL);
    return 1;
}

void DLStartAutomatic(HWND hwnd) {
    WinStopTimer(Parm.hab, hwnd, ID_AUTOSTARTTIMER);
    PostCommand(IDM_AUTOSTARTDL);
}

void DLStartSession(HWND hwnd) {
    if (run.phase != DLPHASE_PENDING)
        return; // every start goes through the idle check first
    CopyText(run.szProgram, sizeof run.szProgram, szProdigyPath);
    CopyText(run.szKeyFile, sizeof run.szKeyFile, szKeyFileName);
    if (!IsDemoKeyFile(run.szKeyFile))
        DeleteDemoKeyFile(); // another key file took its place
    // Read for each start, so changed options count from the next download. The one-shot's limit
    // must follow, or the load would overwrite it.
    LoadDLOptions();
    if (run.ulLimitMinutes != 0)
        dlOptions.ulSessionLimitMinutes = run.ulLimitMinutes;
    // Begun before the session starts, so that a failed start can still write its return code
    // there.
    if (run.szTranscript[0] != '\0')
        TranscriptBeginAt(run.szTranscript);
    else
        TranscriptBegin(dlOptions.fTranscripts);
    TranscriptLine("session start: %s (%s download)", run.szProgram,
                   run.fOneShot ? "unattended"
                   : bManualDL  ? "manual"
                                : "scheduled");
    const APIRET rc = StartDos(run.szProgram, &run.idSession);
    if (rc != NO_ERROR) {
        SessionDidNotStart(hwnd, rc);
        return;
    }
    DosSetSessionOutputHook(run.idSession, SessionOutput, nullptr);
    DosSetSessionEventHook(run.idSession, SessionEvent, nullptr);
    run.phase = DLPHASE_STARTING;
    // The window of an earlier run must not receive this run's keys.
    hwndFocus = 0;
    WinStartTimer(Parm.hab, hwnd, ID_STARTDELAYTIMER, Delay());
    // Counts from the session start, so the three delays are part of the limit.
    WinStartTimer(Parm.hab, hwnd, ID_SESSIONLIMITTIMER, SessionLimitMs());
}

void DLPlayKeys(HWND hwnd) {
    if (run.phase != DLPHASE_LOADING)
        return;
    // Moved on before anything can fail: a repeated command is ignored, and after a failure the
    // session stays open until it ends or reaches its limit.
    run.phase = DLPHASE_PLAYING;
    if (hwndFocus == 0 || !WinIsWindow(Parm.hab, hwndFocus)) {
        // The session is gone already: nothing to type into; the end timer finishes the run.
        TranscriptLine("no keys pasted: the session had ended");
        DeleteDemoKeyFile();
        return;
    }
    const KEYFILERESULT result = ReadKeyStrokes(run.szKeyFile);
    // Deleted whatever the result, since the file is read only once in a run.
    if (IsDemoKeyFile(run.szKeyFile))
        DeleteDemoKeyFile();
    if (result != KEYFILE_OK) {
        run.fKeysFailed = 1;
        TranscriptLine("no keys pasted: key file %s %s", run.szKeyFile, KeyFileResultText(result));
        return;
    }
    // Told before the paste, because the session may echo the keys as soon as it gets them. A
    // negative length means too many keys, which SendOneLine reports.
    if (cchKeyScript >= 0)
        TranscriptRedact(szKeyScript);
    const ULONG ulKeys = SendOneLine(hwnd);
    // The clipboard has its own copy by now, so the script can go before the paste.
    WipeKeyStrokes();
    if (ulKeys == 0) {
        run.fKeysFailed = 1;
        TranscriptLine("no keys pasted: the clipboard could not be had");
        return;
    }
    if (WMCharDos(hwndFocus))
        TranscriptLine("%lu keys pasted", static_cast<unsigned long>(ulKeys));
    else
        TranscriptLine("the session did not take the keys");
}

BOOL DLTimer(HWND hwnd, ULONG ulTimer) {
    switch (ulTimer) {
    // With a delay of 5,000 ms the window is looked up about 10 seconds after the start, the keys
    // are pasted at about 15 and the end is first checked at about 20.
    case ID_STARTDELAYTIMER:
        WinStopTimer(Parm.hab, hwnd, ID_STARTDELAYTIMER);
        WinStartTimer(Parm.hab, hwnd, ID_SESSIONTIMER, Delay());
        return 1;
    case ID_SESSIONTIMER:
        SessionTimer(hwnd);
        return 1;
    case ID_LOADTIMER:
        WinStopTimer(Parm.hab, hwnd, ID_LOADTIMER);
        PostCommand(IDM_PLAYKEYS);
        return 1;
    case ID_ENDTIMER:
        if (DosQuerySessionWindow(run.idSession) == 0)
            SessionEnded(hwnd);
        return 1;
    case ID_DLTIMER:
        ArmTimer(hwnd);
        return 1;
    case ID_AUTOSTARTTIMER:
        DLStartAutomatic(hwnd);
        return 1;
    case ID_SESSIONLIMITTIMER:
        SessionLimitTimer(hwnd);
        return 1;
    case ID_FOLLOWUPLIMITTIMER:
        FollowUpLimitTimer(hwnd);
        return 1;
    default:
        return 0;
    }
}

void DLFollowUpEnded(HWND hwnd, ULONG idCommand, ULONG ulStatus) {
    if (run.phase != DLPHASE_FOLLOWUP || idCommand != run.idCommand)
        return;
    WinStopTimer(Parm.hab, hwnd, ID_FOLLOWUPLIMITTIMER);
    if (run.fFollowUpStopped) {
        std::fprintf(stderr, "Follow-up command ended: it ran longer than %lu minutes\n",
                     static_cast<unsigned long>(dlOptions.ulFollowUpLimitMinutes));
        TranscriptLine("follow-up command ended at its limit of %lu minutes",
                       static_cast<unsigned long>(dlOptions.ulFollowUpLimitMinutes));
    } else {
        std::fprintf(stderr, "Follow-up command exit status = %lu\n",
                     static_cast<unsigned long>(ulStatus));
        TranscriptLine("follow-up command exit status: %lu", static_cast<unsigned long>(ulStatus));
    }
    // Kept for NotifyOneShot. A scheduled run only logs it: a failing command does not stop the
    // next entry.
    run.ulStatus = ulStatus;
    FinishScheduled(hwnd);
}

void DLEndProgram(void) {
    // idSession stays set during the follow-up, so the window is asked for too; without one the
    // follow-up branch is tried.
    if (run.phase != DLPHASE_IDLE && run.idSession != 0 && DosQuerySessionWindow(run.idSession)) {
        run.end = SessionEnd::Quit;
        DosStopSession(STOP_SESSION_SPECIFIED, run.idSession);
        TranscriptLine("session end: %s", SessionEndText());
    } else if (run.phase == DLPHASE_FOLLOWUP) {
        TranscriptLine("Quotara was quit while the follow-up command ran");
    }
    // None of the finish functions is called: the entry that was running stays in the table, and
    // no end is posted for a one-shot.
    TranscriptEnd();
    DeleteDemoKeyFile();
    WipeKeyStrokes();
    run = DLRUN{};
    bArmed = 0;
    bManualDL = 0;
    ulFailedRuns = 0;
    lHeldBefore = lHeldUntil = 0;
}
