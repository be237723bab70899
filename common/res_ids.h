// Ids of the program's resources: the main window's menu, accelerator and help table 1001,
// its command ids (the menu item ids, which also name the pictures), the string table and the
// help panels the main window asks for. The tables themselves are the application's
// (app/resource_tables.h). Constant data; any thread may read it.
#pragma once

#include "pmtypes.h"

constexpr ULONG ID_RESOURCE = 1001; // menu, accelerators, icon and help table of the frame

// flVectorOnly while the font dialog offers outline fonts only.
constexpr ULONG FL_VECTORONLY = 512;

// Pull-downs and submenus.
constexpr USHORT IDM_FILE = 200;
constexpr USHORT IDM_DOWNLOAD = 296;
constexpr USHORT IDM_SETAUTODL = 270;
constexpr USHORT IDM_CHART = 229;
constexpr USHORT IDM_COLLECTDATA = 234;
constexpr USHORT IDM_PRODIGYFORMAT = 230;
constexpr USHORT IDM_CURRENTPRICE = 284;
constexpr USHORT IDM_CLOSEPRICE = 285;
constexpr USHORT IDM_STOCK = 236;
constexpr USHORT IDM_MOVINGAVG = 287;
constexpr USHORT IDM_DJNR = 256;
constexpr USHORT IDM_BOND = 237;
constexpr USHORT IDM_MUTUALFUND = 238;
constexpr USHORT IDM_HARDWARE = 266;
constexpr USHORT IDM_PORTFOLIO = 271;
constexpr USHORT IDM_OPTIONS = 224;
constexpr USHORT IDM_HELP = 219;

// Commands.
constexpr USHORT IDM_SETUPPICTURE = 206; // posted by the program only
constexpr USHORT IDM_PRINT = 212;
constexpr USHORT IDM_EXPORT = 213;   // File, "Export chart..."
constexpr USHORT IDM_PRINTKEY = 214; // Ctrl+P; no menu item
constexpr USHORT IDM_PRODINFO = 218;
constexpr USHORT IDM_HELPINDEX = 220;
constexpr USHORT IDM_GENERALHELP = 221;
constexpr USHORT IDM_USINGHELP = 222;
constexpr USHORT IDM_SHOWCLOSING = 231;
constexpr USHORT IDM_REMOVESYMBOL = 232;
constexpr USHORT IDM_SHOWFULL = 233;
constexpr USHORT IDM_COMPUSERVE = 235;
constexpr USHORT IDM_MFCLOSING = 239;
constexpr USHORT IDM_FONT = 244;
constexpr USHORT IDM_VECTORONLY = 245;
constexpr USHORT IDM_MFFULL = 250;
constexpr USHORT IDM_BONDCLOSING = 251;
constexpr USHORT IDM_BONDFULL = 252;
constexpr USHORT IDM_STRENGTH = 255;
constexpr USHORT IDM_DJINDUSTRIAL = 257; // the DJN/R averages
constexpr USHORT IDM_DJTRANSPORTS = 258;
constexpr USHORT IDM_DJUTILITIES = 259;
constexpr USHORT IDM_DJIWEEKLY = 260;
constexpr USHORT IDM_DJIMONTHLY = 261;
constexpr USHORT IDM_DJI100DAY = 262;
constexpr USHORT IDM_DJI200DAY = 263;
constexpr USHORT IDM_STARTDL = 264;  // posted by the program only: start the session
constexpr USHORT IDM_PLAYKEYS = 265; // posted by the program only: play the key file
constexpr USHORT IDM_HW486 = 267;
constexpr USHORT IDM_HW386 = 268;
constexpr USHORT IDM_PORTFOLIOMGR = 272;
constexpr USHORT IDM_ADDDL = 273;
constexpr USHORT IDM_DELETEDL = 274;
constexpr USHORT IDM_VIEWDL = 275;
constexpr USHORT IDM_SELECTDL = 276;
constexpr USHORT IDM_STARTAUTODL = 277;
constexpr USHORT IDM_CLOCK = 278;
constexpr USHORT IDM_AUTOSTARTDL = 279; // posted by the program only: the automatic start
constexpr USHORT IDM_IMPORTTEXT = 280;
constexpr USHORT IDM_IMPORTCSV = 281;
constexpr USHORT IDM_CLOSETEXT = 282;
constexpr USHORT IDM_CLOSECSV = 283;
constexpr USHORT IDM_PERIOD3 = 288;
constexpr USHORT IDM_PERIOD5 = 289;
constexpr USHORT IDM_PERIOD10 = 290;
constexpr USHORT IDM_PERIOD21 = 291;
constexpr USHORT IDM_PERIOD30 = 292;
constexpr USHORT IDM_PRODIGYPATH = 293;
constexpr USHORT IDM_TESTDL = 294;
constexpr USHORT IDM_HWOTHERS = 295;
constexpr USHORT IDM_EXIT = 297; // F3; no menu item
constexpr USHORT IDM_SHOWLOGO = 298;

// The pictures ulShowChart selects are named by the commands that choose them; any other
// value is the clock.
constexpr ULONG PICTURE_CLOCK = 0;
constexpr ULONG PICTURE_CLOSINGCHART = IDM_SHOWCLOSING;
constexpr ULONG PICTURE_FULLCHART = IDM_SHOWFULL;
constexpr ULONG PICTURE_SCHEDULE = IDM_VIEWDL;

// Dialogs and their controls.
constexpr ULONG IDD_SYMBOL = 400; // "Select Symbol", both symbol dialogs
constexpr USHORT IDC_SYMBOLTEXT = 201;
constexpr USHORT IDC_SYMBOLBOX = 401; // simple combination box
constexpr ULONG IDD_PRODINFO = 1004;  // "Product Information"
constexpr USHORT IDC_PRODINFOTEXT = 2010;
constexpr USHORT IDC_HELPBUTTON = 3;   // the help push button of every dialog
constexpr ULONG IDD_SETDOWNLOAD = 100; // "Set Download"
constexpr USHORT IDC_DLKEYFILE = 103;
constexpr USHORT IDC_DLCOMMAND = 104;
constexpr USHORT IDC_DLHOUR = 105;
constexpr USHORT IDC_DLMINUTE = 107;
constexpr USHORT IDC_DLYEAR = 108;
constexpr USHORT IDC_DLMONTH = 109;
constexpr USHORT IDC_DLDAY = 110;
constexpr USHORT IDC_DLPATH = 111;
constexpr USHORT IDC_DLLABEL = 112; // the labels
constexpr USHORT IDC_DLONCE = 113;  // the repeat rule: radio buttons in DLREPEAT_* order
constexpr USHORT IDC_DLDAILY = 114;
constexpr USHORT IDC_DLWEEKDAYS = 115;
constexpr ULONG IDD_PRODIGYPATH = 500; // "Set Prodigy Path"
constexpr USHORT IDC_PRODIGYPATH = 501;
constexpr USHORT IDC_PRODIGYPATHLABEL = 502;
constexpr ULONG IDD_DEMODOWNLOAD = 600; // "Demostration downloading"
constexpr USHORT IDC_DEMOID = 601;
constexpr USHORT IDC_DEMOPASSWORD = 602;
constexpr USHORT IDC_DEMOLABEL = 603;
constexpr ULONG IDD_HWSPEED = 700; // "Hardware speed"
constexpr USHORT IDC_HWSLIDER = 701;
constexpr USHORT IDC_HWLABEL = 702;
constexpr ULONG IDD_DELETEDL = 800; // "Delete Download"
constexpr USHORT IDC_DELDLTEXT = 801;
constexpr USHORT IDC_DELDLBOX = 802; // simple combination box: the entries as listed

// String table.
constexpr ULONG IDS_DIAGFORMAT = 27;
constexpr ULONG IDS_DIAGUNKNOWN = 28;
constexpr ULONG IDS_NOINFOCLASS = 3004;
constexpr ULONG IDS_NOPRINTTHREAD = 3005;
constexpr ULONG IDS_NOWINDOW = 3006;
constexpr ULONG IDS_NOINFOWINDOW = 3008;
constexpr ULONG IDS_NODRAWTHREAD = 3009;
constexpr ULONG IDS_NOHELP = 3010;
constexpr ULONG IDS_HELPTERMINATED = 3012;
constexpr ULONG IDS_HELPERROR = 3013;
constexpr ULONG IDS_HELPDISPLAYERROR = 3014;
constexpr ULONG IDS_DRAWERROR = 3033;
constexpr ULONG IDS_TITLE = 3037;
constexpr ULONG IDS_SPOOLING = 3046;
constexpr ULONG IDS_SIZING = 3053;

// Help panels the main window shows itself.
constexpr USHORT PANEL_HELPINDEX = 64044;
constexpr USHORT PANEL_GENERALHELP = 20409;
constexpr USHORT PANEL_USINGHELP = 64027;
constexpr USHORT PANEL_KEYSHELP = 20818;
constexpr USHORT PANEL_FILEDIALOG = 20832;
constexpr USHORT PANEL_PRODINFO = 20805;
constexpr USHORT PANEL_SYMBOL = 20830;
