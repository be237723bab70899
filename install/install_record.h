// The record of an installation: "QUOTARA.LST" in the destination, one line per file the
// installer copied there ("SIZE SHA256 NAME"). It is written anew after each copied file (a
// complete replacement renamed over it), so an installation that stops halfway still names
// what it copied, and an uninstall removes only a file that still is what was copied.
//
// The record is also the destination's lock: an installation or an uninstall holds it from
// its start to its end, so a second installer into the same folder waits for the first (or
// says that another installation is running) instead of racing it file by file. The lock ends
// with the process, so a killed installer never blocks the next one. Installer's main thread.
#pragma once

#include "pmtypes.h"

inline constexpr PCSZ pszInstallRecord = "QUOTARA.LST";

// Takes the lock of the destination folder pszDir (with its trailing separator) and reads its
// record, waiting at most ulWaitMs for another installer. NO_ERROR, ERROR_TIMEOUT when another
// installation holds it, or the return code of a folder that cannot hold the record.
APIRET LockInstallRecord(PCSZ pszDir, ULONG ulWaitMs);
// Lets the destination go (nothing when it is not held).
void UnlockInstallRecord(void);

// Notes the file pszTarget, just copied to the destination as pszName, and writes the record.
// 0 when the record could not be written (the file then counts as not installed by us).
BOOL RecordInstalledFile(PCSZ pszName, PCSZ pszTarget);

enum RECORDMATCH {
    RECORD_INSTALLED,  // the file is what was copied: the same size and digest
    RECORD_CHANGED,    // the record names it, but the file differs
    RECORD_UNRECORDED, // no installation copied it
};
// How the file pszTarget stands against the record's line for pszName.
RECORDMATCH MatchInstalledFile(PCSZ pszName, PCSZ pszTarget);

// Removes the record (the installation is undone); the lock ends with it.
void RemoveInstallRecord(void);
