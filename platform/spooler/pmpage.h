// Page devices for pictures: a device context on a page of cx by cy pels that is written to a
// file as a PNG image, an SVG drawing or a PDF document (chosen by the file's extension, in any
// case). A presentation space associated with it (GpiCreatePS, PU_PELS) draws with y up from
// the bottom-left corner, as on a window; text on SVG and PDF pages stays text (searchable and
// copyable). DevQueryCaps gives the size in pels and a resolution of 96 dots per inch (text
// resolution too). DevSavePageDC writes the file whole, replacing an older one only when the
// new one is complete; DevCloseDC (pmspl.h) releases the device, an unsaved page writes nothing.
//
// Threads: any thread; one page is used by one thread at a time.
#pragma once

#include "pmtypes.h"

// Largest side of a page, in pels.
constexpr LONG CX_PAGE_MAX = 16384;

// The device context, or 0 for a file name without .png, .svg or .pdf, or a side outside 1 to
// CX_PAGE_MAX (the reason is in DevQueryLastErrorText).
HDC DevOpenPageDC(PCSZ pszFile, LONG cx, LONG cy);
// Ends the page and writes its file. FALSE when it cannot be written (the reason is in
// DevQueryLastErrorText) or was written already.
BOOL DevSavePageDC(HDC hdc);
