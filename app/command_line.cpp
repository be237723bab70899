#include "command_line.h"

#include <cstring>

CHAR szProdigyPath[CCHPRODIGYPATH];
CHAR szKeyFileName[CCHKEYFILENAME];
BOOL bCmdSetProdigyPath;
BOOL bCmdStartDL;

static void CopyArgument(PSZ pszDest, ULONG cbDest, PCSZ pszSrc) {
    std::strncpy(pszDest, pszSrc, cbDest - 1);
    pszDest[cbDest - 1] = '\0';
}

void ReadCommandLine(int argc, char* argv[]) {
    szProdigyPath[0] = '\0';
    szKeyFileName[0] = '\0';
    bCmdSetProdigyPath = 0;
    bCmdStartDL = 0;

    if (argc <= 1) {
        CopyArgument(szProdigyPath, sizeof szProdigyPath, "c:\\prodigy\\prodigy.exe");
        CopyArgument(szKeyFileName, sizeof szKeyFileName, "c:\\prodigy\\key.txt");
        return;
    }
    for (int i = 1; i < argc; i++) {
        PCSZ pszArg = argv[i];
        if (pszArg[0] == '\0')
            continue;
        switch (pszArg[1]) {
        case 'P':
        case 'p':
            CopyArgument(szProdigyPath, sizeof szProdigyPath, pszArg + 2);
            bCmdSetProdigyPath = 1;
            break;
        case 'K':
        case 'k':
            CopyArgument(szKeyFileName, sizeof szKeyFileName, pszArg + 2);
            break;
        case 'A':
        case 'a':
            bCmdStartDL = 1;
            break;
        default:
            break;
        }
    }
}
