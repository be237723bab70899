#include "command_line.h"

#include "text_copy.h"

void ReadCommandLine(int argc, char* argv[]) {
    szProdigyPath[0] = '\0';
    szKeyFileName[0] = '\0';
    bCmdSetProdigyPath = 0;
    bCmdStartDL = 0;

    if (argc <= 1) {
        CopyText(szProdigyPath, sizeof szProdigyPath, "c:\\prodigy\\prodigy.exe");
        CopyText(szKeyFileName, sizeof szKeyFileName, "c:\\prodigy\\key.txt");
        return;
    }
    for (int i = 1; i < argc; i++) {
        PCSZ pszArg = argv[i];
        if (pszArg[0] == '\0')
            continue;
        switch (pszArg[1]) {
        case 'P':
        case 'p':
            CopyText(szProdigyPath, sizeof szProdigyPath, pszArg + 2);
            bCmdSetProdigyPath = 1;
            break;
        case 'K':
        case 'k':
            CopyText(szKeyFileName, sizeof szKeyFileName, pszArg + 2);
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
