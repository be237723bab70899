// One printed page: the queued printer on the request's queue, a page surface in tenths of a
// millimetre, the picture measured on the page itself, fitted into it, drawn with DoDraw, and
// sent as one document; a page that is not drawn whole is aborted, so nothing comes out. The
// print thread runs it for each request; quotara-track runs it on its own thread.
#pragma once

#include "draw_state.h"
#include "pmtypes.h"
#include "print_thread.h"

constexpr ULONG PRINT_DONE = 1;    // the spooler took the job
constexpr ULONG PRINT_FAILED = 0;  // nothing was printed; the reason says why
constexpr ULONG PRINT_STOPPED = 2; // the program is ending: nothing was printed

// The longest reason, with its zero.
constexpr ULONG CCHPRINTREASON = 256;

// The first line of the box that tells the user a job did not come out.
extern const char szNotPrinted[];

// The page in tenths of a millimetre of a device cx by cy pels at xRes by yRes pels per metre,
// truncated. FALSE (and nothing set) when a size or a resolution is not positive, or the page
// comes out empty.
BOOL CalcPageSize(LONG cx, LONG cy, LONG xRes, LONG yRes, SIZEL* psizlPage);

// Opens the queued printer and its surface: *phdc, *phps and the page size in tenths of a
// millimetre. FALSE with the reason (nothing left open) when either cannot be made or the
// device's size or resolution is not positive.
BOOL OpenPrinterPS(HAB hab, const PRINTREQUEST* preq, HDC* phdc, HPS* phps, SIZEL* psizlPage,
                   PSZ pszReason, ULONG cbReason);

// Prints one page of preq->di on preq's queue. While the page is drawn its surface is
// reported to preq->hwndNotify (4106, 1) when there is one; the end is left to the caller.
// Returns PRINT_DONE, PRINT_STOPPED or PRINT_FAILED with the reason in pszReason.
ULONG PrintPage(HAB hab, const DRAWSTATE* pds, const PRINTREQUEST* preq, PSZ pszReason,
                ULONG cbReason);

// The print thread's handling of one request: PrintPage, then the request and the draw-state
// copy are released and 4106 (0, 0) goes to the notify window, followed, for a job that did
// not come out, by 4107 with a new block holding szNotPrinted and the reason.
void PrintPicture(PDRAWSTATE pds, PPRINTREQUEST preq, HAB hab);
