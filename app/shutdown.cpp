// Shutdown of the program (EndProgram).
#include "dl_sequence.h"
#include "doscalls.h"
#include "draw_flags.h"
#include "draw_thread.h"
#include "pmhelp.h"
#include "pmwin.h"
#include "print_thread.h"
#include "program.h"
#include "track_data.h"
#include "track_load_symbol.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

void EndDrawThread(void) {
    if (Parm.tidDraw == TID_NONE)
        return;
    // A worker started just before a failing start-up step may not have made its queue yet;
    // its start is waited for, so that the quit request is not lost.
    const WORKERSTART ws = DrawWorkerStart(&Parm);
    WorkerQueue(&ws);
    SetStopDrawValue(&Parm, 1);
    SendCommand(&Parm, UM_STOP, 0);
    ULONG ulPostCount;
    DosResetEventSem(Parm.hevDrawEnded, &ulPostCount);
    if (SendCommand(&Parm, UM_QUIT, 0))
        WinWaitEventSem(Parm.hevDrawEnded, SEM_INDEFINITE_WAIT);
}

void EndPrintThread(void) {
    if (Parm.tidPrint == 0)
        return;
    const WORKERSTART ws = PrintWorkerStart(&Parm);
    HMQ hmqPrint = WorkerQueue(&ws);
    // Requests still waiting are dropped, so the end waits for one bounded job at most.
    StopPrinting();
    ULONG ulPostCount;
    DosResetEventSem(Parm.hevPrintEnded, &ulPostCount);
    if (hmqPrint && WinPostQueueMsg(hmqPrint, UM_QUIT, 0, 0))
        WinWaitEventSem(Parm.hevPrintEnded, SEM_INDEFINITE_WAIT);
}

} // namespace

void EndProgram(void) {
    // A download's session, its test key file and its transcript do not outlive the program.
    DLEndProgram();
    if (Parm.hwndHelp) {
        WinDestroyHelpInstance(Parm.hwndHelp);
        Parm.hwndHelp = 0;
    }
    EndDrawThread();
    EndPrintThread();
    if (Parm.tidDraw != TID_NONE)
        DosWaitThread(&Parm.tidDraw, DCWW_WAIT);
    if (Parm.tidPrint != 0)
        DosWaitThread(&Parm.tidPrint, DCWW_WAIT);

    if (Parm.hwndInfo)
        WinDestroyWindow(Parm.hwndInfo);
    if (Parm.hwndFrame)
        WinDestroyWindow(Parm.hwndFrame);
    Parm.hwndInfo = Parm.hwndFrame = Parm.hwndClient = 0;
    if (Parm.hmq)
        WinDestroyMsgQueue(Parm.hmq);
    if (Parm.hab)
        WinTerminate(Parm.hab);
    Parm.hmq = 0;
    Parm.hab = 0;

    DosCloseMutexSem(Parm.hmtxDraw);
    DosCloseMutexSem(hmtxsemTrackData);
    DosCloseEventSem(Parm.hevDrawEnded);
    DosCloseEventSem(Parm.hevPrintEnded);
    DosCloseEventSem(Parm.hevDrawReady);
    DosCloseEventSem(Parm.hevPrintReady);
    hmtxsemTrackData = 0;

    ReleaseTrack();

    std::free(Parm.pszTitle);
    Parm.pszTitle = nullptr;
}
