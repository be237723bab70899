#include "do_draw.h"

#include "analog_clock.h"
#include "main_window.h"
#include "pmgpi.h"
#include "pmwin.h"

namespace {

constexpr ULONG PICTURE_CLOSINGCHART = 231;
constexpr ULONG PICTURE_FULLCHART = 233;
constexpr ULONG PICTURE_SCHEDULE = 275;

// The picture ulShowChart selects; non-zero when it was drawn in full.
BOOL DrawPicture(HPS hps) {
    switch (ulShowChart) {
    case PICTURE_CLOSINGCHART:
    case PICTURE_FULLCHART:
    case PICTURE_SCHEDULE:
        // The charts and the schedule listing come with their own work; until then these
        // selectors draw nothing and count as failed, so a sizing pass shows the error line.
        return 0;
    default:
        return Clock(hps);
    }
}

} // namespace

ULONG DoDraw(HPS hps, const DRAWSTATE* pds, HWND hwndInfo) {
    if (!pds->fGoAhead)
        return DRAW_SKIPPED;
    GpiErase(hps);
    if (hwndInfo)
        WinInvalidateRect(hwndInfo, nullptr, FALSE);
    GpiSetColor(hps, CLR_BLACK);
    return DrawPicture(hps) ? DRAW_DONE : DRAW_FAILED;
}
