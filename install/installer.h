// The installer's state and its steps: the product files, the two folders, the progress and
// the status line, and the routines the window, the dialog and the batch run share. Every
// routine runs on the installer's main thread.
#pragma once

#include "pmtypes.h"
#include "resources.h"

constexpr USHORT NUM_MODULES = 10;
constexpr ULONG CCHDIR = 256;
// A folder field holds what still fits with the backslash appended and the zero.
constexpr ULONG CCHDIRFIELD = CCHDIR - 2;

extern char szModuleList[NUM_MODULES][80];
extern char szSourceDir[CCHDIR];
extern char szDestinationDir[CCHDIR];
extern USHORT usIndex;
extern USHORT usPercent;
extern char szWait[256];
extern char szTemp[256];
extern HAB hab;
extern HMQ hmq;
extern HWND hwndFrame;
extern HWND hwndClient;
extern ULONG flCreate;
// Set for a run without a window: messages go to standard output instead of boxes.
extern BOOL fBatch;

extern const RESOURCES resInstall;
void SetInstallDialogs(void);

// Start and end of the windowed installer (main's steps); InitInstaller returns 1 when the
// window is up, 0 after it has reported the failure.
BOOL InitInstaller(void);
void RunInstaller(void);
void EndInstaller(void);
// Maps "a:" to the installer's own folder unless the user has mapped it.
void SetSourceDrive(void);

MRESULT MyWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT ConfigDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);
void SetSysMenu(HWND hwndDlg);
void DisplayMessage(PCSZ pszText);

// The copy sequence. StartInstall readies both folders and the first file and takes the
// destination (install_record.h), waiting at most ulWaitMs for another installer: 0 after the
// message when another installation still runs. CopyNextFile copies (or keeps) the file
// usIndex, notes it in the record and sets the status line; it returns the copy's return
// code. EndInstall lets the destination go after the last file or a failure.
void SetDefaultDirs(void);
BOOL AppendBackslash(PSZ pszDir, ULONG cb);
BOOL StartInstall(ULONG ulWaitMs);
void EndInstall(void);
APIRET CopyNextFile(void);
BOOL InstallDone(void);
// The completion: the desktop object (0 when it failed), then the message that tells which
// folder to add to PATH, shown once the status line shows the completion.
BOOL CreateProgramObject(void);
void ShowPathMessage(void);
// A folder as the system names it, without its final separator (cb bytes, terminated).
void QueryShownFolder(PCSZ pszDir, PSZ pszShown, ULONG cb);
void ShowCopyError(APIRET rc);
void ShowInstallMessage(PCSZ pszText, PCSZ pszCaption, ULONG flStyle);

// Runs without a window: "--batch [--source DIR] [--dest DIR]" or "--uninstall [--dest DIR]".
// Returns the exit code, or -1 when the command line asks for the window.
int RunBatch(int argc, char* argv[]);
