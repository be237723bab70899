#include "measure_picture.h"

#include "do_draw.h"
#include "pmgpi.h"

ULONG MeasurePicture(HPS hps, HDC hdcDevice, const DRAWINPUTS* pdi, HWND hwndInfo,
                     RECTL* prclBounds) {
    GpiResetBoundaryData(hps);
    GpiAssociate(hps, 0);
    GpiSetDrawControl(hps, DCTL_BOUNDARY, DCTL_ON);

    // The measuring drawing is never skipped: the box must come from a whole picture.
    DRAWSTATE ds = {{BOUNDS_UNMEASURED, BOUNDS_UNMEASURED, BOUNDS_UNMEASURED, BOUNDS_UNMEASURED},
                    1};
    ULONG ulDrawn = DoDraw(hps, &ds, pdi, hwndInfo);

    if (!GpiQueryBoundaryData(hps, prclBounds) && ulDrawn == DRAW_DONE)
        ulDrawn = DRAW_FAILED; // a picture of nothing has no box to fit
    GpiAssociate(hps, hdcDevice);
    GpiSetDrawControl(hps, DCTL_BOUNDARY, DCTL_OFF);
    GpiResetPS(hps, GRES_ALL);
    return ulDrawn;
}
