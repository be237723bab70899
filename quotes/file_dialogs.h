// The program's file dialogs: one file (a key file) or several (captures to import), both with
// a help button that shows the file dialogs' help panel, the OK button "Open", and the drive
// of the last successful choice offered first. Main thread.
#pragma once

#include "file_dialog.h"
#include "pmtypes.h"

// The file dialogs' procedure: help shows panel 20832; the rest is the default.
MRESULT TemplateOpenFilterProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// pszPath (CCHMAXPATH) is the initial path and mask, and on a choice the chosen full path, also
// copied into pszResult (CCHMAXPATH). 1 when a file was chosen, 0 (nothing changed) otherwise.
BOOL OpenFileDialog(HWND hwndOwner, PCSZ pszTitle, PSZ pszPath, PSZ pszResult);
// As OpenFileDialog, with several files: *ppapszList receives the fully qualified names and
// *pulCount their number; the caller releases the list with WinFreeFileDlgList.
BOOL OpenMultiFileDialog(HWND hwndOwner, PCSZ pszTitle, PSZ pszFileSpec, PSZ pszFile,
                         PAPSZ* ppapszList, ULONG* pulCount);
