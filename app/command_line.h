// The command line of the program: where Prodigy is, which key file to play and whether a
// download starts by itself. ReadCommandLine sets the four settings of the run
// (run_settings.h) once, on the main thread, before Initialize; the settings load and the
// download work read them later.
#pragma once

#include "run_settings.h"

// With no arguments the defaults are taken. Otherwise each argument's first character (the
// switch) is skipped and the next one selects: P the Prodigy path, K the key file (each the
// rest of the argument, cut to fit its buffer), A the automatic download; others are ignored.
void ReadCommandLine(int argc, char* argv[]);

// "--help" and "--version" anywhere on the command line: prints the usage or the version on
// standard output and returns 1, so the program ends without a window; 0 otherwise.
BOOL PrintCommandLineInfo(int argc, char* argv[]);
