// Dialog templates: the program describes each dialog as a constant C++ table (id, title,
// place and size, style, and its controls with id, class, text, place, size, style and
// optional control data) and hands the list to the layer once at start. WinDlgBox and
// WinLoadDlg find templates here by id. Places and sizes are in dialog units: x in quarters
// of the dialog font's average character width, y in eighths of its height, y up from the
// bottom-left corner (of the screen for the dialog, of the dialog for a control). The tables
// must outlive every dialog; call on the main thread before the first dialog.
#pragma once

#include "pmtypes.h"

// Control classes.
inline constexpr PCSZ WC_STATIC = "#static";
inline constexpr PCSZ WC_ENTRYFIELD = "#entryfield";
inline constexpr PCSZ WC_COMBOBOX = "#combobox";
inline constexpr PCSZ WC_BUTTON = "#button";
inline constexpr PCSZ WC_SLIDER = "#slider";

struct DLGITEM {
    USHORT id;
    PCSZ className; // WC_*
    PCSZ text;      // "~" marks a mnemonic
    SHORT x;
    SHORT y;
    SHORT cx;
    SHORT cy;
    ULONG style;         // WS_VISIBLE, WS_TABSTOP, WS_GROUP and the class's own styles
    const void* ctlData; // the class's control data (SLDCDATA, ENTRYFDATA) or null
};

struct DLGTEMPLATE {
    USHORT id;
    PCSZ title;
    SHORT x;
    SHORT y;
    SHORT cx;
    SHORT cy;
    ULONG style;
    const DLGITEM* items;
    ULONG count;
};

void WinSetDialogTemplates(const DLGTEMPLATE* const* templates, ULONG count);
