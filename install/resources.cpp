// The installer's resource tables: menu and accelerator table 256 of its frame, and dialog
// 100, the installation dialog, ids and texts as the installer defines them.
#include "dialog_templates.h"
#include "dialogs.h"
#include "install_ids.h"
#include "installer.h"

#include "controls.h"

#include <iterator>

namespace {

constexpr MENUITEMDEF amiOptions[] = {
    {IDM_INSTALL, MIS_TEXT, 0, "~Install...", nullptr},
    {IDM_INSTALLEXIT, MIS_TEXT, 0, "~Exit...", nullptr},
};
// Carries the same id as the menu bar item that opens it, and must stand before amiMenuBar, which
// takes its address.
constexpr MENUTEMPLATE mtOptions = {IDM_INSTALLOPTIONS, amiOptions, std::size(amiOptions)};

constexpr MENUITEMDEF amiMenuBar[] = {
    {IDM_INSTALLOPTIONS, MIS_TEXT | MIS_SUBMENU, 0, "~Options", &mtOptions},
};
// Shares id 256 with the accelerator table: InitInstaller passes that one id to
// WinCreateStdWindow, with FCF_MENU and FCF_ACCELTABLE asking for both.
constexpr MENUTEMPLATE mtMenuBar = {ID_INSTALLRES, amiMenuBar, std::size(amiMenuBar)};
constexpr const MENUTEMPLATE* apmtMenus[] = {&mtMenuBar};

// Both keys send the Exit item's command, so they end the program through the same case of
// MyWindowProc.
constexpr ACCEL aaclInstall[] = {
    {AF_VIRTUALKEY, VK_F3, IDM_INSTALLEXIT},
    {AF_CHAR | AF_CONTROL, 'q', IDM_INSTALLEXIT}, // as the desktop's programs quit
};
constexpr ACCELTABLE atInstall = {ID_INSTALLRES, aaclInstall, std::size(aaclInstall)};
constexpr const ACCELTABLE* apatAccelTables[] = {&atInstall};

constexpr ULONG flEntry = ES_MARGIN | ES_AUTOSCROLL | WS_TABSTOP | WS_VISIBLE;

// Positions count from the bottom left, so the source row at 78 stands above the destination row
// at 54 and the buttons at 10. An entry field starts 2 units below its label and is 2 taller, so
// their tops agree: 76 + 10 and 78 + 8 both give 86.
constexpr DLGITEM adiInstall[] = {
    {101, WC_STATIC, "Source Directory:", 10, 78, 100, 8, SS_TEXT | DT_LEFT | WS_VISIBLE, nullptr},
    {IDE_SOURCEDIR, WC_ENTRYFIELD, "", 112, 76, 140, 10, flEntry, nullptr},
    {104, WC_STATIC, "Destination Directory:", 10, 54, 100, 8, SS_TEXT | DT_LEFT | WS_VISIBLE,
     nullptr},
    {IDE_DESTINATIONDIR, WC_ENTRYFIELD, "", 112, 52, 140, 10, flEntry, nullptr},
    {DID_OK, WC_BUTTON, "OK", 10, 10, 40, 14,
     BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP | WS_VISIBLE, nullptr},
    {DID_CANCEL, WC_BUTTON, "Cancel", 60, 10, 40, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE,
     nullptr},
};
// The width of 264 leaves 12 units right of the entry fields, which end at 112 + 140 = 252.
constexpr DLGTEMPLATE dlgInstall = {static_cast<USHORT>(IDD_INSTALL),
                                    "Installation Dialog",
                                    40,
                                    40,
                                    264,
                                    100,
                                    0,
                                    adiInstall,
                                    std::size(adiInstall)};
constexpr const DLGTEMPLATE* apdlgTemplates[] = {&dlgInstall};

} // namespace

const RESOURCES resInstall = {apmtMenus,       std::size(apmtMenus),
                              apatAccelTables, std::size(apatAccelTables),
                              nullptr,         0,
                              nullptr,         0};

// Has to run before InstallCommand opens dialog 100, because resInstall carries no dialog table.
void SetInstallDialogs(void) {
    WinSetDialogTemplates(apdlgTemplates, std::size(apdlgTemplates));
}
