// The standard file dialog: an open dialog for one file or several, or a save-as dialog for
// one file (which may not exist yet; an existing one is replaced only once the user has said
// so in the dialog), shown modally to its owner
// while the calling thread's other messages keep being dispatched (as WinProcessDlg does). It
// is the host toolkit's own file dialog in its non-native form, so it looks the same on every
// desktop; the program supplies the title, the OK button's text, the initial folder and mask,
// the initial drive, a help button and a filter procedure.
//
// The initial path in szFullFile names a folder and, after its last "\" or "/", either a mask
// ("*.TXT": the folder's files that match it, compared ignoring case, as the original file
// system did) or a file name to preselect. It is a program path (drive letter, backslashes,
// any case: paths.h). A path without a drive or root is taken in the current folder of
// pszIDrive ("C:": the working folder when it lies on that drive, else the drive's root) or,
// without pszIDrive, in the working folder; a path rooted at "\" is the host's root. A folder
// that cannot be found opens the working folder.
//
// On OK, lReturn is DID_OK and szFullFile holds the first chosen file as a program path: "X:\"
// and the rest under the drive X whose folder holds it (the initial drive first, else the
// drive with the deepest folder), or "\" and the host path with backslashes when no drive
// holds it; a host name that itself holds a backslash is given as the host path, unchanged.
// Every such path resolves back to the same file through the layer (resolve_path), and its
// first two characters are the drive to hand to the next dialog as pszIDrive. With
// FDS_MULTIPLESEL, papszFQFilename points to an array of ulFQFCount names in the same form,
// owned by the layer until WinFreeFileDlgList; without it the list is null and the count 1.
// Cancel, Esc or closing it leaves lReturn DID_CANCEL and szFullFile as it was. When a chosen
// path would not fit CCHMAXPATH, nothing is handed out: lReturn is DID_ERROR and lSRC
// FDS_ERR_PATH_TOO_LONG.
//
// The filter procedure (pfnDlgProc, or none) is the dialog's window procedure for the
// layer's messages: WM_INITDLG (mp2 the FILEDLG) before it is shown, WM_HELP (mp1 DID_HELP_PB,
// mp2 MPFROM2SHORT(CMDSRC_PUSHBUTTON, 0)) when the Help button is pressed (F1: CMDSRC_OTHER),
// WM_DESTROY when it goes; it passes the rest to WinDefFileDlgProc. The window and its handle
// are gone when WinFileDlg returns.
//
// Main thread only (the thread that runs the GUI); elsewhere, or without a GUI, WinFileDlg
// returns 0 with lSRC FDS_ERR_NO_GUI.
#pragma once

#include "dialogs.h"
#include "pmwin.h"

constexpr ULONG CCHMAXPATH = 260;

// An array of text pointers; (*papsz)[i] is the i-th name.
using PAPSZ = PSZ (*)[];

constexpr ULONG FDS_CENTER = 0x00000001;        // centred on the owner (on the screen without one)
constexpr ULONG FDS_HELPBUTTON = 0x00000008;    // a Help button that sends WM_HELP
constexpr ULONG FDS_OPEN_DIALOG = 0x00000100;   // one of the two is required
constexpr ULONG FDS_SAVEAS_DIALOG = 0x00000200; // one file, to be written
constexpr ULONG FDS_MULTIPLESEL = 0x00000400;   // several files may be chosen

constexpr LONG FDS_SUCCESSFUL = 0;
constexpr LONG FDS_ERR_INVALID_PARAMETER = 1; // no record, a short cbSize, no dialog kind
constexpr LONG FDS_ERR_NO_GUI = 2;
constexpr LONG FDS_ERR_PATH_TOO_LONG = 3;

constexpr USHORT DID_HELP_PB = 0x0102; // the Help button, as WM_HELP names it

struct FILEDLG {
    ULONG cbSize; // sizeof(FILEDLG)
    ULONG fl;     // FDS_*
    LONG lReturn; // out: DID_OK, DID_CANCEL or DID_ERROR
    LONG lSRC;    // out: FDS_SUCCESSFUL or FDS_ERR_*
    PCSZ pszTitle;
    PCSZ pszOKButton; // null: "OK"
    PFNWP pfnDlgProc; // null: WinDefFileDlgProc
    PCSZ pszIDrive;   // "C:", or null or empty for none; anything else is ignored
    CHAR szFullFile[CCHMAXPATH];
    PAPSZ papszFQFilename; // out, FDS_MULTIPLESEL only
    ULONG ulFQFCount;      // out
};

// Shows the dialog and returns a non-zero handle once it was shown, 0 when it could not be.
HWND WinFileDlg(HWND hwndParent, HWND hwndOwner, FILEDLG* pfild);
// Releases a list WinFileDlg handed out; FALSE for anything else (or a list already freed).
BOOL WinFreeFileDlgList(PAPSZ papszFQFilename);
// The dialog's own handling: WM_INITDLG answers FALSE, WM_HELP is ignored, the rest goes to
// WinDefWindowProc.
MRESULT WinDefFileDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
