// Dialogs: modal windows made from a template (dialog_templates.h) with a dialog procedure.
// WinLoadDlg makes the dialog and its controls hidden and sends WM_INITDLG (mp1 the control
// that will get the focus, mp2 the creation parameter; answering TRUE means the procedure set
// the focus itself). WinProcessDlg shows it modal to its owner and runs a loop of the calling
// thread's queue, dispatching every message of the thread (timers and posts to other windows
// keep working) until WinDismissDlg ends it, and returns the result given there. A WM_QUIT
// taken by the loop ends it with DID_ERROR and is posted again for the outer loop; a dialog
// destroyed while the loop runs ends it with DID_ERROR too. WinDlgBox = load, process,
// destroy.
//
// What a dialog procedure receives: WM_COMMAND (mp1 the push button's id, mp2
// MPFROM2SHORT(CMDSRC_PUSHBUTTON, 0)) posted when a push button is pressed, and DID_CANCEL
// (CMDSRC_OTHER) for Esc; WM_HELP when a help-style button is pressed or F1 is typed; WM_CONTROL
// (mp1 MPFROM2SHORT(control id, notification), mp2 the control) for control notifications
// (controls.h); WM_CLOSE when the window manager closes it; WM_SYSCOMMAND from its system menu
// (system_menu.h). WinDefDlgProc: WM_COMMAND dismisses with the command's id; WM_CLOSE posts
// DID_CANCEL; WM_SYSCOMMAND SC_CLOSE sends WM_CLOSE and SC_MOVE starts a keyboard move; WM_HELP
// shows the help-table entry of the dialog's id through the help instance of its owner's frame.
// Main thread only (the thread that runs the GUI).
#pragma once

#include "pmwin.h"

constexpr ULONG DID_OK = 1;
constexpr ULONG DID_CANCEL = 2;
constexpr ULONG DID_ERROR = 0xFFFF;

// Sent by WinSetWindowText to a control so it shows its new text.
constexpr ULONG WM_SETWINDOWPARAMS = 0x000B;

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams);
ULONG WinProcessDlg(HWND hwndDlg);
ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams);
BOOL WinDismissDlg(HWND hwndDlg, ULONG result);
MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2);
// The text of a control: at most cch bytes with the terminating zero; returns its length.
LONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cch, PSZ buf);
BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ text);
