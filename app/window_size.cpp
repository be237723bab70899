// Size changes and minimize/restore of the main window.
#include "draw_inputs.h"
#include "draw_thread.h"
#include "main_window.h"
#include "pmwin.h"
#include "readout_window.h"

void MainWndSize(SHORT cx, SHORT cy) {
    if (fMinimized)
        return;
    if (Parm.fPictureActive) {
        SendCommand(&Parm, UM_STOP, 0);
        SendCommand(&Parm, UM_REFIT, 0);
    }
    WinPostMsg(Parm.hwndInfo, UM_MOVEINFO, 0, 0);
    HideReadout(); // its corner moved; the next pointer move shows it there

    WINSIZE wiNew;
    CalcSquare(cx, cy, xPixelsPerMeter, yPixelsPerMeter, &wiNew);
    SetWindowSize(&Parm, &wiNew);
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
