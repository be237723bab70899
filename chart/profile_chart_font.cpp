/*
 * Opens the profile, takes the chart font entries from it and closes it again; on an early return
 * the caller's values stand.
 */
#include "profile_chart_font.h"

#include "chart_font_profile.h"
#include "doscalls.h"
#include "dosfileinfo.h"
#include "pmwin.h"
#include "profile_keys.h"
#include "profiles.h"

namespace quotara_track {

void read_chart_font(HAB hab, FATTRS* font, SIZEF* box) {
    // PrfOpenProfile would create a missing file, so existence is checked first.
    if (DosQueryFileExists(pszProfileName) != NO_ERROR)
        return;
    const HINI hini = PrfOpenProfile(hab, pszProfileName);
    if (!hini) {
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Open Profile Error!", "GetFontProfile", 0,
                      MB_OK | MB_MOVEABLE);
        return;
    }
    QueryChartFontEntries(hini, font, box);
    PrfCloseProfile(hini);
}

} // namespace quotara_track
