#include "draw_flags.h"

#include "draw_lock.h"
#include "pmgpi.h"
#include "text_copy.h"

void CopyDrawFlags(PPARM pparm, DRAWFLAGS* pdf) {
    UnderDrawLock(pparm, [pparm, pdf] {
        pdf->fDrawIdle = pparm->fDrawIdle;
        pdf->fEraseBackground = pparm->fEraseBackground;
        pdf->fMessage = pparm->szMessage[0] != '\0';
    });
}

void SetDrawIdle(PPARM pparm, BOOL fIdle) {
    UnderDrawLock(pparm, [pparm, fIdle] {
        pparm->fDrawIdle = fIdle;
        if (fIdle && pparm->hpsClient)
            GpiSetStopDraw(pparm->hpsClient, SDW_OFF);
    });
}

void SetStopDrawValue(PPARM pparm, BOOL fStop) {
    UnderDrawLock(pparm, [pparm, fStop] {
        pparm->fStopDrawValue = fStop;
        if (!fStop)
            GpiSetStopDraw(pparm->hpsClient, SDW_OFF);
    });
}

void StopDrawingForCommand(PPARM pparm) {
    UnderDrawLock(pparm, [pparm] {
        if (!pparm->fDrawIdle)
            GpiSetStopDraw(pparm->hpsClient, pparm->fStopDrawValue ? SDW_ON : SDW_OFF);
    });
}

BOOL RunWhileDrawIdle(PPARM pparm, void (*pfnWork)(PPARM, void*), void* pv) {
    BOOL fRan = 0;
    UnderDrawLock(pparm, [&] {
        if (pparm->fDrawIdle && !pparm->fEraseBackground && pparm->hpsClient) {
            pfnWork(pparm, pv);
            fRan = 1;
        }
    });
    return fRan;
}

void SetEraseBackground(PPARM pparm, BOOL fErase) {
    UnderDrawLock(pparm, [pparm, fErase] { pparm->fEraseBackground = fErase; });
}

void SetDrawMessage(PPARM pparm, PCSZ pszText) {
    UnderDrawLock(
        pparm, [pparm, pszText] { CopyText(pparm->szMessage, sizeof pparm->szMessage, pszText); });
}

void CopyDrawMessage(PPARM pparm, CHAR* pszText, std::size_t cb) {
    UnderDrawLock(pparm, [pparm, pszText, cb] { CopyText(pszText, cb, pparm->szMessage); });
}

void SetDrawBounds(PPARM pparm, const RECTL* prcl) {
    UnderDrawLock(pparm, [pparm, prcl] { pparm->DrawState.rclBounds = *prcl; });
}

void SetGoAhead(PPARM pparm, BOOL fGoAhead) {
    UnderDrawLock(pparm, [pparm, fGoAhead] { pparm->DrawState.fGoAhead = fGoAhead; });
}

BOOL CopyDrawState(PPARM pparm, DRAWSTATE* pds) {
    BOOL fPicture = 0;
    UnderDrawLock(pparm, [pparm, pds, &fPicture] {
        *pds = pparm->DrawState;
        fPicture = pparm->szMessage[0] == '\0';
    });
    return fPicture;
}
