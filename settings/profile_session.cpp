/*
 * Opens and closes the settings profile and wraps its reads and writes in checks. A value that is
 * missing, damaged or of the wrong size makes a query return 0, so the caller can fall back on a
 * default. A failed write goes to stderr at once, while its box waits in strWriteFailure until
 * CloseSettingsProfile shows it, so an open needs its matching close even after a failure.
 */
#include "profile_session.h"

#include "parm.h"
#include "pmwin.h"
#include "profile_keys.h"

#include <cstdio>
#include <cstring>

namespace {

void ShowProfileBox(PCSZ pszText, PCSZ pszTitle) {
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, pszText, pszTitle, 0, MB_OK | MB_MOVEABLE);
}

void ReportBadEntry(PCSZ pszApp, PCSZ pszKey, PCSZ pszWhy) {
    std::fprintf(stderr, "quotara.ini: [%s] %s %s; it counts as absent\n", pszApp, pszKey, pszWhy);
}

// The reason of the run's first failed write, until it has been shown; shown once a run.
std::string strWriteFailure;
BOOL fWriteFailureShown;

BOOL ReportFailedWrite(BOOL fWritten, PCSZ pszApp, PCSZ pszKey) {
    if (fWritten)
        return 1;
    CHAR szReason[512] = "";
    PrfQueryLastErrorText(szReason, sizeof szReason);
    std::fprintf(stderr, "quotara.ini: [%s] %s was not saved: %s\n", pszApp, pszKey ? pszKey : "",
                 szReason);
    // The first reason is kept for the box; later failures just add their line to stderr.
    if (!fWriteFailureShown && strWriteFailure.empty())
        strWriteFailure = szReason;
    return 0;
}

void ShowFailedWrite(void) {
    if (fWriteFailureShown || strWriteFailure.empty())
        return;
    // Set before the box opens, because a message box handles messages while it is up, and another
    // close in that time must find nothing left to show.
    fWriteFailureShown = 1;
    const std::string strText = "The settings could not be saved in " + strWriteFailure + ".";
    strWriteFailure.clear();
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, strText.c_str(), Parm.pszTitle, 0,
                  MB_OK | MB_WARNING | MB_MOVEABLE);
}

} // namespace

HINI OpenSettingsProfile(HAB hab, PCSZ pszTitle) {
    HINI hini = PrfOpenProfile(hab, pszProfileName);
    if (!hini) {
        CHAR szReason[512] = "";
        PrfQueryLastErrorText(szReason, sizeof szReason);
        std::fprintf(stderr, "quotara.ini: could not be opened: %s\n", szReason);
        ShowProfileBox("Open Profile Error!", pszTitle);
    }
    return hini;
}

void CloseSettingsProfile(HINI hini, PCSZ pszTitle) {
    if (!hini)
        return;
    if (!PrfCloseProfile(hini))
        ShowProfileBox("Close Profile Error!", pszTitle);
    // Comes after the close, so the profile is not kept open while the user reads the box.
    ShowFailedWrite();
}

BOOL WriteProfileText(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszText) {
    return ReportFailedWrite(PrfWriteProfileString(hini, pszApp, pszKey, pszText), pszApp, pszKey);
}

BOOL WriteProfileBinary(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pv, ULONG cb) {
    return ReportFailedWrite(PrfWriteProfileData(hini, pszApp, pszKey, pv, cb), pszApp, pszKey);
}

// Forgets a waiting reason as well as the shown mark, so the next failed write can bring up the
// box again.
void ResetProfileReports(void) {
    strWriteFailure.clear();
    fWriteFailureShown = 0;
}

BOOL QueryProfileBinary(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pv, ULONG cb) {
    ULONG cbStored = 0;
    if (!hini || !PrfQueryProfileSize(hini, pszApp, pszKey, &cbStored))
        return 0;
    if (cbStored != cb) {
        ReportBadEntry(pszApp, pszKey, "has the wrong size");
        return 0;
    }
    // Goes in as the size of the buffer and comes back as the bytes read; a short read counts as a
    // failure.
    ULONG cbRead = cb;
    return PrfQueryProfileData(hini, pszApp, pszKey, pv, &cbRead) && cbRead == cb;
}

BOOL QueryProfileText(HINI hini, PCSZ pszApp, PCSZ pszKey, PSZ psz, ULONG cb) {
    std::string str;
    if (!QueryProfileWholeText(hini, pszApp, pszKey, &str))
        return 0;
    // The ending zero needs room too: a text of 9 characters fits when cb is 10 or more. A longer
    // one is refused whole, not cut.
    if (str.size() + 1 > cb) {
        ReportBadEntry(pszApp, pszKey, "is too long");
        return 0;
    }
    std::memcpy(psz, str.c_str(), str.size() + 1);
    return 1;
}

BOOL QueryProfileWholeText(HINI hini, PCSZ pszApp, PCSZ pszKey, std::string* pstr) {
    ULONG cb = 0;
    if (!hini || !PrfQueryProfileSize(hini, pszApp, pszKey, &cb))
        return 0;
    // The extra zero byte ends the text for strlen even when the value was stored without one.
    // With cb at 0 the read is skipped and the result is an empty text, which counts as success.
    std::vector<char> ach(cb + 1, '\0');
    ULONG cbRead = cb;
    if (cb && !PrfQueryProfileData(hini, pszApp, pszKey, ach.data(), &cbRead))
        return 0;
    // A text holds no zero byte before its end; one inside means a damaged value.
    std::size_t cch = std::strlen(ach.data());
    // The three bytes "AB" and zero give cch 2, and 3 < 3 lets them pass. "A", zero, "B", zero
    // gives cch 1, and 2 < 4 refuses it.
    if (cch + 1 < cbRead) {
        ReportBadEntry(pszApp, pszKey, "holds a zero byte");
        return 0;
    }
    pstr->assign(ach.data(), cch);
    return 1;
}

std::vector<std::string> QueryProfileKeys(HINI hini, PCSZ pszApp) {
    std::vector<std::string> keys;
    ULONG cb = 0;
    if (!hini || !PrfQueryProfileSize(hini, pszApp, nullptr, &cb) || cb == 0)
        return keys;
    // Two spare zeros end both the last name and the list, so the walk below stops inside the
    // buffer even if the data lacks its own.
    std::vector<char> ach(cb + 2, '\0');
    ULONG cbRead = cb;
    if (!PrfQueryProfileData(hini, pszApp, nullptr, ach.data(), &cbRead))
        return keys;
    // The names lie one after another, each with its zero, and an empty name ends the list:
    // "HOUR", zero, "DAY", zero, zero gives two keys.
    for (const char* p = ach.data(); *p; p += std::strlen(p) + 1)
        keys.emplace_back(p);
    return keys;
}
