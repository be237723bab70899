#include "do_draw.h"

#include "clock_face.h"
#include "pmgpi.h"
#include "pmwin.h"
#include "res_ids.h"

namespace {

// The picture the inputs select; non-zero when it was drawn in full.
BOOL DrawPicture(HPS hps, const DRAWINPUTS* pdi) {
    switch (pdi->ulShowChart) {
    case PICTURE_CLOSINGCHART:
    case PICTURE_FULLCHART:
    case PICTURE_SCHEDULE:
        // The charts and the schedule listing come with their own work; until then these
        // selectors draw nothing and count as failed, so a sizing pass shows the error line.
        return 0;
    default:
        return Clock(hps, pdi);
    }
}

} // namespace

ULONG DoDraw(HPS hps, const DRAWSTATE* pds, const DRAWINPUTS* pdi, HWND hwndInfo) {
    if (!pds->fGoAhead)
        return DRAW_SKIPPED;
    GpiErase(hps);
    if (hwndInfo)
        WinInvalidateRect(hwndInfo, nullptr, FALSE);
    GpiSetColor(hps, CLR_BLACK);
    return DrawPicture(hps, pdi) ? DRAW_DONE : DRAW_FAILED;
}
