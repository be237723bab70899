/*
 * Turns the argument list into the run's settings, or answers an information option that ends the
 * run. main calls PrintCommandLineInfo first, so a line holding --help or --version never reaches
 * ReadCommandLine, which clears all four settings before it fills any.
 */
#include "command_line.h"

#include "text_copy.h"

#include <cstdio>
#include <cstring>

void ReadCommandLine(int argc, char* argv[]) {
    szProdigyPath[0] = '\0';
    szKeyFileName[0] = '\0';
    bCmdSetProdigyPath = 0;
    bCmdStartDL = 0;

    // The defaults are all or nothing: with -A alone both paths stay empty.
    if (argc <= 1) {
        CopyText(szProdigyPath, sizeof szProdigyPath, "c:\\prodigy\\prodigy.exe");
        CopyText(szKeyFileName, sizeof szKeyFileName, "c:\\prodigy\\key.txt");
        return;
    }
    for (int i = 1; i < argc; i++) {
        PCSZ pszArg = argv[i];
        // An empty argument has no second character to read. In a one-character argument that
        // character is the terminating zero, which no case matches.
        if (pszArg[0] == '\0')
            continue;
        switch (pszArg[1]) {
        case 'P':
        case 'p':
            // The value is joined to its letter: -Pd:\p.exe stores d:\p.exe. Of two such arguments
            // the later one wins.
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

static const char szUsage[] =
    "usage: quotara [-PPATH] [-KFILE] [-A]\n"
    "  -PPATH  start PATH as the Prodigy program of every download, instead of the\n"
    "          one set with Download, \"Set Pprodigy path...\"\n"
    "  -KFILE  play the key file FILE in the download that -A starts\n"
    "  -A      start a download by itself 30 seconds after start-up, at the slowest\n"
    "          hardware setting\n"
    "  --help, --version\n"
    "The switch character may be \"-\" or \"/\", and the letters may be lower case.\n"
    "Quotara works in the current folder: its settings are quotara.ini there, and its\n"
    "track files SYMBOL.QTS.\n";

BOOL PrintCommandLineInfo(int argc, char* argv[]) {
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(szUsage, stdout);
            return 1;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("quotara %s\n", QUOTARA_VERSION);
            return 1;
        }
    }
    return 0;
}
