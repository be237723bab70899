#include "draw_inputs.h"

#include "draw_lock.h"

ULONG ulShowChart;
WINSIZE wi;
LONGLONG lDownloadTime;
FATTRS fAttrsCurrent;
SIZEF sizef;
DATETIME dtPrevious;

namespace {

DLLISTING dlListing;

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
