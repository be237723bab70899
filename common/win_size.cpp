#include "win_size.h"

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
