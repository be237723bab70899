/*
 * Clears a space and passes it to the one picture routine the inputs select, turning that
 * routine's yes or no into a result code.
 */
#include "do_draw.h"

#include "clock_face.h"
#include "pmgpi.h"
#include "pmwin.h"
#include "res_ids.h"
#include "stock_chart.h"
#include "view_dl_schedule.h"

namespace {

// The picture the inputs select; non-zero when it was drawn in full.
BOOL DrawPicture(HPS hps, const DRAWINPUTS* pdi) {
    switch (pdi->ulShowChart) {
    case PICTURE_SCHEDULE:
        return ViewDLSchedule(hps, pdi);
    case PICTURE_CLOSINGCHART:
        return Stocks(hps, pdi);
    case PICTURE_FULLCHART:
        return ShowFullChart(hps, pdi);
    // A value not listed above gets the clock.
    default:
        return Clock(hps, pdi);
    }
}

} // namespace

ULONG DoDraw(HPS hps, const DRAWSTATE* pds, const DRAWINPUTS* pdi, HWND hwndInfo) {
    // Tested before the erase, so a skipped command leaves the old picture standing.
    if (!pds->fGoAhead)
        return DRAW_SKIPPED;
    GpiErase(hps);
    if (hwndInfo)
        WinInvalidateRect(hwndInfo, nullptr, FALSE);
    GpiSetColor(hps, CLR_BLACK);
    return DrawPicture(hps, pdi) ? DRAW_DONE : DRAW_FAILED;
}
