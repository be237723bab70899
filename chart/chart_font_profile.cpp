/*
 * Loads a stored chart font and its character box, letting only entries that pass a check of
 * length and content reach the caller. QueryChartFontEntries reads each entry into a buffer of its
 * own and copies it out after the check, so the caller's defaults survive a rejected one.
 */
#include "chart_font_profile.h"

#include "doscalls.h"
#include "dosfileinfo.h"
#include "pmwin.h"

#include <cstring>

namespace {

// In 16.16 fixed point like the stored sides: 1024 pels is 67108864.
constexpr FIXED FX_BOX_MAX = CHART_FONT_BOX_MAX_PELS << 16;

// One byte more than the entry: a longer value shows in the size read.
template <typename Entry> struct EntryBuffer {
    Entry entry;
    char chBeyond;
};

} // namespace

BOOL ChartFontEntrySound(const void* pv, ULONG cb) {
    if (cb != sizeof(FATTRS))
        return 0;
    FATTRS fat;
    std::memcpy(&fat, pv, sizeof fat);
    return std::memchr(fat.szFacename, '\0', sizeof fat.szFacename) != nullptr;
}

BOOL ChartBoxEntrySound(const void* pv, ULONG cb) {
    if (cb != sizeof(SIZEF))
        return 0;
    SIZEF sizfx;
    std::memcpy(&sizfx, pv, sizeof sizfx);
    return sizfx.cx > 0 && sizfx.cy > 0 && sizfx.cx <= FX_BOX_MAX && sizfx.cy <= FX_BOX_MAX;
}

BOOL QueryChartFontEntries(HINI hini, FATTRS* pfat, SIZEF* psizef) {
    EntryBuffer<SIZEF> box = {};
    ULONG cb = sizeof box;
    if (PrfQueryProfileData(hini, pszAppLast, pszKeyLastSizef, &box, &cb) &&
        ChartBoxEntrySound(&box.entry, cb))
        *psizef = box.entry;
    EntryBuffer<FATTRS> font = {};
    // The first query left the length of the box entry in cb, so the room for the font must be set
    // afresh.
    cb = sizeof font;
    if (!PrfQueryProfileData(hini, pszAppLast, pszKeyLastFont, &font, &cb) ||
        !ChartFontEntrySound(&font.entry, cb))
        return 0;
    *pfat = font.entry;
    return 1;
}

void ReadFolderChartFont(HAB hab, FATTRS* pfat, SIZEF* psizef) {
    if (DosQueryFileExists(pszProfileName) != NO_ERROR)
        return;
    const HINI hini = PrfOpenProfile(hab, pszProfileName);
    if (!hini) {
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Open Profile Error!", "GetFontProfile", 0,
                      MB_OK | MB_MOVEABLE);
        return;
    }
    // The result is not needed: without a usable font entry *pfat keeps what the caller put there.
    QueryChartFontEntries(hini, pfat, psizef);
    PrfCloseProfile(hini);
}
