// Resource tables: the program describes its menus, accelerator tables, string table and help
// tables as constant C++ tables and hands them to the layer once at start (WinSetResources).
// Frames, WinLoadString and the help manager look resources up here by id. The tables must
// outlive every window; call WinSetResources on the main thread before creating windows.
#pragma once

#include "pmtypes.h"

// Menu item styles.
constexpr USHORT MIS_TEXT = 0x0001;
constexpr USHORT MIS_SUBMENU = 0x0010;
constexpr USHORT MIS_SEPARATOR = 0x0004;

struct MENUTEMPLATE;

struct MENUITEMDEF {
    USHORT id;
    USHORT style;      // MIS_*
    USHORT attributes; // MIA_CHECKED, MIA_DISABLED at creation
    PCSZ text;         // "~" marks the mnemonic, "\t" starts the shortcut text
    const MENUTEMPLATE* submenu;
};

struct MENUTEMPLATE {
    ULONG id;
    const MENUITEMDEF* items;
    ULONG count;
};

// Accelerator flags.
constexpr USHORT AF_CHAR = 0x0001;
constexpr USHORT AF_VIRTUALKEY = 0x0002;
constexpr USHORT AF_CONTROL = 0x0010;
constexpr USHORT AF_SHIFT = 0x0008;
constexpr USHORT AF_ALT = 0x0020;
// Virtual keys.
constexpr USHORT VK_F1 = 0x20;
constexpr USHORT VK_F3 = 0x22;

struct ACCEL {
    USHORT fs;  // AF_*
    USHORT key; // character or virtual key
    USHORT cmd;
};

struct ACCELTABLE {
    ULONG id;
    const ACCEL* entries;
    ULONG count;
};

struct STRINGDEF {
    ULONG id;
    PCSZ text;
};

// Help tables: a window's subtable maps its item ids to panels.
struct HELPSUBITEM {
    USHORT idItem;
    USHORT idPanel;
};

struct HELPSUBTABLE {
    USHORT id;
    const HELPSUBITEM* items;
    ULONG count;
};

struct HELPTABLEITEM {
    USHORT idWindow;
    USHORT idSubtable;
    USHORT idExtPanel;
};

struct HELPTABLE {
    USHORT id;
    const HELPTABLEITEM* items;
    ULONG count;
    const HELPSUBTABLE* subtables;
    ULONG subtableCount;
};

struct RESOURCES {
    const MENUTEMPLATE* const* menus;
    ULONG menuCount;
    const ACCELTABLE* const* accelTables;
    ULONG accelTableCount;
    const STRINGDEF* strings;
    ULONG stringCount;
    const HELPTABLE* const* helpTables;
    ULONG helpTableCount;
};

void WinSetResources(const RESOURCES* resources);
