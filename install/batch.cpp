// The installer without a window, for scripted installs: the same copy sequence with its
// status lines and messages on standard output, and the removal of the program files and the
// desktop object. Exit codes: 0 done, 1 a command line it does not know, 2 a file failed, 3
// the desktop object failed.
#include "doscalls.h"
#include "installer.h"
#include "pmshell.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr USHORT ausProgramFiles[] = {0, 1, 3, 4}; // README, program, icon, help

void Usage(void) {
    std::fprintf(stderr, "usage: install\n"
                         "       install --batch [--source DIR] [--dest DIR]\n"
                         "       install --uninstall [--dest DIR]\n");
}

// Copies a folder from the command line; 0 (with the message) when it is too long for the
// installer's folder fields.
BOOL TakeDir(PSZ pszDir, PCSZ pszArg) {
    if (std::strlen(pszArg) > CCHDIRFIELD) {
        std::printf("ERROR_FILENAME_EXCED_RANGE: %s\n", pszArg);
        return 0;
    }
    std::strcpy(pszDir, pszArg);
    return 1;
}

void Status(void) {
    std::printf("%s\n", szWait);
    std::fflush(stdout);
}

int Install(void) {
    StartInstall();
    Status();
    while (!InstallDone()) {
        APIRET rc = CopyNextFile();
        if (rc != NO_ERROR) {
            ShowCopyError(rc);
            Status();
            return 2;
        }
        Status();
    }
    return FinishInstall() ? 0 : 3;
}

int Uninstall(void) {
    char szFile[CCHDIR];
    AppendBackslash(szDestinationDir, sizeof szDestinationDir);
    for (USHORT usModule : ausProgramFiles) {
        std::snprintf(szFile, sizeof szFile, "%s%s", szDestinationDir, szModuleList[usModule]);
        APIRET rc = DosDelete(szFile);
        if (rc == NO_ERROR) {
            std::printf("Removed %s\n", szFile);
        } else if (rc != ERROR_FILE_NOT_FOUND) {
            usIndex = usModule;
            std::printf("Could not remove %s. Return Code = %d\n", szFile, static_cast<int>(rc));
            return 2;
        }
    }
    HOBJECT hobj = WinQueryObject("Quotara");
    if (hobj && !WinDestroyObject(hobj)) {
        std::printf("The desktop entry for Quotara could not be removed.\n");
        return 3;
    }
    std::printf("Quotara is removed; its profile and track files stay in %s\n", szDestinationDir);
    return 0;
}

} // namespace

int RunBatch(int argc, char* argv[]) {
    if (argc < 2)
        return -1;
    const BOOL fUninstall = std::strcmp(argv[1], "--uninstall") == 0;
    if (!fUninstall && std::strcmp(argv[1], "--batch") != 0) {
        Usage();
        return 1;
    }
    fBatch = 1;
    SetSourceDrive();
    SetDefaultDirs();
    for (int i = 2; i < argc; i++) {
        BOOL fHasValue = i + 1 < argc;
        if (fHasValue && !fUninstall && std::strcmp(argv[i], "--source") == 0) {
            if (!TakeDir(szSourceDir, argv[++i]))
                return 2;
        } else if (fHasValue && std::strcmp(argv[i], "--dest") == 0) {
            if (!TakeDir(szDestinationDir, argv[++i]))
                return 2;
        } else {
            Usage();
            return 1;
        }
    }
    return fUninstall ? Uninstall() : Install();
}
