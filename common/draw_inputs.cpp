#include "draw_inputs.h"

#include "doscalls.h"

ULONG ulShowChart;
WINSIZE wi;
LONGLONG lDownloadTime;
FATTRS fAttrsCurrent;
SIZEF sizef;
DATETIME dtPrevious;

namespace {

DLLISTING dlListing;

} // namespace

namespace {

// Before the semaphores exist (and in tests without a program) there is no other thread to
// guard against; the write goes ahead without the lock.
template <typename Write> void UnderDrawLock(PPARM pparm, Write write) {
    BOOL fLocked =
        pparm->hmtxDraw && DosRequestMutexSem(pparm->hmtxDraw, SEM_INDEFINITE_WAIT) == NO_ERROR;
    write();
    if (fLocked)
        DosReleaseMutexSem(pparm->hmtxDraw);
}

} // namespace

void CopyDrawInputs(PPARM pparm, DRAWINPUTS* pdi) {
    UnderDrawLock(pparm, [pdi] {
        pdi->ulShowChart = ulShowChart;
        pdi->wi = wi;
        pdi->lDownloadTime = lDownloadTime;
        pdi->fAttrs = fAttrsCurrent;
        pdi->sizef = sizef;
        pdi->dtHands = dtPrevious;
        pdi->dlListing = dlListing;
    });
}

void SetShowChart(PPARM pparm, ULONG ulPicture) {
    UnderDrawLock(pparm, [ulPicture] { ulShowChart = ulPicture; });
}

void SetWindowSize(PPARM pparm, const WINSIZE* pwi) {
    UnderDrawLock(pparm, [pwi] { wi = *pwi; });
}

void SetDownloadTime(PPARM pparm, LONGLONG lTime) {
    UnderDrawLock(pparm, [lTime] { lDownloadTime = lTime; });
}

void SetChartFont(PPARM pparm, const FATTRS* pfat, const SIZEF* psizef) {
    UnderDrawLock(pparm, [pfat, psizef] {
        fAttrsCurrent = *pfat;
        sizef = *psizef;
    });
}

void SetHandTime(PPARM pparm, const DATETIME* pdt) {
    UnderDrawLock(pparm, [pdt] { dtPrevious = *pdt; });
}

void SetDLListing(PPARM pparm, const DLLISTING* plist) {
    UnderDrawLock(pparm, [plist] { dlListing = *plist; });
}
