// The command line of the program: where Prodigy is, which key file to play and whether a
// download starts by itself. ReadCommandLine sets the four globals once, on the main thread,
// before Initialize; the settings load and the download work read them later.
#pragma once

#include "pmtypes.h"

constexpr ULONG CCHPRODIGYPATH = 128;
constexpr ULONG CCHKEYFILENAME = 256;

extern CHAR szProdigyPath[CCHPRODIGYPATH];
extern CHAR szKeyFileName[CCHKEYFILENAME];
extern BOOL bCmdSetProdigyPath; // the command line named the Prodigy path
extern BOOL bCmdStartDL;        // download automatically at start

// With no arguments the defaults are taken. Otherwise each argument's first character (the
// switch) is skipped and the next one selects: P the Prodigy path, K the key file (each the
// rest of the argument, cut to fit its buffer), A the automatic download; others are ignored.
void ReadCommandLine(int argc, char* argv[]);
