/*
 * Brackets an append to a track file: the open call takes an exclusive lock and opens the stream,
 * the caller writes through pf, and the close call checks the result and unlocks. Each successful
 * open needs one close, since the lock is held in between.
 */
#include "track_append.h"

#include "pmwin.h"
#include "track_lock.h"

#include <cstring>

namespace {

void ShowCantOpenTrack(HWND hwnd, const TRACKAPPEND& append) {
    char szText[CB_FILENAME + 64];
    std::snprintf(szText, sizeof szText, "%s: Can't open temp symbol file(%s)!", append.pszCaller,
                  append.szName);
    ShowQuoteBox(hwnd, szText, "Open file error", MB_ERROR);
}

} // namespace

int OpenTrackAppend(HWND hwnd, const char* pszCaller, const char* pszName, TRACKAPPEND* pAppend) {
    std::strcpy(pAppend->szName, pszName);
    // Only the pointer is kept, so the caller's text must outlive the append. Name and caller are
    // set before locking because the error box reads them.
    pAppend->pszCaller = pszCaller;
    pAppend->pf = nullptr;
    pAppend->lStart = 0;
    const APIRET rc = LockTrack(pszName, FLK_EXCLUSIVE | FLK_CREATE);
    if (rc == ERROR_TIMEOUT) {
        ShowTrackBusy(hwnd, pszCaller, pszName);
        return 0;
    }
    if (rc != NO_ERROR) {
        ShowCantOpenTrack(hwnd, *pAppend);
        return 0;
    }
    pAppend->pf = OpenProgramFile(pszName, "a");
    if (pAppend->pf && std::fseek(pAppend->pf, 0, SEEK_END) == 0)
        pAppend->lStart = std::ftell(pAppend->pf);
    if (!pAppend->pf || pAppend->lStart < 0) {
        if (pAppend->pf)
            std::fclose(pAppend->pf);
        UnlockTrack(pszName);
        ShowCantOpenTrack(hwnd, *pAppend);
        return 0;
    }
    return 1;
}

int CloseTrackAppend(HWND hwnd, TRACKAPPEND* pAppend) {
    // Read before fclose, which ends the stream. fclose also flushes buffered text, so a full disk
    // may show only there.
    const bool is_write_failed = std::ferror(pAppend->pf) != 0;
    const bool is_closed = std::fclose(pAppend->pf) == 0;
    pAppend->pf = nullptr;
    int rc = 1;
    if (!is_closed || is_write_failed) {
        // Part of a record may have reached the file; no reader must ever see it.
        DosSetLockedFileSize(TrackLockHandle(pAppend->szName),
                             static_cast<unsigned long long>(pAppend->lStart));
        ShowCantOpenTrack(hwnd, *pAppend);
        rc = 0;
    }
    UnlockTrack(pAppend->szName);
    return rc;
}
