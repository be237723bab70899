#include "do_draw.h"

#include "clock_face.h"
#include "pmgpi.h"
#include "pmwin.h"
#include "res_ids.h"
#include "stock_chart.h"

namespace {

// The picture the inputs select; non-zero when it was drawn in full.
BOOL DrawPicture(HPS hps, const DRAWINPUTS* pdi) {
    switch (pdi->ulShowChart) {
    case PICTURE_CLOSINGCHART:
        return Stocks(hps, pdi);
    case PICTURE_FULLCHART:
        return ShowFullChart(hps, pdi);
    case PICTURE_SCHEDULE:
        // The schedule listing comes with its own work; until then it draws nothing and
        // counts as failed, so a sizing pass shows the error line.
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
