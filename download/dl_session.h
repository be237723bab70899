// The download session: the Prodigy program started in its session window "Download Session",
// and the key script delivered to that session only. The script goes through the clipboard as
// a private item (never the desktop's clipboard) and is pasted by the session window's system
// menu item 159; whatever the paste left is emptied at once. Main thread (the GUI thread).
#pragma once

#include "pmtypes.h"

// Starts pszProgram in a new session window at (5, 5), 600 by 350, in the foreground. NO_ERROR
// with the session's id, or the session manager's code after the line "DosStartSession error:
// return code = N" on standard output.
APIRET StartDos(PCSZ pszProgram, ULONG* pidSession);

// Sets the script of the key file read (szKeyScript) as the clipboard's private text item: the
// script's length, or 0 when there is no script (the lines were longer than 128 characters;
// after the message, owned by hwndOwner) or the clipboard or memory cannot be had.
ULONG SendOneLine(HWND hwndOwner);

// Focuses the session's window hwndTarget (its client) and has its system menu paste the
// clipboard; then empties the clipboard. 1 when the session's window took the paste.
BOOL WMCharDos(HWND hwndTarget);
