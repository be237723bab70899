// The help manager: a help instance on a help library and a help table from the resources.
// The instance is a window handle; HM_DISPLAY_HELP sent to it (mp1 the panel number, mp2
// HM_RESOURCEID) shows the panel in the help window and answers 0, or answers the error code and
// sends HM_ERROR with the code to the associated window when the panel cannot be shown.
// F1 in an associated frame shows the extended help panel of the frame's help-table entry, or
// the panel of the menu item under the pointer while a menu is open.
//
// Help library format (a text file, UTF-8): a line ".panel NUMBER TITLE" starts a panel; the
// lines up to the next ".panel" are its text, blank lines separating paragraphs; lines
// starting with "#" before the first panel are comments. A library that cannot be opened or
// holds no panel fails WinCreateHelpInstance with HMERR_OPEN_LIB_FILE in ulReturnCode.
//
// The library (its name found ignoring case) is looked for in the working folder, then in the
// program's own folder, then in "quotara" under each folder of $XDG_DATA_DIRS (by default
// /usr/local/share and /usr/share), and the first found is used.
// Main thread only.
#pragma once

#include "pmtypes.h"

struct HELPINIT {
    ULONG cb;
    ULONG ulReturnCode;
    PCSZ pszTutorialName;
    ULONG phtHelpTable; // the id of a help table of the resources (0xFFFF0000 | id)
    HMODULE hmodHelpTableModule;
    HMODULE hmodAccelActionBarModule;
    ULONG idAccelTable;
    ULONG idActionBar;
    PCSZ pszHelpWindowTitle;
    ULONG fShowPanelId;
    PCSZ pszHelpLibraryName;
};

constexpr ULONG CMIC_HIDE_PANEL_ID = 0;
constexpr ULONG CMIC_SHOW_PANEL_ID = 1;

// Returns the instance, or 0; on a failure to open the library the instance is still returned
// with ulReturnCode set, and the caller destroys it.
HWND WinCreateHelpInstance(HAB hab, HELPINIT* phinit);
BOOL WinAssociateHelpInstance(HWND hwndHelp, HWND hwndFrame);
BOOL WinDestroyHelpInstance(HWND hwndHelp);
// The folders a help library is looked for in, in that order, as one line for the user
// ("/home/u/run, /opt/quotara, /usr/share/quotara"), copied zero-terminated into pszText, cut to
// cbText bytes; returns the length copied, without the zero.
ULONG WinQueryHelpLibraryPlaces(PSZ pszText, ULONG cbText);
