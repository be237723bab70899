// The program's resource tables: menu 1001, accelerator table 1001, the string table and help
// table 1001 with its subtables, ids and texts exactly as the program uses them.
#include "res_ids.h"
#include "resource_tables.h"

#include "controls.h"
#include "dialog_templates.h"
#include "dialogs.h"

#include <iterator>

namespace {

// Builds at compile time, as constant data, everything the window system needs for the menus,
// keys, strings, help and dialogs. The tables refer to each other by address, so each stands below
// those it points to: rows first, then the template that counts them, then the list that holds the
// template. Two roots lead out of the unnamed namespace: resQuotara for menus, accelerators,
// strings and help, and apdlgQuotara with its count for the dialogs. A table that neither root
// reaches has no effect, though it compiles.
constexpr USHORT TXT = MIS_TEXT;
// A row with this style must also give the address of its submenu's template in the last field;
// rows with TXT give nullptr there.
constexpr USHORT SUB = MIS_TEXT | MIS_SUBMENU;

// The id is 0 for every separator, so one of several in a menu cannot be picked out by its id.
constexpr MENUITEMDEF Separator() {
    return {0, MIS_SEPARATOR, 0, nullptr, nullptr};
}

// Takes the rows by reference to an array, so that N is deduced and the count follows when a row
// is added or removed: amiFile gives 2. Only the address of the rows is kept, not a copy, so the
// array must live as long as the template; a local array would leave it dangling.
template <std::size_t N> constexpr MENUTEMPLATE Menu(ULONG id, const MENUITEMDEF (&items)[N]) {
    return {id, items, static_cast<ULONG>(N)};
}

// ~File
constexpr MENUITEMDEF amiFile[] = {
    {IDM_PRINT, TXT, 0, "~Print chart", nullptr},
    {IDM_EXPORT, TXT, 0, "~Export chart...", nullptr},
};
// The template has the same id as the item that opens it, here IDM_FILE in amiMenuBar. All the
// submenus below keep to this, so a changed id has to be changed in both places.
constexpr MENUTEMPLATE mtFile = Menu(IDM_FILE, amiFile);

// ~Download
constexpr MENUITEMDEF amiSetAutoDL[] = {
    {IDM_ADDDL, TXT, 0, "~Add download", nullptr},
    {IDM_DELETEDL, TXT, 0, "~Delete download", nullptr},
    {IDM_VIEWDL, TXT, 0, "~View DL schedule", nullptr},
};
constexpr MENUTEMPLATE mtSetAutoDL = Menu(IDM_SETAUTODL, amiSetAutoDL);

// The tilde marks the mnemonic, the letter after it; the ampersand in "Select & ~Download..." is
// plain text and is shown as it stands.
constexpr MENUITEMDEF amiDownload[] = {
    {IDM_PRODIGYPATH, TXT, 0, "Set Pprodigy ~path...", nullptr},
    {IDM_TESTDL, TXT, 0, "Test downloading...", nullptr},
    Separator(),
    {IDM_SELECTDL, TXT, 0, "Select & ~Download...", nullptr},
    Separator(),
    {IDM_SETAUTODL, SUB, 0, "~Set Auto download", &mtSetAutoDL},
    {IDM_STARTAUTODL, TXT, 0, "St~art auto download...", nullptr},
};
constexpr MENUTEMPLATE mtDownload = Menu(IDM_DOWNLOAD, amiDownload);

// ~Chart
constexpr MENUITEMDEF amiCurrentPrice[] = {
    {IDM_IMPORTTEXT, TXT, 0, "~Text (*.TXT)", nullptr},
    {IDM_IMPORTCSV, TXT, 0, "~Delimited (*.CSV)", nullptr},
};
constexpr MENUTEMPLATE mtCurrentPrice = Menu(IDM_CURRENTPRICE, amiCurrentPrice);

// The texts are those of amiCurrentPrice, but the ids differ: a command carries only its id, and
// that alone tells a closing price import from a current price one.
constexpr MENUITEMDEF amiClosePrice[] = {
    {IDM_CLOSETEXT, TXT, 0, "~Text (*.TXT)", nullptr},
    {IDM_CLOSECSV, TXT, 0, "~Delimited (*.CSV)", nullptr},
};
constexpr MENUTEMPLATE mtClosePrice = Menu(IDM_CLOSEPRICE, amiClosePrice);

// A mnemonic has to be unique within its own menu only. "~Current price" takes the C here, so
// "Cl~ose price" moves on to the o.
constexpr MENUITEMDEF amiProdigyFormat[] = {
    {IDM_CURRENTPRICE, SUB, 0, "~Current price", &mtCurrentPrice},
    {IDM_CLOSEPRICE, SUB, 0, "Cl~ose price", &mtClosePrice},
};
constexpr MENUTEMPLATE mtProdigyFormat = Menu(IDM_PRODIGYFORMAT, amiProdigyFormat);

constexpr MENUITEMDEF amiCollectData[] = {
    {IDM_PRODIGYFORMAT, SUB, 0, "~Prodigy format", &mtProdigyFormat},
    {IDM_COMPUSERVE, TXT, 0, "~CompuServe format", nullptr},
};
// This is the deepest branch of the menu: Chart, Collect data, Prodigy format, Current price,
// Text. Each step follows the pointer in a SUB row, and the last row is a TXT row, whose id
// IDM_IMPORTTEXT is the command.
constexpr MENUTEMPLATE mtCollectData = Menu(IDM_COLLECTDATA, amiCollectData);

// "~3 Day" already has the 3 as its mnemonic, so "3~0 Day" uses the 0; likewise 10 and 21 answer
// to 1 and 2.
constexpr MENUITEMDEF amiMovingAvg[] = {
    {IDM_PERIOD3, TXT, 0, "~3 Day", nullptr},   {IDM_PERIOD5, TXT, 0, "~5 Day", nullptr},
    {IDM_PERIOD10, TXT, 0, "~10 Day", nullptr}, {IDM_PERIOD21, TXT, 0, "~21 Day", nullptr},
    {IDM_PERIOD30, TXT, 0, "3~0 Day", nullptr},
};
constexpr MENUTEMPLATE mtMovingAvg = Menu(IDM_MOVINGAVG, amiMovingAvg);

// With seven texts that all begin with DJ, the mnemonics come from the words that differ: i, t, u,
// w, m and the digits 1 and 2. A new row needs one that is still free.
constexpr MENUITEMDEF amiDJNR[] = {
    {IDM_DJINDUSTRIAL, TXT, 0, "DJ ~industrial avg", nullptr},
    {IDM_DJTRANSPORTS, TXT, 0, "DJ ~transports avg", nullptr},
    {IDM_DJUTILITIES, TXT, 0, "DJ ~utilities avg", nullptr},
    Separator(),
    {IDM_DJIWEEKLY, TXT, 0, "DJI ~weekly avg", nullptr},
    {IDM_DJIMONTHLY, TXT, 0, "DJI ~monthly avg", nullptr},
    {IDM_DJI100DAY, TXT, 0, "DJI ~100 day avg", nullptr},
    {IDM_DJI200DAY, TXT, 0, "DJI ~200 day avg", nullptr},
};
constexpr MENUTEMPLATE mtDJNR = Menu(IDM_DJNR, amiDJNR);

constexpr MENUITEMDEF amiStock[] = {
    {IDM_MOVINGAVG, SUB, 0, "Moving ~Average", &mtMovingAvg},
    {IDM_SHOWFULL, TXT, 0, "Show stock ~chart", nullptr},
    {IDM_SHOWCLOSING, TXT, 0, "~Show closing only", nullptr},
    {IDM_STRENGTH, TXT, 0, "S~trength analysis", nullptr},
    {IDM_DJNR, SUB, 0, "~DJN/R", &mtDJNR},
};
constexpr MENUTEMPLATE mtStock = Menu(IDM_STOCK, amiStock);

constexpr MENUITEMDEF amiBond[] = {
    {IDM_BONDCLOSING, TXT, 0, "~Show closing chart", nullptr},
    {IDM_BONDFULL, TXT, 0, "Show ~full chart", nullptr},
};
constexpr MENUTEMPLATE mtBond = Menu(IDM_BOND, amiBond);

// Same texts and mnemonics as amiBond, which does no harm in separate submenus; the ids keep the
// two kinds of chart apart.
constexpr MENUITEMDEF amiMutualFund[] = {
    {IDM_MFCLOSING, TXT, 0, "~Show closing chart", nullptr},
    {IDM_MFFULL, TXT, 0, "Show ~full chart", nullptr},
};
constexpr MENUTEMPLATE mtMutualFund = Menu(IDM_MUTUALFUND, amiMutualFund);

constexpr MENUITEMDEF amiChart[] = {
    {IDM_COLLECTDATA, SUB, 0, "Collect ~data", &mtCollectData},
    Separator(),
    {IDM_STOCK, SUB, 0, "S~tock", &mtStock},
    {IDM_BOND, SUB, 0, "~Bond", &mtBond},
    {IDM_MUTUALFUND, SUB, 0, "~Mutual fund", &mtMutualFund},
    Separator(),
    {IDM_REMOVESYMBOL, TXT, 0, "~Remove symbol from list", nullptr},
};
constexpr MENUTEMPLATE mtChart = Menu(IDM_CHART, amiChart);

// ~Hardware, ~Portfolio, ~Options, ~Help
constexpr MENUITEMDEF amiHardware[] = {
    {IDM_HW486, TXT, 0, "~486DX 50Mhz w/16MB ram", nullptr},
    {IDM_HW386, TXT, 0, "~386SX 16Mhz w/4MB ram", nullptr},
    {IDM_HWOTHERS, TXT, 0, "~Others...", nullptr},
};
constexpr MENUTEMPLATE mtHardware = Menu(IDM_HARDWARE, amiHardware);

constexpr MENUITEMDEF amiPortfolio[] = {
    {IDM_PORTFOLIOMGR, TXT, 0, "~Portfolio manager", nullptr},
};
constexpr MENUTEMPLATE mtPortfolio = Menu(IDM_PORTFOLIO, amiPortfolio);

// The part of the font item's text after the tab is for show only. The key itself works through
// the IDM_FONT rows of aaclMain, so the two must be changed together.
constexpr MENUITEMDEF amiOptions[] = {
    {IDM_VECTORONLY, TXT, 0, "~Vector font only", nullptr},
    {IDM_FONT, TXT, 0, "F~ont...\tCtrl+F", nullptr},
    Separator(),
    {IDM_CLOCK, TXT, 0, "~Clock", nullptr},
    {IDM_SHOWLOGO, TXT, 0, "~Show product info", nullptr},
};
constexpr MENUTEMPLATE mtOptions = Menu(IDM_OPTIONS, amiOptions);

// Each command here also has a row in ahsiMainWindow, which names the help panel for the item
// itself. A new command that should have such help needs a row there too.
constexpr MENUITEMDEF amiHelp[] = {
    {IDM_HELPINDEX, TXT, 0, "Help ~index", nullptr},
    {IDM_GENERALHELP, TXT, 0, "~General help", nullptr},
    {IDM_USINGHELP, TXT, 0, "~Using help", nullptr},
    Separator(),
    {IDM_PRODINFO, TXT, 0, "~Product information", nullptr},
};
constexpr MENUTEMPLATE mtHelp = Menu(IDM_HELP, amiHelp);

constexpr MENUITEMDEF amiMenuBar[] = {
    {IDM_FILE, SUB, 0, "~File", &mtFile},
    {IDM_DOWNLOAD, SUB, 0, "~Download", &mtDownload},
    {IDM_CHART, SUB, 0, "~Chart", &mtChart},
    {IDM_HARDWARE, SUB, 0, "~Hardware", &mtHardware},
    {IDM_PORTFOLIO, SUB, 0, "~Portfolio", &mtPortfolio},
    {IDM_OPTIONS, SUB, 0, "~Options", &mtOptions},
    {IDM_HELP, SUB, 0, "~Help", &mtHelp},
};
// The menu bar, the accelerator table and the help table share the id ID_RESOURCE, as does the
// main window's row in ahtiMain.
constexpr MENUTEMPLATE mtMenuBar = Menu(ID_RESOURCE, amiMenuBar);

// Only the menu bar is listed, since the submenus are reached through the pointers in its rows. A
// second entry would be a further menu in its own right.
constexpr const MENUTEMPLATE* apmtMenus[] = {&mtMenuBar};

// F3 and Ctrl+Q quit; Ctrl+P prints, or says why it cannot; Ctrl+F, which the font item shows,
// sets the font.
constexpr ACCEL aaclMain[] = {
    {AF_VIRTUALKEY, VK_F3, IDM_EXIT},          {AF_CHAR | AF_CONTROL, 'q', IDM_EXIT},
    {AF_CHAR | AF_CONTROL, 'P', IDM_PRINTKEY}, {AF_CHAR | AF_CONTROL, 'p', IDM_PRINTKEY},
    {AF_CHAR | AF_CONTROL, 'F', IDM_FONT},     {AF_CHAR | AF_CONTROL, 'f', IDM_FONT},
};
// Ctrl+P has a command of its own, IDM_PRINTKEY, which is no menu item's id. The key can therefore
// still be answered while Print chart is disabled. P and F have a row for each case because an
// AF_CHAR key is matched by its character, and Caps Lock or Shift changes that.
constexpr ACCELTABLE atMain = {ID_RESOURCE, aaclMain, std::size(aaclMain)};
constexpr const ACCELTABLE* apatAccelTables[] = {&atMain};

// The first two texts are printf formats, and the arguments must agree with them in number, order
// and type: IDS_DIAGFORMAT takes two strings and a long, IDS_DIAGUNKNOWN one string and a long. A
// reworded text has to keep its conversions in that order.
constexpr STRINGDEF asdStrings[] = {
    {IDS_DIAGFORMAT, "%s encountered in file %s line %ld"},
    {IDS_DIAGUNKNOWN, "Unknown Error encounted in file %s line %ld"},
    {IDS_NOINFOCLASS, "Cannot register class for Information window."},
    {IDS_NOPRINTTHREAD, "Cannot create Print-Thread."},
    {IDS_NOWINDOW, "Window creation failed!"},
    {IDS_NOINFOWINDOW, "Cannot create Information window."},
    {IDS_NODRAWTHREAD, "Cannot create Draw-Thread."},
    {IDS_NOHELP, "No help is available."},
    {IDS_HELPTERMINATED, "Help Terminated Due to Error"},
    {IDS_HELPERROR, "Help Error Occurred, RC = "},
    {IDS_HELPDISPLAYERROR, "Failed to display help panel."},
    {IDS_DRAWERROR, "Error while drawing metafile "},
    {IDS_TITLE, "Quotara"},
    {IDS_SPOOLING, "Spooling..."},
    {IDS_SIZING, "Sizing GPI, one moment please..."},
};

// Help table 1001: the main window and the dialogs, each with the subtable of its items.
constexpr HELPSUBITEM ahsiMainWindow[] = {
    {IDM_PRINT, 20804},       {IDM_HARDWARE, 20820},  {IDM_HW486, 20820},
    {IDM_HW386, 20820},       {IDM_HELP, 64022},      {IDM_HELPINDEX, 64026},
    {IDM_GENERALHELP, 64024}, {IDM_USINGHELP, 64023}, {IDM_PRODINFO, 64096},
};
// Pairs a control's id with its help panel. In this and the other one-row subtables the panel is
// the one ahtiMain gives for the whole dialog, 20805 here, so a renumbered panel must be changed
// in both.
constexpr HELPSUBITEM ahsiProductInfo[] = {{2010, 20805}};
constexpr HELPSUBITEM ahsiSetDownload[] = {{3, 20829}};
constexpr HELPSUBITEM ahsiSelectSymbol[] = {{3, 20830}};
constexpr HELPSUBITEM ahsiProdigyPath[] = {{3, 20840}};
constexpr HELPSUBITEM ahsiDemoDownload[] = {{3, 20846}};
constexpr HELPSUBITEM ahsiHardwareSpeed[] = {{3, 20847}};
// Uses panel 20829, the same as ahsiSetDownload: adding and deleting a download are explained by
// one panel.
constexpr HELPSUBITEM ahsiDeleteDownload[] = {{3, 20829}};

// Does for help subtables what Menu does for menus: N comes from the array, and only the address
// of the rows is kept.
template <std::size_t N> constexpr HELPSUBTABLE Subtable(USHORT id, const HELPSUBITEM (&items)[N]) {
    return {id, items, static_cast<ULONG>(N)};
}

// The ids tie these rows to the second column of ahtiMain, where the order is different, so the
// position of a row means nothing. Each id named there must occur here.
constexpr HELPSUBTABLE ahstSubtables[] = {
    Subtable(2000, ahsiMainWindow),    Subtable(3000, ahsiProductInfo),
    Subtable(3002, ahsiSetDownload),   Subtable(3003, ahsiSelectSymbol),
    Subtable(3005, ahsiProdigyPath),   Subtable(3006, ahsiDemoDownload),
    Subtable(3007, ahsiHardwareSpeed), Subtable(3008, ahsiDeleteDownload),
};

// The columns are the window's id, its subtable and the panel for the window as a whole. For
// "Delete Download", window 800 leads to subtable 3008, which is ahsiDeleteDownload, and to panel
// 20829. The dialog ids are written as numbers here but as IDD_ constants in the templates below,
// so a changed constant must be carried over by hand.
constexpr HELPTABLEITEM ahtiMain[] = {
    {static_cast<USHORT>(ID_RESOURCE), 2000, 2100}, // main window
    {100, 3002, 20829},                             // "Set Download"
    {1004, 3000, 20805},                            // "Product Information"
    {400, 3003, 20830},                             // "Select Symbol"
    {500, 3005, 20840},                             // "Set Prodigy Path"
    {600, 3006, 20846},                             // "Demostration downloading"
    {700, 3007, 20847},                             // "Hardware speed"
    {800, 3008, 20829},                             // "Delete Download": the schedule's panel
};
constexpr HELPTABLE htMain = {static_cast<USHORT>(ID_RESOURCE), ahtiMain, std::size(ahtiMain),
                              ahstSubtables, std::size(ahstSubtables)};
constexpr const HELPTABLE* aphtHelpTables[] = {&htMain};

// Dialog 400, "Select Symbol", for both symbol dialogs.
constexpr DLGITEM adiSymbol[] = {
    {IDC_SYMBOLTEXT, WC_STATIC, "Select Your Track Symbol:", 8, 132, 150, 8,
     SS_TEXT | DT_LEFT | WS_VISIBLE, nullptr},
    {IDC_SYMBOLBOX, WC_COMBOBOX, "", 8, 30, 150, 98,
     CBS_SIMPLE | WS_TABSTOP | WS_GROUP | WS_VISIBLE, nullptr},
    {DID_OK, WC_BUTTON, "Ok", 8, 8, 40, 14, BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE,
     nullptr},
    {DID_CANCEL, WC_BUTTON, "Cancel", 56, 8, 40, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE,
     nullptr},
    {IDC_HELPBUTTON, WC_BUTTON, "Help", 104, 8, 40, 14,
     BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS | WS_TABSTOP | WS_VISIBLE, nullptr},
};
// Dialog positions count from the bottom left corner, so a larger y is higher up. The buttons
// reach from 8 to 22, the box from 30 to 128 and the label from 132 to 140, within a height of
// 146. The box needs its 98 units because a CBS_SIMPLE list stays open below the entry field.
constexpr DLGTEMPLATE dlgSymbol = {IDD_SYMBOL, "Select Symbol",     60, 60, 168, 146, 0,
                                   adiSymbol,  std::size(adiSymbol)};

// Dialog 1004, "Product Information": static texts and OK.
constexpr ULONG flCentredText = SS_TEXT | DT_CENTER | WS_VISIBLE;
// The seven texts share one id, so none of them can be addressed by it; they are fixed wording.
// Each is 184 wide from x = 8, which leaves 8 on both sides of the 200 wide dialog and puts the
// centred text in its middle.
constexpr DLGITEM adiProductInfo[] = {
    {IDC_PRODINFOTEXT, WC_STATIC, "Quotara", 8, 112, 184, 10, flCentredText, nullptr},
    {IDC_PRODINFOTEXT, WC_STATIC, "Version 1.0", 8, 100, 184, 8, flCentredText, nullptr},
    {IDC_PRODINFOTEXT, WC_STATIC, "(C) Copyright Brightwell, Inc. 1993. All rights reserved.", 8,
     84, 184, 8, flCentredText, nullptr},
    {IDC_PRODINFOTEXT, WC_STATIC, "Brightwell, Inc.", 8, 68, 184, 8, flCentredText, nullptr},
    {IDC_PRODINFOTEXT, WC_STATIC, "1200 Harbor Point Road, Suite 4", 8, 58, 184, 8, flCentredText,
     nullptr},
    {IDC_PRODINFOTEXT, WC_STATIC, "Fairhaven, WA 98225", 8, 48, 184, 8, flCentredText, nullptr},
    {IDC_PRODINFOTEXT, WC_STATIC, "Telephone (360) 555-0142", 8, 38, 184, 8, flCentredText,
     nullptr},
    {DID_OK, WC_BUTTON, "OK", 80, 10, 40, 14, BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE,
     nullptr},
};
constexpr DLGTEMPLATE dlgProductInfo = {
    IDD_PRODINFO,   "Product Information",    60, 60, 200, 130, 0,
    adiProductInfo, std::size(adiProductInfo)};

// Dialog 100, "Set Download": the moment, the key file, the Prodigy program and the command.
constexpr ULONG flLabel = SS_TEXT | DT_LEFT | DT_VCENTER | WS_VISIBLE;
constexpr ULONG flEntry = ES_MARGIN | ES_AUTOSCROLL | WS_TABSTOP | WS_VISIBLE;
// BS_DEFAULT makes this the button that Enter presses, so a dialog should have just one with this
// style.
constexpr ULONG flOk = BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE;
constexpr ULONG flCancel = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
// BS_HELP makes the button ask for help instead of sending a command, which would be taken as an
// answer to the dialog. BS_NOPOINTERFOCUS leaves the focus where it was on a click, so that help
// can still tell which control the user was in.
constexpr ULONG flHelp = BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS | WS_TABSTOP | WS_VISIBLE;
// An automatic radio button clears the others of its group when chosen. The group is set by
// WS_GROUP on the rows, not by this style.
constexpr ULONG flRadio = BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE;
// A group runs from a row with WS_GROUP to the next such row. "Once" opens the group of the three
// repeat buttons and the key file field ends it; without these two marks the choice would not be
// confined to the three. The order of the rows is therefore part of the dialog's behaviour, not
// just of its layout.
constexpr DLGITEM adiSetDownload[] = {
    {IDC_DLLABEL, WC_STATIC, "Time (hh mm):", 8, 130, 70, 10, flLabel, nullptr},
    {IDC_DLHOUR, WC_ENTRYFIELD, "", 82, 130, 20, 10, flEntry | WS_GROUP, nullptr},
    {IDC_DLMINUTE, WC_ENTRYFIELD, "", 108, 130, 20, 10, flEntry, nullptr},
    {IDC_DLLABEL, WC_STATIC, "Date (mm dd yyyy):", 8, 112, 70, 10, flLabel, nullptr},
    {IDC_DLMONTH, WC_ENTRYFIELD, "", 82, 112, 20, 10, flEntry, nullptr},
    {IDC_DLDAY, WC_ENTRYFIELD, "", 108, 112, 20, 10, flEntry, nullptr},
    {IDC_DLYEAR, WC_ENTRYFIELD, "", 134, 112, 32, 10, flEntry, nullptr},
    {IDC_DLLABEL, WC_STATIC, "Repeat:", 8, 94, 70, 10, flLabel, nullptr},
    {IDC_DLONCE, WC_BUTTON, "Once", 82, 94, 36, 10, flRadio | WS_GROUP, nullptr},
    {IDC_DLDAILY, WC_BUTTON, "Every day", 120, 94, 60, 10, flRadio, nullptr},
    {IDC_DLWEEKDAYS, WC_BUTTON, "Monday to Friday", 182, 94, 96, 10, flRadio, nullptr},
    {IDC_DLLABEL, WC_STATIC, "Keys from:", 8, 76, 70, 10, flLabel, nullptr},
    {IDC_DLKEYFILE, WC_ENTRYFIELD, "", 82, 76, 180, 10, flEntry | WS_GROUP, nullptr},
    {IDC_DLLABEL, WC_STATIC, "Prodigy path:", 8, 58, 70, 10, flLabel, nullptr},
    {IDC_DLPATH, WC_ENTRYFIELD, "", 82, 58, 180, 10, flEntry, nullptr},
    {IDC_DLLABEL, WC_STATIC, "Command:", 8, 40, 70, 10, flLabel, nullptr},
    {IDC_DLCOMMAND, WC_ENTRYFIELD, "", 82, 40, 180, 10, flEntry, nullptr},
    {DID_OK, WC_BUTTON, "OK", 8, 8, 40, 14, flOk | WS_GROUP, nullptr},
    {DID_CANCEL, WC_BUTTON, "Cancel", 56, 8, 40, 14, flCancel, nullptr},
    {IDC_HELPBUTTON, WC_BUTTON, "Help", 104, 8, 40, 14, flHelp, nullptr},
};
// Rows are 18 apart, from 130 down to 40. The widest ends with "Monday to Friday" at 182 + 96 =
// 278, which leaves 6 of the width of 284.
constexpr DLGTEMPLATE dlgSetDownload = {
    IDD_SETDOWNLOAD, "Set Download",           40, 40, 284, 150, 0,
    adiSetDownload,  std::size(adiSetDownload)};

// Dialog 500, "Set Prodigy Path".
constexpr DLGITEM adiProdigyPath[] = {
    {IDC_PRODIGYPATHLABEL, WC_STATIC, "Please enter full path to Prodigy:", 8, 52, 200, 10, flLabel,
     nullptr},
    {IDC_PRODIGYPATH, WC_ENTRYFIELD, "", 8, 36, 200, 10, flEntry | WS_GROUP, nullptr},
    {DID_OK, WC_BUTTON, "OK", 8, 8, 40, 14, flOk | WS_GROUP, nullptr},
    {DID_CANCEL, WC_BUTTON, "Cancel", 56, 8, 40, 14, flCancel, nullptr},
    {IDC_HELPBUTTON, WC_BUTTON, "Help", 104, 8, 40, 14, flHelp, nullptr},
};
constexpr DLGTEMPLATE dlgProdigyPath = {
    IDD_PRODIGYPATH, "Set Prodigy Path",       40, 40, 216, 70, 0,
    adiProdigyPath,  std::size(adiProdigyPath)};

// Dialog 600, "Demostration downloading": the ID, the password (not shown) and what happens.
constexpr DLGITEM adiDemoDownload[] = {
    {IDC_DEMOLABEL, WC_STATIC, "Prodigy ID:", 8, 100, 60, 10, flLabel, nullptr},
    {IDC_DEMOID, WC_ENTRYFIELD, "", 72, 100, 60, 10, flEntry | WS_GROUP, nullptr},
    {IDC_DEMOLABEL, WC_STATIC, "Password:", 8, 84, 60, 10, flLabel, nullptr},
    {IDC_DEMOPASSWORD, WC_ENTRYFIELD, "", 72, 84, 60, 10, flEntry | ES_UNREADABLE, nullptr},
    {IDC_DEMOLABEL, WC_STATIC, "The demo program will create a key file, ", 8, 64, 220, 8, flLabel,
     nullptr},
    {IDC_DEMOLABEL, WC_STATIC, "demokey.txt, logon to the Prodigy with the key ", 8, 54, 220, 8,
     flLabel, nullptr},
    {IDC_DEMOLABEL, WC_STATIC, "file, jump to quote track, and logoff immediately.", 8, 44, 220, 8,
     flLabel, nullptr},
    {DID_OK, WC_BUTTON, "OK", 8, 8, 40, 14, flOk | WS_GROUP, nullptr},
    {DID_CANCEL, WC_BUTTON, "Cancel", 56, 8, 40, 14, flCancel, nullptr},
    {IDC_HELPBUTTON, WC_BUTTON, "Help", 104, 8, 40, 14, flHelp, nullptr},
};
// The three lines of explanation are separate texts, each 8 high and so one line only. A reworded
// message has to be broken by hand to fit 220 units a line.
constexpr DLGTEMPLATE dlgDemoDownload = {
    IDD_DEMODOWNLOAD, "Demostration downloading", 40, 40, 236, 118, 0,
    adiDemoDownload,  std::size(adiDemoDownload)};

// Dialog 700, "Hardware speed": the slider between "Slower" and "Faster".
constexpr SLDCDATA sldSpeed = {sizeof(SLDCDATA), 10, 0, 0, 0};
// The slider is the one control here with data of its own. SLS_PRIMARYSCALE1 selects the first
// scale, for which sldSpeed asks for 10 increments; its spacing of 0 leaves the distance between
// them to the control. SLS_SNAPTOINCREMENT lets the arm rest on those ten stops only, numbered 0
// to 9.
constexpr DLGITEM adiHardwareSpeed[] = {
    {IDC_HWLABEL, WC_STATIC, "Slower", 8, 44, 30, 10, flLabel, nullptr},
    {IDC_HWSLIDER, WC_SLIDER, "", 40, 34, 140, 30,
     SLS_HORIZONTAL | SLS_SNAPTOINCREMENT | SLS_BUTTONSLEFT | SLS_PRIMARYSCALE1 | WS_TABSTOP |
         WS_GROUP | WS_VISIBLE,
     &sldSpeed},
    {IDC_HWLABEL, WC_STATIC, "Faster", 184, 44, 30, 10, flLabel, nullptr},
    {DID_OK, WC_BUTTON, "OK", 8, 8, 40, 14, flOk | WS_GROUP, nullptr},
    {DID_CANCEL, WC_BUTTON, "Cancel", 56, 8, 40, 14, flCancel, nullptr},
    {IDC_HELPBUTTON, WC_BUTTON, "Help", 104, 8, 40, 14, flHelp, nullptr},
};
constexpr DLGTEMPLATE dlgHardwareSpeed = {
    IDD_HWSPEED,      "Hardware speed",           40, 40, 222, 76, 0,
    adiHardwareSpeed, std::size(adiHardwareSpeed)};

// Dialog 800, "Delete Download": the schedule's entries as the listing shows them.
constexpr DLGITEM adiDeleteDownload[] = {
    {IDC_DELDLTEXT, WC_STATIC, "Select the download to delete:", 8, 132, 250, 8,
     SS_TEXT | DT_LEFT | WS_VISIBLE, nullptr},
    {IDC_DELDLBOX, WC_COMBOBOX, "", 8, 30, 300, 98, CBS_SIMPLE | WS_TABSTOP | WS_GROUP | WS_VISIBLE,
     nullptr},
    {DID_OK, WC_BUTTON, "OK", 8, 8, 40, 14, flOk | WS_GROUP, nullptr},
    {DID_CANCEL, WC_BUTTON, "Cancel", 56, 8, 40, 14, flCancel, nullptr},
    {IDC_HELPBUTTON, WC_BUTTON, "Help", 104, 8, 40, 14, flHelp, nullptr},
};
// Has the heights of dlgSymbol, but with a box 300 wide for the longer lines of the schedule: 8 +
// 300 + 8 gives the width of 316.
constexpr DLGTEMPLATE dlgDeleteDownload = {
    IDD_DELETEDL,      "Delete Download",           60, 60, 316, 146, 0,
    adiDeleteDownload, std::size(adiDeleteDownload)};

// A new dialog must be entered here as well; without that its template compiles but cannot be
// found through apdlgQuotara.
constexpr const DLGTEMPLATE* apdlgTemplates[] = {
    &dlgSymbol,       &dlgProductInfo,   &dlgSetDownload,   &dlgProdigyPath,
    &dlgDemoDownload, &dlgHardwareSpeed, &dlgDeleteDownload};

} // namespace

// A const at namespace scope is private to its source file by default. The extern declaration in
// resource_tables.h, included above, is what makes this name and the two below visible to the rest
// of the program.
const DLGTEMPLATE* const* const apdlgQuotara = apdlgTemplates;
const ULONG cdlgQuotara = std::size(apdlgTemplates);

// Each list is followed by its own count. Menus, accelerators and help tables are lists of
// pointers, while the strings are given as the rows themselves, so a new string needs only a row
// in asdStrings. All of it is constant-initialized and so is ready before any code runs.
const RESOURCES resQuotara = {
    apmtMenus,  std::size(apmtMenus),  apatAccelTables, std::size(apatAccelTables),
    asdStrings, std::size(asdStrings), aphtHelpTables,  std::size(aphtHelpTables),
};
