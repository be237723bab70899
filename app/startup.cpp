// Start-up of the program (Initialize) and the report of a failed start (ReportError).
#include "demo_key_file.h"
#include "doscalls.h"
#include "draw_thread.h"
#include "frame_text.h"
#include "info_window.h"
#include "main_window.h"
#include "pmhelp.h"
#include "pmwin.h"
#include "print_thread.h"
#include "program.h"
#include "readout_window.h"
#include "res_ids.h"
#include "resource_tables.h"
#include "string_table.h"
#include "text_copy.h"
#include "track_data.h"

#include <cstring>
#include <string>

// Number of the start-up step made to fail, compared in Initialize with 7, 8, 10, 14, 15 and 16;
// 0, its initial value, matches none of them.
ULONG ulInitFailStep;

namespace {

constexpr LONG CMSG_MAINQUEUE = 16384;
constexpr ULONG CB_WORKERSTACK = 8192;
constexpr PCSZ pszInfoClass = "GRAPHIC";

void DrawThreadEntry(ULONG_PTR ulParm) {
    DrawThread(reinterpret_cast<PPARM>(ulParm));
}
void PrintThreadEntry(ULONG_PTR ulParm) {
    PrintThread(reinterpret_cast<PPARM>(ulParm));
}

// Tested ahead of the real call, so a forced failure skips that call: with 15 no draw thread is
// created and tidDraw stays TID_NONE.
BOOL StepFails(ULONG ulStep) {
    return ulInitFailStep == ulStep;
}

// Keeps the message for ReportError and returns the 0 that Initialize passes on, so a failing step
// ends in one return.
BOOL Fail(ULONG ulStringId) {
    CopyText(Parm.szErrorText, sizeof Parm.szErrorText, GetString(Parm.hab, ulStringId, FALSE));
    return 0;
}

// Zeroes the record first, then sets the fields whose starting value is not 0. The zero handles
// matter after a failed start: EndProgram skips the windows, queue and print thread that were
// never made. For the draw thread that mark is TID_NONE instead.
void ResetParm(void) {
    std::memset(&Parm, 0, sizeof Parm);
    Parm.fEraseBackground = 1;
    Parm.fPrintItemEnabled = 1;
    Parm.tidDraw = TID_NONE;
    Parm.lDrawKind = -1;
    Parm.DrawState.rclBounds = {BOUNDS_UNMEASURED, BOUNDS_UNMEASURED, BOUNDS_UNMEASURED,
                                BOUNDS_UNMEASURED};
    Parm.DrawState.fGoAhead = 1;
    Parm.fStopDrawValue = 1;
}

void CreateSemaphores(void) {
    DosCreateMutexSem(nullptr, &Parm.hmtxDraw, DC_SEM_SHARED, FALSE);
    DosCreateMutexSem(nullptr, &hmtxsemTrackData, DC_SEM_SHARED, FALSE);
    // The two ended events start posted, the two ready events reset. EndDrawThread and
    // EndPrintThread therefore reset the ended events before they ask a worker to quit; otherwise
    // their wait would return at once.
    DosCreateEventSem(nullptr, &Parm.hevDrawEnded, DC_SEM_SHARED, TRUE);
    DosCreateEventSem(nullptr, &Parm.hevPrintEnded, DC_SEM_SHARED, TRUE);
    DosCreateEventSem(nullptr, &Parm.hevDrawReady, DC_SEM_SHARED, FALSE);
    DosCreateEventSem(nullptr, &Parm.hevPrintReady, DC_SEM_SHARED, FALSE);
}

// Without a help instance the program runs on; the user is told once.
void CreateHelpInstance(void) {
    HELPINIT hini = {};
    hini.cb = sizeof hini;
    // A high word of 0xFFFF tells the help manager that the low word is a help table's resource
    // id, not an address.
    hini.phtHelpTable = 0xFFFF0000u | ID_RESOURCE;
    hini.pszHelpWindowTitle = Parm.pszTitle;
    hini.fShowPanelId = CMIC_HIDE_PANEL_ID;
    hini.pszHelpLibraryName = "QUOTARA.HLP";
    Parm.hwndHelp = WinCreateHelpInstance(Parm.hab, &hini);
    // A handle alone is not success: an instance can come back with an error code set. Such an
    // instance is destroyed below and its handle zeroed, so that Initialize does not associate it
    // and EndProgram does not destroy it again.
    if (Parm.hwndHelp && hini.ulReturnCode == 0)
        return;
    // Where it looked, so that a user who started the program elsewhere can tell why.
    CHAR szPlaces[1024] = "";
    WinQueryHelpLibraryPlaces(szPlaces, sizeof szPlaces);
    const std::string strText = std::string(GetString(Parm.hab, IDS_NOHELP, FALSE)) + "\n\n" +
                                hini.pszHelpLibraryName +
                                " is in none of these folders: " + szPlaces + ".";
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, strText.c_str(), Parm.pszTitle, 1,
                  MB_OK | MB_MOVEABLE);
    if (Parm.hwndHelp)
        WinDestroyHelpInstance(Parm.hwndHelp);
    Parm.hwndHelp = 0;
}

void AddSwitchEntry(void) {
    SWCNTRL swctl = {};
    TID tid;
    swctl.hwnd = Parm.hwndFrame;
    WinQueryWindowProcess(Parm.hwndFrame, &swctl.idProcess, &tid);
    swctl.uchVisibility = SWL_VISIBLE;
    swctl.fbJump = SWL_JUMPABLE;
    CopyText(swctl.szSwtitle, sizeof swctl.szSwtitle, Parm.pszTitle);
    WinAddSwitchEntry(&swctl);
}

} // namespace

// Returns 1 when every required step succeeded and 0 at the first that did not. Nothing is undone
// here: what was already made stays recorded in Parm, where EndProgram finds it. The worker
// threads come last, when the windows and semaphores exist.
BOOL Initialize(void) {
    ResetParm();
    CreateSemaphores();

    WinSetResources(&resQuotara);
    WinSetDialogTemplates(apdlgQuotara, cdlgQuotara);
    if (!(Parm.hab = WinInitialize(0)))
        return 0;
    RemoveLeftDemoKeyFile(); // a run that was killed could not
    // Must precede the class registration, since the title is also the main window's class name.
    // Parm owns the text until EndProgram frees it.
    Parm.pszTitle = GetString(Parm.hab, IDS_TITLE, TRUE);
    if (!Parm.pszTitle)
        return 0;
    if (!(Parm.hmq = WinCreateMsgQueue(Parm.hab, CMSG_MAINQUEUE)))
        return 0;
    Parm.hptrWait = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
    Parm.hptrArrow = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);

    if (StepFails(7) || !WinRegisterClass(Parm.hab, Parm.pszTitle, WndProc,
                                          CS_SIZEREDRAW | CS_SYNCPAINT | CS_CLIPCHILDREN, 0))
        return 0;
    if (StepFails(8) || !WinRegisterClass(Parm.hab, pszInfoClass, WndProcI, 0, 4))
        return Fail(IDS_NOINFOCLASS);

    CreateHelpInstance();

    ULONG flCreate = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINMAX |
                     FCF_SHELLPOSITION | FCF_ICON | FCF_ACCELTABLE;
    // A skipped call leaves hwndFrame at the 0 from ResetParm, so the test below catches a forced
    // and a real failure alike.
    if (!StepFails(10))
        Parm.hwndFrame =
            WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flCreate, Parm.pszTitle, Parm.pszTitle,
                               WS_VISIBLE | WS_CLIPCHILDREN, 0, ID_RESOURCE, &Parm.hwndClient);
    if (!Parm.hwndFrame)
        return Fail(IDS_NOWINDOW);
    if (Parm.hwndHelp)
        WinAssociateHelpInstance(Parm.hwndHelp, Parm.hwndFrame);
    AddSwitchEntry();

    if (!StepFails(14))
        Parm.hwndInfo = WinCreateWindow(Parm.hwndClient, pszInfoClass, pszInfoClass,
                                        WS_CLIPCHILDREN | WS_SAVEBITS, 0, 0, 1, 1, Parm.hwndClient,
                                        HWND_TOP, ID_RESOURCE, &Parm, nullptr);
    if (!Parm.hwndInfo)
        return Fail(IDS_NOINFOWINDOW);
    // Without the readout the program runs on; only the day under the pointer is not shown.
    CreateReadoutWindow(&Parm);

    TID tid;
    if (StepFails(15) ||
        DosCreateThread(&tid, DrawThreadEntry, reinterpret_cast<ULONG_PTR>(&Parm),
                        CREATE_READY | STACK_COMMITTED, CB_WORKERSTACK) != NO_ERROR)
        return Fail(IDS_NODRAWTHREAD);
    // Stored only once the thread exists, because EndProgram decides by these ids which workers to
    // stop and wait for. If the print thread then fails to start, tidPrint is still 0 and only the
    // draw thread is ended.
    Parm.tidDraw = tid;
    if (StepFails(16) ||
        DosCreateThread(&tid, PrintThreadEntry, reinterpret_cast<ULONG_PTR>(&Parm),
                        CREATE_READY | STACK_COMMITTED, CB_WORKERSTACK) != NO_ERROR)
        return Fail(IDS_NOPRINTTHREAD);
    Parm.tidPrint = tid;

    SetCharWidth(Parm.hwndClient);
    return 1;
}

void ReportError(void) {
    // Without a window system there is no box to show; the layer has said why already.
    if (!Parm.hab)
        return;
    // A start that failed before the frame existed has only the desktop to own the box.
    HWND hwndOwner = Parm.hwndFrame ? Parm.hwndFrame : HWND_DESKTOP;
    WinMessageBox(HWND_DESKTOP, hwndOwner, Parm.szErrorText, nullptr, 0,
                  MB_OK | MB_ERROR | MB_MOVEABLE);
}
