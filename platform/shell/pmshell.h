// The desktop shell's program objects. A program object ("WPProgram") on the desktop
// ("<WP_DESKTOP>") becomes a freedesktop desktop entry named after its title (lower case,
// ".desktop") in the applications folder ($XDG_DATA_HOME/applications, by default
// ~/.local/share/applications, made when missing), and, where the user's desktop folder
// exists (xdg-user-dirs, else ~/Desktop), an executable copy there. The setup string's
// EXENAME, ICONFILE and STARTUPDIR are program paths (drive letters, backslashes,
// case-insensitive names) and become the entry's Exec, Icon and Path; an icon the host can
// read is also put into the user's icon theme ($XDG_DATA_HOME/icons/hicolor/WxH/apps, as a
// PNG named after the icon file in lower case), and the entry names it there. Entries are
// written completely to a temporary file beside their place and renamed over it, so a reader
// sees the old entry or the new one. Any thread.
#pragma once

#include "pmtypes.h"

using HOBJECT = HANDLE32;

constexpr ULONG CO_FAILIFEXISTS = 0;
constexpr ULONG CO_REPLACEIFEXISTS = 1;

// What a desktop entry tells the desktop's menu besides the program: a generic name, a
// comment, the menu categories and search keywords (";"-separated lists ending with ";") and
// the window class the program's windows carry. Null or empty fields are left out.
struct OBJECTDETAILS {
    PCSZ pszGenericName;
    PCSZ pszComment;
    PCSZ pszCategories;
    PCSZ pszKeywords;
    PCSZ pszWindowClass;
};
// The details every later WinCreateObject of this process writes into its entry (null: none).
void WinSetObjectDetails(const OBJECTDETAILS* pdetails);

// Creates the object and answers its handle, or 0: an unknown class or location, a setup
// string without a program, a path an entry cannot carry, an entry that exists without
// CO_REPLACEIFEXISTS, or an applications entry that could not be written. The desktop copy is
// written when it can be; its failure alone does not fail the call.
HOBJECT WinCreateObject(PCSZ className, PCSZ title, PCSZ setup, PCSZ location, ULONG flags);
// The program object with this title whose entry is in the applications folder, or 0.
HOBJECT WinQueryObject(PCSZ title);
// The host path of the program the object's applications entry starts (its Exec value's
// program) into pszProgram (cb bytes, always terminated). FALSE when the entry cannot be read,
// has no Exec value, or the path does not fit.
BOOL WinQueryObjectProgram(HOBJECT hobject, PSZ pszProgram, ULONG cb);
// Removes the object's entries (the applications entry and the desktop copy) and the icon it
// put into the user's icon theme. FALSE when the handle names no object or an entry could not
// be removed.
BOOL WinDestroyObject(HOBJECT hobject);
