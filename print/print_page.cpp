#include "print_page.h"

#include "measure_picture.h"

#include "block_release.h"
#include "do_draw.h"
#include "doscalls.h"
#include "fit_transform.h"
#include "pmgpi.h"
#include "pmspl.h"
#include "pmwin.h"
#include "print_banner.h"
#include "print_stop.h"
#include "res_ids.h"
#include "text_copy.h"
#include "track_data.h"

#include <cstdio>
#include <cstring>

const char szNotPrinted[] = "The chart was not printed.";

namespace {

// The draw thread paints from the same track; a page waits this long for it (the screen
// waits only a moment, since it simply paints again later).
constexpr ULONG MS_TRACKWAIT = 3000;

void SetReason(PSZ pszReason, ULONG cbReason, PCSZ pszText) {
    CopyText(pszReason, cbReason, pszText);
}

// The reason the layer gave for the last failed device call, or the text when it gave none.
void SetDeviceReason(PSZ pszReason, ULONG cbReason, PCSZ pszFallback) {
    CHAR szText[CCHPRINTREASON] = "";
    DevQueryLastErrorText(szText, sizeof szText);
    SetReason(pszReason, cbReason, szText[0] ? szText : pszFallback);
}

LONG Escape(HDC hdc, LONG lCode, PCSZ pszIn = nullptr) {
    return DevEscape(hdc, lCode, pszIn ? static_cast<LONG>(std::strlen(pszIn)) : 0,
                     reinterpret_cast<const BYTE*>(pszIn), nullptr, nullptr);
}

BOOL IsChart(const DRAWINPUTS* pdi) {
    return pdi->ulShowChart == PICTURE_CLOSINGCHART || pdi->ulShowChart == PICTURE_FULLCHART;
}

// Measures, fits and draws the picture on the open document. FALSE with the reason when the
// page is not whole (the caller aborts the document).
BOOL DrawPage(HPS hps, HDC hdc, const SIZEL* psizlPage, const DRAWSTATE* pds, const DRAWINPUTS* pdi,
              PSZ pszReason, ULONG cbReason) {
    DRAWSTATE ds = *pds;
    ds.fGoAhead = 1;
    // The box on this page, with the page's own fonts, measured as the window measures it.
    if (MeasurePicture(hps, hdc, pdi, 0, &ds.rclBounds) != DRAW_DONE) {
        SetReason(pszReason, cbReason, "The picture could not be drawn.");
        return 0;
    }
    RECTL rclPage = {0, 0, psizlPage->cx, psizlPage->cy};
    Transform(&ds, hps, &rclPage);
    if (DoDraw(hps, &ds, pdi, 0) != DRAW_DONE) {
        SetReason(pszReason, cbReason, "The picture could not be drawn.");
        return 0;
    }
    // The picture's drawing clears the page first; the banner goes on after it, at the page
    // origin with no view transform.
    GpiResetPS(hps, GRES_ALL);
    TextWithGpi(hps);
    return 1;
}

// The document on an open printer: started, drawn, then sent or aborted.
ULONG PrintDocument(HPS hps, HDC hdc, const SIZEL* psizlPage, const DRAWSTATE* pds,
                    const PRINTREQUEST* preq, PSZ pszReason, ULONG cbReason) {
    if (Escape(hdc, DEVESC_STARTDOC, preq->szDocName) != DEV_OK) {
        SetDeviceReason(pszReason, cbReason, "The document could not be started.");
        return PRINT_FAILED;
    }
    BOOL fLocked = 0;
    if (IsChart(&preq->di)) {
        fLocked = DosRequestMutexSem(hmtxsemTrackData, MS_TRACKWAIT) == NO_ERROR;
        if (!fLocked) {
            Escape(hdc, DEVESC_ABORTDOC);
            SetReason(pszReason, cbReason, "The chart's data stayed busy.");
            return PRINT_FAILED;
        }
    }
    BOOL fDrawn = DrawPage(hps, hdc, psizlPage, pds, &preq->di, pszReason, cbReason);
    if (fLocked)
        DosReleaseMutexSem(hmtxsemTrackData);
    // A picture routine may count a stopped drawing as done; the stop mark tells.
    if (PrintStopRequested() || GpiQueryStopDraw(hps) == SDW_ON) {
        Escape(hdc, DEVESC_ABORTDOC);
        SetReason(pszReason, cbReason, "Printing was stopped.");
        return PRINT_STOPPED;
    }
    if (!fDrawn) {
        Escape(hdc, DEVESC_ABORTDOC);
        return PRINT_FAILED;
    }
    if (Escape(hdc, DEVESC_NEWFRAME) != DEV_OK || Escape(hdc, DEVESC_ENDDOC) != DEV_OK) {
        SetDeviceReason(pszReason, cbReason, "The spooler did not take the job.");
        Escape(hdc, DEVESC_ABORTDOC);
        return PRINT_FAILED;
    }
    return PRINT_DONE;
}

} // namespace

BOOL CalcPageSize(LONG cx, LONG cy, LONG xRes, LONG yRes, SIZEL* psizlPage) {
    if (cx <= 0 || cy <= 0 || xRes <= 0 || yRes <= 0)
        return FALSE;
    long long cxPage = static_cast<long long>(cx) * 10000 / xRes;
    long long cyPage = static_cast<long long>(cy) * 10000 / yRes;
    if (cxPage <= 0 || cyPage <= 0 || cxPage > 0x7FFFFFFF || cyPage > 0x7FFFFFFF)
        return FALSE;
    psizlPage->cx = static_cast<LONG>(cxPage);
    psizlPage->cy = static_cast<LONG>(cyPage);
    return TRUE;
}

BOOL OpenPrinterPS(HAB hab, const PRINTREQUEST* preq, HDC* phdc, HPS* phps, SIZEL* psizlPage,
                   PSZ pszReason, ULONG cbReason) {
    // The driver is named by its text up to the first "."; the device part is not wanted.
    CHAR szDriver[CCHDRIVERNAME];
    CopyText(szDriver, sizeof szDriver, preq->szDriverName);
    if (PSZ pszDot = std::strchr(szDriver, '.'))
        *pszDot = '\0';
    DEVOPENSTRUC dop = {preq->szQueueName, szDriver, nullptr, "PM_Q_STD", "Graphic"};
    HDC hdc = DevOpenDC(hab, OD_QUEUED, "*", 5, &dop, 0);
    if (!hdc) {
        SetDeviceReason(pszReason, cbReason, "The printer could not be opened.");
        return FALSE;
    }
    LONG alCaps[CAPS_VERTICAL_RESOLUTION + 1] = {};
    if (!DevQueryCaps(hdc, 0, CAPS_VERTICAL_RESOLUTION + 1, alCaps)) {
        SetDeviceReason(pszReason, cbReason, "The printer's page could not be read.");
        DevCloseDC(hdc);
        return FALSE;
    }
    // A resolution of 0 would divide by zero: such a printer's page cannot be laid out.
    if (!CalcPageSize(alCaps[CAPS_WIDTH], alCaps[CAPS_HEIGHT], alCaps[CAPS_HORIZONTAL_RESOLUTION],
                      alCaps[CAPS_VERTICAL_RESOLUTION], psizlPage)) {
        SetReason(pszReason, cbReason, "The printer gives no page size or resolution.");
        DevCloseDC(hdc);
        return FALSE;
    }
    HPS hps =
        GpiCreatePS(hab, hdc, psizlPage, PU_LOMETRIC | GPIF_DEFAULT | GPIT_NORMAL | GPIA_ASSOC);
    if (!hps) {
        SetDeviceReason(pszReason, cbReason, "The printer's page could not be made.");
        DevCloseDC(hdc);
        return FALSE;
    }
    *phdc = hdc;
    *phps = hps;
    return TRUE;
}

ULONG PrintPage(HAB hab, const DRAWSTATE* pds, const PRINTREQUEST* preq, PSZ pszReason,
                ULONG cbReason) {
    SetReason(pszReason, cbReason, "");
    if (PrintStopRequested())
        return PRINT_STOPPED;
    HDC hdc = 0;
    HPS hps = 0;
    SIZEL sizlPage = {};
    if (!OpenPrinterPS(hab, preq, &hdc, &hps, &sizlPage, pszReason, cbReason))
        return PrintStopRequested() ? PRINT_STOPPED : PRINT_FAILED;
    SetPrintingPS(hps);
    if (preq->hwndNotify)
        WinPostMsg(preq->hwndNotify, UM_PRINTSTATUS, MPFROMSHORT(1), MPFROMLONG(hps));
    ULONG ulResult = PrintDocument(hps, hdc, &sizlPage, pds, preq, pszReason, cbReason);
    SetPrintingPS(0);
    GpiAssociate(hps, 0);
    GpiDestroyPS(hps);
    DevCloseDC(hdc);
    return ulResult;
}

void PrintPicture(PDRAWSTATE pds, PPRINTREQUEST preq, HAB hab) {
    CHAR szReason[CCHPRINTREASON];
    ULONG ulResult = PrintPage(hab, pds, preq, szReason, sizeof szReason);
    HWND hwndNotify = preq->hwndNotify;
    FreeBlock(preq, nullptr);
    FreeBlock(pds, nullptr);
    if (!hwndNotify || ulResult == PRINT_STOPPED)
        return; // at the program's end nobody is left to tell
    WinPostMsg(hwndNotify, UM_PRINTSTATUS, MPFROMSHORT(0), 0);
    if (ulResult == PRINT_DONE)
        return;
    PVOID pvText = nullptr;
    if (DosAllocMem(&pvText, CCHPRINTREASON + sizeof szNotPrinted + 1,
                    PAG_COMMIT | PAG_READ | PAG_WRITE))
        return;
    PSZ pszText = static_cast<PSZ>(pvText);
    std::snprintf(pszText, CCHPRINTREASON + sizeof szNotPrinted + 1, "%s\n%s", szNotPrinted,
                  szReason);
    if (!WinPostMsg(hwndNotify, UM_PRINTFAILED, MPFROMP(pszText), 0))
        FreeBlock(pszText, nullptr);
}
