// The installer without a window, for scripted installs: the same copy sequence with its
// status lines and messages on standard output, and the removal of the program files and the
// desktop object; the usage and the version. Exit codes: 0 done, 1 a command line it does
// not know, 2 a file failed, 3 the desktop object failed.
#include "doscalls.h"
#include "dosfileinfo.h"
#include "install_record.h"
#include "installer.h"
#include "paths.h"
#include "pmshell.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr USHORT ausProgramFiles[] = {0, 1, 3, 4}; // README, program, icon, help
// How long a batch run waits for another installer into the same folder.
constexpr ULONG ulLockWaitMs = 5 * 60 * 1000;

constexpr const char* pszUsage =
    "usage: install                                    the installer's window\n"
    "       install --batch [--source DIR] [--dest DIR]  install without a window\n"
    "       install --uninstall [--dest DIR]             remove the program files\n"
    "       install --help | --version\n"
    "DIR defaults: --source the installer's own folder, --dest ~/Prodigy (which must\n"
    "exist). The desktop entry goes to ~/.local/share/applications.\n";

void Usage(void) {
    std::fputs(pszUsage, stderr);
}

// The path as the system names it, for a line of output.
const char* Shown(PCSZ pszPath) {
    static char szShown[4 * CCHDIR];
    DosQueryShownPath(pszPath, szShown, sizeof szShown);
    return szShown;
}

// Copies a folder from the command line; 0 (with the message) when it is too long for the
// installer's folder fields.
BOOL TakeDir(PSZ pszDir, PCSZ pszArg) {
    if (std::strlen(pszArg) > CCHDIRFIELD) {
        std::printf("ERROR_FILENAME_EXCED_RANGE: %s\n", Shown(pszArg));
        return 0;
    }
    std::strcpy(pszDir, pszArg);
    return 1;
}

void Status(void) {
    std::printf("%s\n", szWait);
    std::fflush(stdout);
}

// The default destination was not there: the table's message does not say which folder.
void MissingFolder(void) {
    char szFolder[4 * CCHDIR];
    QueryShownFolder(szDestinationDir, szFolder, sizeof szFolder);
    std::printf("The folder %s does not exist: make it, or name another with --dest DIR.\n",
                szFolder);
}

int Install(BOOL fDestGiven) {
    if (!StartInstall(ulLockWaitMs)) {
        Status();
        return 2;
    }
    Status();
    while (!InstallDone()) {
        APIRET rc = CopyNextFile();
        if (rc != NO_ERROR) {
            EndInstall();
            ShowCopyError(rc);
            if (rc == ERROR_PATH_NOT_FOUND && !fDestGiven)
                MissingFolder();
            Status();
            return 2;
        }
        Status();
    }
    EndInstall();
    const BOOL fObject = CreateProgramObject();
    ShowPathMessage();
    return fObject ? 0 : 3;
}

// Whether program (a host path) lies in the folder dir (a program path).
BOOL IsInFolder(PCSZ pszProgram, PCSZ pszDir) {
    char szDir[CCHDIR + 64];
    if (!DosResolvePath(pszDir, szDir, sizeof szDir))
        return 0;
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::weakly_canonical(szDir, ec);
    if (ec)
        return 0;
    if (!folder.has_filename())
        folder = folder.parent_path();
    const std::filesystem::path program = std::filesystem::weakly_canonical(pszProgram, ec);
    return !ec && program.parent_path() == folder;
}

// The desktop entry goes only when it starts the program of this folder.
int RemoveEntry(void) {
    HOBJECT hobj = WinQueryObject("Quotara");
    if (!hobj)
        return 0;
    char szProgram[1024];
    if (!WinQueryObjectProgram(hobj, szProgram, sizeof szProgram) ||
        !IsInFolder(szProgram, szDestinationDir)) {
        std::printf("The desktop entry for Quotara starts another copy of it; it stays.\n");
        return 0;
    }
    if (!WinDestroyObject(hobj)) {
        std::printf("The desktop entry for Quotara could not be removed.\n");
        return 3;
    }
    return 0;
}

int Uninstall(void) {
    AppendBackslash(szDestinationDir, sizeof szDestinationDir);
    const APIRET rcLock = LockInstallRecord(szDestinationDir, ulLockWaitMs);
    char szShownDir[CCHDIR + 64];
    DosQueryShownPath(szDestinationDir, szShownDir, sizeof szShownDir);
    if (rcLock == ERROR_TIMEOUT) {
        std::printf("Another installation into %s is running. Try again when it has ended.\n",
                    szShownDir);
        return 2;
    }
    for (USHORT usModule : ausProgramFiles) {
        char szFile[CCHDIR];
        char szShown[CCHDIR + 64];
        std::snprintf(szFile, sizeof szFile, "%s%s", szDestinationDir, szModuleList[usModule]);
        if (DosQueryFileExists(szFile) != NO_ERROR)
            continue;
        DosQueryShownPath(szFile, szShown, sizeof szShown);
        switch (MatchInstalledFile(szModuleList[usModule], szFile)) {
        case RECORD_INSTALLED:
            break;
        case RECORD_CHANGED:
            std::printf("Kept %s: it is not the file Quotara installed\n", szShown);
            continue;
        case RECORD_UNRECORDED:
            std::printf("Kept %s: Quotara did not install it\n", szShown);
            continue;
        }
        APIRET rc = DosDelete(szFile);
        if (rc == NO_ERROR) {
            std::printf("Removed %s\n", szShown);
        } else if (rc != ERROR_FILE_NOT_FOUND) {
            usIndex = usModule;
            std::printf("Could not remove %s. Return Code = %d\n", szShown, static_cast<int>(rc));
            UnlockInstallRecord();
            return 2;
        }
    }
    RemoveInstallRecord();
    if (const int rc = RemoveEntry(); rc != 0)
        return rc;
    std::printf("Quotara is removed; its profile and track files stay in %s\n", szShownDir);
    return 0;
}

} // namespace

int RunBatch(int argc, char* argv[]) {
    if (argc < 2)
        return -1;
    if (std::strcmp(argv[1], "--help") == 0) {
        std::fputs(pszUsage, stdout);
        return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("install %s\n", QUOTARA_VERSION);
        return 0;
    }
    const BOOL fUninstall = std::strcmp(argv[1], "--uninstall") == 0;
    if (!fUninstall && std::strcmp(argv[1], "--batch") != 0) {
        Usage();
        return 1;
    }
    fBatch = 1;
    SetSourceDrive();
    SetDefaultDirs();
    BOOL fDestGiven = 0;
    for (int i = 2; i < argc; i++) {
        BOOL fHasValue = i + 1 < argc;
        if (fHasValue && !fUninstall && std::strcmp(argv[i], "--source") == 0) {
            if (!TakeDir(szSourceDir, argv[++i]))
                return 2;
        } else if (fHasValue && std::strcmp(argv[i], "--dest") == 0) {
            if (!TakeDir(szDestinationDir, argv[++i]))
                return 2;
            fDestGiven = 1;
        } else {
            Usage();
            return 1;
        }
    }
    return fUninstall ? Uninstall() : Install(fDestGiven);
}
