// Size changes and minimize/restore of the main window, and the wi square.
#include "draw_thread.h"
#include "main_window.h"
#include "pmwin.h"
#include "win_size.h"

WINSIZE wi;

void CalcSquare(SHORT cx, SHORT cy, LONG xPpm, LONG yPpm, WINSIZE* pwi) {
    pwi->cxClient = cx;
    pwi->cyClient = cy;
    if (xPpm <= 0 || yPpm <= 0) {
        // No resolution yet (before the device context is open): no square to draw in.
        pwi->cxSquare = 0;
        pwi->cySquare = 0;
        return;
    }
    LONG lHeightMM = cy * 1000L / yPpm;
    LONG lWidthMM = cx * 1000L / xPpm;
    LONG lSide = lWidthMM < lHeightMM ? lWidthMM : lHeightMM;
    pwi->cxSquare = static_cast<SHORT>(lSide * xPpm / 1000);
    pwi->cySquare = static_cast<SHORT>(lSide * yPpm / 1000);
}

void MainWndSize(SHORT cx, SHORT cy) {
    if (fMinimized)
        return;
    if (Parm.fPictureActive) {
        SendCommand(&Parm, UM_STOP, 0);
        SendCommand(&Parm, UM_REFIT, 0);
    }
    WinPostMsg(Parm.hwndInfo, UM_MOVEINFO, 0, 0);
    CalcSquare(cx, cy, xPixelsPerMeter, yPixelsPerMeter, &wi);
}

void MainWndMinMax(const SWP* pswp) {
    if (pswp && (pswp->fl & SWP_MINIMIZE)) {
        fMinimized = 1;
        WinSetWindowText(Parm.hwndFrame, Parm.pszTitle);
        if (Parm.fPictureActive)
            SendCommand(&Parm, UM_STOP, 0);
    } else {
        fMinimized = 0;
    }
}
