// The spooler: queued printer device contexts and their documents. DevOpenDC opens a printer
// on a spooler queue (a CUPS destination) with the queue's default page: its default media,
// the imageable area at the default resolution, in the default orientation. A presentation
// space associated with it draws the page (page coordinates from the bottom-left corner of the
// imageable area). A document runs from DEVESC_STARTDOC to DEVESC_ENDDOC, which sends it as
// one PDF job named after the document; DEVESC_ABORTDOC (or closing the device context with a
// document open) drops it and sends nothing. Lines on the page are at least 0.2 mm wide.
//
// The spooler's settings ("PM_SPOOLER", "PM_SPOOLER_QUEUE_DD") are read with the profile
// calls; a read of them leaves "The print spooler does not answer." in DevQueryLastErrorText
// when the scheduler gave no answer in time (what is read is then its last answer, or
// nothing), and no reason when it answered. A failed call leaves a reason for the user in
// DevQueryLastErrorText.
//
// Threads: any thread; one device context is used by one thread at a time. Calls that reach
// the spooler are bounded in time (a stopped or silent scheduler makes them fail, not hang).
#pragma once

#include "pmtypes.h"

// What the program fills in to open a queued printer; lCount of DevOpenDC says how many of
// the fields, in this order, are given.
struct DRIVDATA; // job properties: not supported, always null (the queue's defaults apply)
using PDRIVDATA = DRIVDATA*;
struct DEVOPENSTRUC {
    PCSZ pszLogAddress; // the queue's name, at most 127 characters
    PCSZ pszDriverName; // the queue's driver, up to the first "." of its driver text
    PDRIVDATA pdriv;    // null
    PCSZ pszDataType;   // "PM_Q_STD" (or null): the spooler's standard data, a page drawn here
    PCSZ pszComment;    // a note; not sent to the spooler
};
using PDEVOPENDATA = const DEVOPENSTRUC*;

constexpr LONG DEV_ERROR = 0;
constexpr LONG DEV_OK = 1;

// OD_QUEUED (pmgpi.h) with token "*" (or null) on a queue that exists and has a printer
// driver whose name matches pszDriverName; the handle, or DEV_ERROR.
HDC DevOpenDC(HAB hab, LONG lType, PCSZ pszToken, LONG lCount, PDEVOPENDATA pdopData, HDC hdcComp);
// Ends a device context: a document still open is dropped. Window device contexts belong to
// their windows and are not closed here. DEV_OK, or DEV_ERROR for an unknown handle.
LONG DevCloseDC(HDC hdc);

constexpr LONG DEVESC_STARTDOC = 8150;  // in: the document's name (lInCount bytes, no zero needed)
constexpr LONG DEVESC_ENDDOC = 8151;    // sends the job; out (optional): the job id as a LONG
constexpr LONG DEVESC_ABORTDOC = 8152;  // drops the document
constexpr LONG DEVESC_NEWFRAME = 16300; // ends the page; drawing after it starts another page
// DEV_OK, or DEV_ERROR (a document not started, already started, or a job the spooler did not
// take: the reason is in DevQueryLastErrorText).
LONG DevEscape(HDC hdc, LONG lCode, LONG lInCount, const BYTE* pbInData, LONG* plOutCount,
               BYTE* pbOutData);

// The reason the calling thread's last failed spooler or page-device call gave, as one line
// for the user (empty when none): copied zero-terminated into pszText, cut to cbText bytes;
// returns the length copied, without the zero.
ULONG DevQueryLastErrorText(PSZ pszText, ULONG cbText);

// For the program's end: with fStop TRUE no spooler call waits any more (one in progress on
// any thread gives up at once and fails, as later ones do, with the reason that spooling was
// stopped; a job being sent may still be printed); FALSE lets them wait again.
void DevStopSpooling(BOOL fStop);
