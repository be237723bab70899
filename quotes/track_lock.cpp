/*
 * Lets nested users in this process share one file lock: mapHeld maps a track file name to its
 * lock handle and a count of holds. LockTrack and HoldTrackLock add a hold, UnlockTrack and
 * ReleaseTrackLock take one away, and the last to go frees the file. HoldTrackLock just counts, so
 * the file itself is locked by the first LockTrack.
 */
#include "track_lock.h"

#include "pmwin.h"
#include "track_file.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

struct HELDTRACK {
    HFILELOCK hLock = 0; // 0 while held by HoldTrackLock alone, before any operation took it
    int cHolds = 0;
};

std::map<std::string, HELDTRACK> mapHeld;

int TrackNameOf(const char* pszSymbol, char* pszName) {
    return MakeTrackFileName(HWND_DESKTOP, pszSymbol, TRACK_EXT, pszName);
}

} // namespace

APIRET LockTrack(const char* pszName, ULONG flFlags) {
    HELDTRACK& held = mapHeld[pszName];
    if (!held.hLock) {
        const APIRET rc = DosLockFile(pszName, flFlags, TRACK_LOCK_WAIT_MS, &held.hLock);
        if (rc != NO_ERROR) {
            held.hLock = 0;
            // The lookup above creates a missing entry; after a failure it goes again, unless a
            // HoldTrackLock still counts on it.
            if (held.cHolds == 0)
                mapHeld.erase(pszName);
            return rc;
        }
    }
    ++held.cHolds;
    return NO_ERROR;
}

void UnlockTrack(const char* pszName) {
    const auto it = mapHeld.find(pszName);
    if (it == mapHeld.end())
        return;
    // HoldTrackLock, LockTrack and UnlockTrack leave the count at 1, so the file stays locked
    // until ReleaseTrackLock brings it to 0.
    if (--it->second.cHolds > 0)
        return;
    if (it->second.hLock)
        DosUnlockFile(it->second.hLock);
    mapHeld.erase(it);
}

HFILELOCK TrackLockHandle(const char* pszName) {
    const auto it = mapHeld.find(pszName);
    return it == mapHeld.end() ? 0 : it->second.hLock;
}

int HoldTrackLock(const char* pszSymbol) {
    char szName[CB_FILENAME];
    if (!TrackNameOf(pszSymbol, szName))
        return 0;
    ++mapHeld[szName].cHolds;
    return 1;
}

void ReleaseTrackLock(const char* pszSymbol) {
    char szName[CB_FILENAME];
    if (TrackNameOf(pszSymbol, szName))
        UnlockTrack(szName);
}

void ShowTrackBusy(HWND hwnd, const char* pszCaller, const char* pszName) {
    char szText[CB_FILENAME + 128];
    std::snprintf(szText, sizeof szText,
                  "%s: %s is being written by another import or merge. Try again later.", pszCaller,
                  pszName);
    ShowQuoteBox(hwnd, szText, "Open file error", MB_ERROR);
}
