// A dialog's system menu. Every dialog made from a template has one:
// WinWindowFromID(dialog, FID_SYSMENU) is a menu window with a single item, SC_SYSMENU, whose
// submenu (MM_QUERYITEM gives its window) holds, by position: Restore (disabled), Move, Size,
// Minimize and Maximize (disabled: dialogs keep their size and state), a separator, and Close.
// On this desktop the window manager's title-bar menu belongs to the window manager, so the
// layer shows this menu itself: as the dialog's context menu (a right click on the dialog) and
// on Alt+Space. Choosing an item posts WM_SYSCOMMAND (mp1 the item's id, mp2
// MPFROM2SHORT(CMDSRC_MENU, 0)) to the dialog; WinDefDlgProc answers SC_CLOSE by sending
// WM_CLOSE (so the dialog ends with DID_CANCEL) and SC_MOVE by moving the dialog with the
// arrow keys (8 pels a key) until Enter, or Esc, which puts it back.
//
// Both menu windows answer: MM_QUERYITEMCOUNT; MM_ITEMIDFROMPOSITION (mp1 the position; the
// id, or MIT_ERROR); MM_ITEMPOSITIONFROMID, MM_QUERYITEM (mp2 a MENUITEM to fill; TRUE when
// found), MM_QUERYITEMATTR (mp2 the mask), MM_SETITEMATTR (mp2 MPFROM2SHORT(mask, value)),
// MM_QUERYITEMTEXT (mp1 MPFROM2SHORT(id, buffer size), mp2 the buffer; the length),
// MM_DELETEITEM (the items left, or MIT_ERROR) and MM_SELECTITEM, each with mp1 =
// MPFROM2SHORT(id, includeSubmenus). A separator has an id of its own, so it can be found,
// queried (afStyle MIS_SEPARATOR) and deleted like any item. A deleted item is gone from the
// menu the user sees. Main thread only.
#pragma once

#include "pmwin.h"
#include "resources.h"

constexpr ULONG WM_SYSCOMMAND = 0x0021;

constexpr USHORT SC_SIZE = 0x8000;
constexpr USHORT SC_MOVE = 0x8001;
constexpr USHORT SC_MINIMIZE = 0x8002;
constexpr USHORT SC_MAXIMIZE = 0x8003;
constexpr USHORT SC_CLOSE = 0x8004;
constexpr USHORT SC_RESTORE = 0x8008;
constexpr USHORT SC_SYSMENU = 0x800A;
constexpr USHORT SC_SEPARATOR = 0x80FF; // the separator before Close

constexpr ULONG MM_DELETEITEM = 0x0181;
constexpr ULONG MM_QUERYITEM = 0x0182;
constexpr ULONG MM_QUERYITEMTEXT = 0x0184;
constexpr ULONG MM_QUERYITEMCOUNT = 0x0188;
constexpr ULONG MM_ITEMPOSITIONFROMID = 0x0189;
constexpr ULONG MM_ITEMIDFROMPOSITION = 0x018A;

constexpr SHORT MIT_ERROR = -1;
constexpr SHORT MIT_NOTFOUND = -1;

struct MENUITEM {
    SHORT iPosition;
    USHORT afStyle;     // MIS_TEXT, MIS_SUBMENU, MIS_SEPARATOR
    USHORT afAttribute; // MIA_DISABLED, MIA_CHECKED
    USHORT id;
    HWND hwndSubMenu;
    ULONG_PTR hItem;
};
