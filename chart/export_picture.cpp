/*
 * Draws one picture into a file through a page device context: open the page, give it a
 * presentation space, measure, fit, draw, save, tear down. Once the space exists, the later steps
 * run only while the result code is still EXPORT_DONE, so success and failure share one clean-up.
 * For a chart the track lock is held over both the measuring and the real drawing.
 */
#include "export_picture.h"

#include "do_draw.h"
#include "doscalls.h"
#include "fit_transform.h"
#include "measure_picture.h"
#include "pmgpi.h"
#include "pmpage.h"
#include "pmspl.h"
#include "res_ids.h"
#include "text_copy.h"
#include "track_data.h"

namespace {

// The draw thread may be painting the same track; a file is worth waiting for a moment.
constexpr ULONG MS_TRACKWAIT = 3000;

ULONG DeviceFailed(PSZ pszReason, ULONG cbReason, PCSZ pszFallback) {
    CHAR szText[256] = "";
    DevQueryLastErrorText(szText, sizeof szText);
    // The device's own text wins; the fallback serves when it gave none.
    CopyText(pszReason, cbReason, szText[0] ? szText : pszFallback);
    return EXPORT_NOTWRITTEN;
}

BOOL IsChart(const DRAWINPUTS* pdi) {
    return pdi->ulShowChart == PICTURE_CLOSINGCHART || pdi->ulShowChart == PICTURE_FULLCHART;
}

ULONG DrawOnPage(HPS hps, HDC hdc, LONG cx, LONG cy, const DRAWINPUTS* pdi) {
    DRAWSTATE ds{};
    if (MeasurePicture(hps, hdc, pdi, 0, &ds.rclBounds) != DRAW_DONE)
        return EXPORT_NOTDRAWN;
    const RECTL rclPage{0, 0, cx, cy};
    // MeasurePicture resets the view when it ends, so the fit must come after it and before the
    // real drawing.
    Transform(&ds, hps, &rclPage);
    // ds starts zeroed, and DoDraw would skip the picture with the go-ahead at 0.
    ds.fGoAhead = 1;
    return DoDraw(hps, &ds, pdi, 0) == DRAW_DONE ? EXPORT_DONE : EXPORT_NOTDRAWN;
}

} // namespace

ULONG ExportPicture(HAB hab, PCSZ pszFile, LONG cx, LONG cy, const DRAWINPUTS* pdi, PSZ pszReason,
                    ULONG cbReason) {
    CopyText(pszReason, cbReason, "");
    HDC hdc = DevOpenPageDC(pszFile, cx, cy);
    if (!hdc)
        return DeviceFailed(pszReason, cbReason, "The picture file could not be made.");
    const SIZEL sizlPage{0, 0};
    HPS hps = GpiCreatePS(hab, hdc, &sizlPage, PU_PELS | GPIF_DEFAULT | GPIT_MICRO | GPIA_ASSOC);
    if (!hps) {
        DevCloseDC(hdc);
        CopyText(pszReason, cbReason, "no presentation space for the page");
        return EXPORT_NOTWRITTEN;
    }
    BOOL fLocked = 0;
    ULONG ulResult = EXPORT_DONE;
    if (IsChart(pdi)) {
        // The lock is recursive: the chart's own short wait for it then succeeds at once.
        fLocked = DosRequestMutexSem(hmtxsemTrackData, MS_TRACKWAIT) == NO_ERROR;
        if (!fLocked)
            ulResult = EXPORT_NOTDRAWN;
    }
    if (ulResult == EXPORT_DONE)
        ulResult = DrawOnPage(hps, hdc, cx, cy, pdi);
    // Released before saving, which needs the finished page and not the track.
    if (fLocked)
        DosReleaseMutexSem(hmtxsemTrackData);
    if (ulResult == EXPORT_DONE && !DevSavePageDC(hdc))
        ulResult = DeviceFailed(pszReason, cbReason, "The picture file could not be written.");
    // The space is associated with the device context, so it goes first.
    GpiDestroyPS(hps);
    DevCloseDC(hdc);
    return ulResult;
}
