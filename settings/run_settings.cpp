/*
 * Holds this run's settings as globals and fills two of them, the path and the speed, from the
 * profile. The load opens, reads, asks for damage and closes, and only then shows what was
 * damaged. bCmdSetProdigyPath must be settled before the load, because it decides whether the
 * stored path is read at all.
 */
#include "run_settings.h"

#include "parm.h"
#include "pmwin.h"
#include "profile_keys.h"
#include "profile_session.h"

#include <cstdio>
#include <string>

CHAR szProdigyPath[CCHPRODIGYPATH];
CHAR szKeyFileName[CCHKEYFILENAME];
BOOL bCmdSetProdigyPath;
BOOL bCmdStartDL;
ULONG ulHSpeedValue;

void LoadProfileSettings(HWND hwnd) {
    (void)hwnd;            // the profile belongs to the program, not to a window
    ResetProfileReports(); // a new run
    HINI hini = PrfOpenProfile(Parm.hab, pszProfileName);
    if (!hini) {
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Could not open quotara.ini.", "Quotara", 0,
                      MB_OK | MB_ERROR | MB_MOVEABLE);
        return;
    }
    if (!bCmdSetProdigyPath)
        QueryProfileText(hini, pszAppQuotara, pszKeyProdigyPath, szProdigyPath,
                         sizeof szProdigyPath);
    // Read into a local so that an out-of-range number never reaches ulHSpeedValue: 9 is taken, 10
    // is only reported and the earlier value stays.
    ULONG ulSpeed = 0;
    if (QueryProfileBinary(hini, pszAppQuotara, pszKeyHardwareSpeed, &ulSpeed, sizeof ulSpeed)) {
        if (ulSpeed <= MAX_HW_SPEED)
            ulHSpeedValue = ulSpeed;
        else
            std::fprintf(stderr, "quotara.ini: [%s] %s is %lu, above %lu; it counts as absent\n",
                         pszAppQuotara, pszKeyHardwareSpeed, static_cast<unsigned long>(ulSpeed),
                         static_cast<unsigned long>(MAX_HW_SPEED));
    }
    CHAR szDamage[512] = "";
    // Asked while hini is still open; the text lands in szDamage, which outlives the close.
    const BOOL fDamaged = PrfQueryProfileDamage(hini, szDamage, sizeof szDamage) != 0;
    PrfCloseProfile(hini);
    // Once a run, after the profile is closed: the first damaged line and what was wrong.
    if (fDamaged) {
        const std::string strText = std::string("The settings profile is damaged: ") + szDamage +
                                    ".\n\nThe rest of it is used. When settings are next "
                                    "saved, the damaged file is kept beside it with "
                                    "\".damaged\" added to its name.";
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, strText.c_str(), Parm.pszTitle, 0,
                      MB_OK | MB_WARNING | MB_MOVEABLE);
    }
}
