// Where the running program came from, and drive letters it gives a folder of its own: a
// program started from its diskette's folder names that folder "a:\" when the user has not
// mapped the drive (QUOTARA_DRIVE_A). Any thread.
#pragma once

#include "pmtypes.h"

// The folder that holds the running program's executable, as a host path without a trailing
// slash, into buf (size cb, always terminated). 0 when it is unknown or does not fit.
int DosQueryProgramFolder(PSZ buf, ULONG cb);
// Maps the drive letter to folder for this process while QUOTARA_DRIVE_<LETTER> is not set
// (a set variable wins, even an empty one). A null or empty folder takes the mapping away.
// 0 for a character that is not a drive letter.
int DosSetDriveDefault(char letter, PCSZ folder);
