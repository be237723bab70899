/*
 * Starts the program in a windowed DOS session and brings the key script into it by way of the
 * clipboard. StartDos comes first; once the session's window is up, SendOneLine puts szKeyScript
 * on the clipboard and WMCharDos has the session paste it. The delays between these steps are left
 * to the caller. What the clipboard held before is lost.
 */
#include "dl_session.h"

#include "doscalls.h"
#include "dossession.h"
#include "key_script.h"
#include "parm.h"
#include "pmclipboard.h"
#include "pmwin.h"
#include "text_copy.h"

#include <cstdio>
#include <cstring>

APIRET StartDos(PCSZ pszProgram, ULONG* pidSession) {
    CHAR szTitle[] = "Download Session";
    CHAR szProgram[128];
    CopyText(szProgram, sizeof szProgram, pszProgram);
    CHAR achFailedModule[100] = {};
    STARTDATA sd = {};
    sd.Length = 60;
    sd.Related = SSF_RELATED_CHILD;
    sd.FgBg = SSF_FGBG_FORE;
    sd.TraceOpt = SSF_TRACEOPT_NONE;
    sd.PgmTitle = szTitle;
    sd.PgmName = szProgram;
    sd.InheritOpt = SSF_INHERTOPT_PARENT;
    sd.SessionType = SSF_TYPE_WINDOWEDVDM;
    sd.PgmControl = SSF_CONTROL_SETPOS;
    sd.InitXPos = 5;
    sd.InitYPos = 5;
    sd.InitXSize = 600;
    sd.InitYSize = 350;
    sd.ObjectBuffer = achFailedModule;
    sd.ObjectBuffLen = sizeof achFailedModule;
    PID pid = 0;
    const APIRET rc = DosStartSession(&sd, pidSession, &pid);
    if (rc != NO_ERROR) {
        std::printf("DosStartSession error: return code = %ld\n", static_cast<long>(rc));
        std::fflush(stdout);
    }
    return rc;
}

ULONG SendOneLine(HWND hwndOwner) {
    const LONG lLength = cchKeyScript;
    if (lLength < 0) {
        ShowTooManyKeys(hwndOwner);
        return 0;
    }
    HAB hab = Parm.hab;
    if (!WinOpenClipbrd(hab))
        return 0;
    PVOID pvShared = nullptr;
    // One byte more for the closing zero of CF_TEXT: 40 keys take 41 bytes.
    const ULONG cb = static_cast<ULONG>(lLength) + 1;
    if (DosAllocSharedMem(&pvShared, nullptr, cb, OBJ_GIVEABLE | PAG_COMMIT | PAG_WRITE) !=
        NO_ERROR) {
        WinCloseClipbrd(hab);
        return 0;
    }
    std::memset(pvShared, 0, cb);
    std::memcpy(pvShared, szKeyScript, cb);
    WinEmptyClipbrd(hab);
    BOOL fSet = WinSetClipbrdData(hab, reinterpret_cast<ULONG_PTR>(pvShared), CF_TEXT,
                                  CFI_POINTER | CFI_OWNERFREE | CFI_PRIVATE);
    // A block the clipboard refused is wiped before it is freed, as it holds the script.
    if (!fSet) {
        WipeMemory(pvShared, cb);
        DosFreeMem(pvShared);
    }
    WinCloseClipbrd(hab);
    return fSet ? static_cast<ULONG>(lLength) : 0;
}

BOOL WMCharDos(HWND hwndTarget) {
    // The target is the session's client window; the paste command is in the system menu of its
    // frame.
    HWND hwndSessionFrame = WinQueryWindow(hwndTarget, QW_PARENT);
    HWND hwndSysMenu = WinWindowFromID(hwndSessionFrame, FID_SYSMENU);
    BOOL fPasted = 0;
    if (hwndSysMenu) {
        // The menu command below is sent, not posted: the clipboard is emptied right after, so the
        // session must have handled the paste by then.
        WinFocusChange(HWND_DESKTOP, hwndTarget, 0);
        fPasted =
            LONGFROMMR(WinSendMsg(hwndSysMenu, MM_SELECTITEM, MPFROM2SHORT(SC_PASTE_SESSION, TRUE),
                                  MPFROM2SHORT(0, TRUE))) != 0;
    }
    // The script must not wait on the clipboard for anyone else.
    HAB hab = Parm.hab;
    if (WinOpenClipbrd(hab)) {
        WinEmptyClipbrd(hab);
        WinCloseClipbrd(hab);
    }
    return fPasted;
}
