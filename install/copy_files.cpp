// The copy sequence shared by the window and the batch run: the product files in their order,
// one file per step, the status line, the messages for a failed copy, and the completion with
// the desktop object and the path message.
#include "doscalls.h"
#include "dosfileinfo.h"
#include "install_record.h"
#include "installer.h"
#include "menu_details.h"
#include "paths.h"
#include "pmshell.h"
#include "pmwin.h"

#include <cstdio>
#include <cstring>

char szModuleList[NUM_MODULES][80] = {
    "README.TXT", "QUOTARA.EXE", "QUOTARA.INI", "QUOTARA.ICO", "QUOTARA.HLP",
    "AMD.QTS",    "CSCO.QTS",    "IBM.QTS",     "MSFT.QTS",    "SYBS.QTS",
};
char szSourceDir[CCHDIR];
char szDestinationDir[CCHDIR];
USHORT usIndex;
USHORT usPercent;
char szWait[256];
char szTemp[256];
BOOL fBatch;

namespace {

constexpr USHORT IDX_EXE = 1;
constexpr PCSZ pszErrorCaption = "Error Messages";

// The profile and the tracks hold the user's own data once installed: a copy that is there
// already is kept, the program files are replaced.
BOOL IsUserFile(USHORT usModule) {
    return usModule == 2 || usModule >= 5;
}

BOOL IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// dir + name into buf; 0 when it does not fit (nothing is cut).
BOOL BuildPath(PSZ pszBuf, ULONG cb, PCSZ pszDir, PCSZ pszName) {
    int cch = std::snprintf(pszBuf, cb, "%s%s", pszDir, pszName);
    return cch >= 0 && static_cast<ULONG>(cch) < cb;
}

} // namespace

void SetDefaultDirs(void) {
    std::strcpy(szSourceDir, "a:\\");
    std::strcpy(szDestinationDir, "c:\\Prodigy");
}

BOOL AppendBackslash(PSZ pszDir, ULONG cb) {
    size_t cch = std::strlen(pszDir);
    if (cch > 0 && IsSeparator(pszDir[cch - 1]))
        return 1;
    if (cch + 2 > cb)
        return 0;
    pszDir[cch] = '\\';
    pszDir[cch + 1] = '\0';
    return 1;
}

namespace {

APIRET LockDestination(ULONG ulWaitMs) {
    APIRET rc = LockInstallRecord(szDestinationDir, 0);
    if (rc != ERROR_TIMEOUT || ulWaitMs == 0)
        return rc;
    char szShown[CCHDIR + 64];
    DosQueryShownPath(szDestinationDir, szShown, sizeof szShown);
    std::printf("Another installation into %s is running: waiting for it to end...\n", szShown);
    std::fflush(stdout);
    return LockInstallRecord(szDestinationDir, ulWaitMs);
}

} // namespace

BOOL StartInstall(ULONG ulWaitMs) {
    usIndex = 0;
    usPercent = 0;
    AppendBackslash(szSourceDir, sizeof szSourceDir);
    AppendBackslash(szDestinationDir, sizeof szDestinationDir);
    // A folder that cannot hold the record fails on the first file with its own message.
    if (LockDestination(ulWaitMs) == ERROR_TIMEOUT) {
        char szShown[CCHDIR + 64];
        char szMessage[sizeof szShown + 80];
        DosQueryShownPath(szDestinationDir, szShown, sizeof szShown);
        std::snprintf(szMessage, sizeof szMessage,
                      "Another installation into %s is running. Try again when it has ended.",
                      szShown);
        ShowInstallMessage(szMessage, pszErrorCaption, MB_OK | MB_WARNING | MB_MOVEABLE);
        std::strcpy(szWait, "Installation not started: another installation is running.");
        return 0;
    }
    std::strcpy(szWait, "0% Completed, please wait...");
    return 1;
}

void EndInstall(void) {
    UnlockInstallRecord();
}

APIRET CopyNextFile(void) {
    char szSource[CCHDIR];
    char szTarget[CCHDIR];
    if (usIndex >= NUM_MODULES)
        return ERROR_INVALID_PARAMETER;
    PCSZ pszName = szModuleList[usIndex];
    if (!BuildPath(szSource, sizeof szSource, szSourceDir, pszName) ||
        !BuildPath(szTarget, sizeof szTarget, szDestinationDir, pszName))
        return 206;

    APIRET rc;
    BOOL fCopied = 0;
    if (IsUserFile(usIndex) && DosQueryFileExists(szTarget) == NO_ERROR) {
        rc = NO_ERROR;
    } else {
        rc = DosCopy(szSource, szTarget, IsUserFile(usIndex) ? 0 : DCPY_EXISTING);
        fCopied = rc == NO_ERROR;
    }
    if (rc == NO_ERROR && usIndex == IDX_EXE)
        rc = DosMakeExecutable(szTarget);
    if (rc != NO_ERROR)
        return rc;
    if (fCopied && !RecordInstalledFile(pszName, szTarget)) {
        std::printf("%s%s could not be noted in %s; an uninstall will leave it.\n",
                    szDestinationDir, pszName, pszInstallRecord);
        std::fflush(stdout);
    }

    usIndex++;
    if (usIndex < NUM_MODULES) {
        usPercent = static_cast<USHORT>(usIndex * 100 / NUM_MODULES);
        std::snprintf(szWait, sizeof szWait, "%d%% completed, please wait...", usPercent);
    } else {
        std::strcpy(szWait, "Installation completed successfully. ...");
    }
    return NO_ERROR;
}

BOOL InstallDone(void) {
    return usIndex >= NUM_MODULES;
}

void ShowInstallMessage(PCSZ pszText, PCSZ pszCaption, ULONG flStyle) {
    if (fBatch) {
        std::printf("%s\n", pszText);
        std::fflush(stdout);
        return;
    }
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, pszText, pszCaption, 0, flStyle);
}

void ShowCopyError(APIRET rc) {
    // The source path for the message whole, even when it is too long to copy from, as the
    // system names it.
    char szWritten[CCHDIR + 80];
    std::snprintf(szWritten, sizeof szWritten, "%s%s", szSourceDir,
                  usIndex < NUM_MODULES ? szModuleList[usIndex] : "");
    char szSource[4 * CCHDIR];
    DosQueryShownPath(szWritten, szSource, sizeof szSource);
    char szMessage[sizeof szSource + 64];
    switch (rc) {
    case 2:
        std::snprintf(szMessage, sizeof szMessage, "ERROR_FILE_NOT_FOUND: %s", szSource);
        break;
    case 3:
        std::strcpy(szMessage, "ERROR_PATH_NOT_FOUND.");
        break;
    case 5:
        std::strcpy(szMessage, "ERROR_ACCESS_DENIED.");
        break;
    case 26:
        std::strcpy(szMessage, "ERROR_NOT_DOS_DISK.");
        break;
    case 32:
        std::strcpy(szMessage, "ERROR_SHARING_VIOLATION.");
        break;
    case 36:
        std::strcpy(szMessage, "ERROR_SHARING_BUFFER_EXCEEDED.");
        break;
    case 87:
        std::strcpy(szMessage, "ERROR_INVALID_PARAMETER.");
        break;
    case 108:
        std::strcpy(szMessage, "ERROR_DRIVE_LOCKED.");
        break;
    case 112:
        std::strcpy(szMessage, "ERROR_DISK_FULL.");
        break;
    case 206:
        std::snprintf(szMessage, sizeof szMessage, "ERROR_FILENAME_EXCED_RANGE: %s", szSource);
        break;
    case 267:
        std::strcpy(szMessage, "ERROR_DIRECTORY.");
        break;
    case 282:
        std::strcpy(szMessage, "ERROR_EAS_NOT_SUPPORTED.");
        break;
    case 283:
        std::strcpy(szMessage, "ERROR_NEED_EAS_FOUND.");
        break;
    default:
        std::strcpy(szMessage, "ERROR_.");
        break;
    }
    ShowInstallMessage(szMessage, pszErrorCaption, MB_OK | MB_ERROR | MB_MOVEABLE);
    std::snprintf(szWait, sizeof szWait, "Installation Failed. Return Code = %d",
                  static_cast<int>(rc));
}

BOOL CreateProgramObject(void) {
    char szSetup[4 * CCHDIR];
    std::snprintf(szSetup, sizeof szSetup,
                  "PROGTYPE=PM;ICONFILE=%squotara.ico;EXENAME=%squotara.EXE;STARTUPDIR=%s",
                  szDestinationDir, szDestinationDir, szDestinationDir);
    // The desktop's menu lists it as the package's entry does.
    WinSetObjectDetails(&odQuotaraMenu);
    HOBJECT hobj =
        WinCreateObject("WPProgram", "Quotara", szSetup, "<WP_DESKTOP>", CO_REPLACEIFEXISTS);
    if (!hobj) {
        std::printf("The desktop entry for Quotara could not be written.\n");
        std::fflush(stdout);
    }
    return hobj != 0;
}

void QueryShownFolder(PCSZ pszDir, PSZ pszShown, ULONG cb) {
    DosQueryShownPath(pszDir, pszShown, cb);
    size_t cch = std::strlen(pszShown);
    if (cch > 1 && IsSeparator(pszShown[cch - 1]))
        pszShown[cch - 1] = '\0';
}

void ShowPathMessage(void) {
    // Its programs are found through PATH, set in the shell's start-up file; the help
    // library needs no variable, it is found beside the program.
    char szShown[4 * CCHDIR];
    QueryShownFolder(szDestinationDir, szShown, sizeof szShown);
    std::snprintf(szTemp, sizeof szTemp, "%s", szShown);
    char szMessage[sizeof szShown + 128];
    std::snprintf(szMessage, sizeof szMessage,
                  "Please include %s in the PATH variable in your shell's start-up file "
                  "(~/.profile).",
                  szShown);
    ShowInstallMessage(szMessage, pszErrorCaption, MB_OK | MB_INFORMATION | MB_MOVEABLE);
}
