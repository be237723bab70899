/*
 * Draws a clock face whose marks and hands are placed by sixtieths of a turn, with integer
 * arithmetic and a sine table in thousandths. Hand outlines are stored pointing to 12 and turned
 * clockwise on a copy. Clock paints the whole face, while MoveHands replaces the old hands with
 * new ones. Both take times whose hours field HandPositions has already turned into a position.
 */
#include "clock_face.h"

#include "doscalls.h"
#include "pmgpi.h"
#include "show_dl_time.h"

#include <cstring>

namespace {

// Sine of i sixtieths of a turn, in thousandths; the cosine of i is entry (i + 15) mod 60.
const SHORT asSine[60] = {
    0,    105,  208,  309,  407,  500,  588,  669,  743,  809,  866,  914,  951,  978,  995,
    1000, 995,  978,  951,  914,  866,  809,  743,  669,  588,  500,  407,  309,  208,  105,
    0,    -104, -207, -308, -406, -499, -587, -668, -742, -808, -865, -913, -950, -977, -994,
    -999, -994, -977, -950, -913, -865, -808, -742, -668, -587, -499, -406, -308, -207, -104,
};

// Hand outlines pointing to 12 o'clock.
const POINTL aptlHour[] = {{0, -15}, {10, 0}, {0, 60}, {-10, 0}, {0, -15}};
// The last point repeats the first to close the outline.
const POINTL aptlMinute[] = {{0, -20}, {5, 0}, {0, 80}, {-5, 0}, {0, -20}};
const POINTL aptlSecond[] = {{0, 0}, {0, 80}};

constexpr LONG MAX_HAND_POINTS = 5;

void DrawHourAndMinute(HPS hps, const DATETIME* pdt) {
    DrawHand(hps, aptlHour, 5, pdt->hours);
    DrawHand(hps, aptlMinute, 5, pdt->minutes);
}

} // namespace

void HandPositions(DATETIME* pdt) {
    // The hour hand moves one position every 12 minutes: 15:40 gives 75 % 60 + 3 = 18. The field
    // is overwritten, so a second call on the same time would give a wrong position.
    pdt->hours = static_cast<UCHAR>((pdt->hours * 5) % 60 + pdt->minutes / 12);
}

void ReadHandTime(DATETIME* pdt) {
    DosGetDateTime(pdt);
    HandPositions(pdt);
}

void RotatePoint(POINTL* aptl, LONG lCount, LONG lPosition) {
    // lPosition must not be negative, as it indexes the table. At position 15 the cosine is 0 and
    // the sine 1000, which turns (0, 80) into (80, 0), 3 o'clock.
    LONG lCos = asSine[(lPosition + 15) % 60];
    LONG lSin = asSine[lPosition % 60];
    for (LONG i = 0; i < lCount; i++) {
        // Both old coordinates are kept, because each new one needs both.
        LONG x = aptl[i].x;
        LONG y = aptl[i].y;
        aptl[i].x = (x * lCos + y * lSin) / 1000;
        aptl[i].y = (y * lCos - x * lSin) / 1000;
    }
}

void ScalePoint(POINTL* aptl, LONG lCount, const WINSIZE* pwi) {
    for (LONG i = 0; i < lCount; i++) {
        // Multiplies before dividing, or sizes below 200 would all become 0. With cxSquare 400, a
        // size of 3 becomes 6.
        aptl[i].x = pwi->cxSquare * aptl[i].x / 200;
        aptl[i].y = pwi->cySquare * aptl[i].y / 200;
    }
}

void DrawHand(HPS hps, const POINTL* aptlHand, LONG lCount, LONG lPosition) {
    POINTL aptl[MAX_HAND_POINTS];
    // Points beyond the local array are dropped rather than written past its end.
    if (lCount > MAX_HAND_POINTS)
        lCount = MAX_HAND_POINTS;
    std::memcpy(aptl, aptlHand, lCount * sizeof(POINTL));
    RotatePoint(aptl, lCount, lPosition);
    GpiBeginArea(hps, BA_BOUNDARY | BA_ALTERNATE);
    GpiMove(hps, &aptl[0]);
    GpiPolyLine(hps, lCount - 1, &aptl[1]);
    GpiEndArea(hps);
}

BOOL Clock(HPS hps, const DRAWINPUTS* pdi) {
    GpiSetColor(hps, CLR_DARKBLUE);
    for (LONG i = 0; i < 60; i++) {
        POINTL ptlMark = {0, 90};
        RotatePoint(&ptlMark, 1, i);
        LONG lSize = i % 5 == 0 ? 3 : 1;
        POINTL ptlSize = {lSize, lSize};
        ScalePoint(&ptlSize, 1, &pdi->wi);
        // Steps back half the size so that the box is centred on its mark.
        POINTL ptlLowerLeft = {ptlMark.x - ptlSize.x / 2, ptlMark.y - ptlSize.y / 2};
        POINTL ptlUpperRight = {ptlLowerLeft.x + ptlSize.x, ptlLowerLeft.y + ptlSize.y};
        GpiMove(hps, &ptlLowerLeft);
        GpiBox(hps, DRO_OUTLINEFILL, &ptlUpperRight, ptlSize.x, ptlSize.y);
    }
    DrawHourAndMinute(hps, &pdi->dtHands);
    GpiSetColor(hps, CLR_DARKGRAY);
    DrawHand(hps, aptlSecond, 2, pdi->dtHands.seconds);
    GpiSetColor(hps, CLR_NEUTRAL);
    ShowDLTime(hps, pdi);
    return 1;
}

void MoveHands(HPS hps, const DATETIME* pdtOld, const DATETIME* pdtNew) {
    GpiSetColor(hps, CLR_BACKGROUND);
    DrawHand(hps, aptlSecond, 2, pdtOld->seconds);
    // The hour and minute hands are erased only when one of them moved, but redrawn below every
    // time, since erasing the second hand can cut through them.
    if (pdtNew->hours != pdtOld->hours || pdtNew->minutes != pdtOld->minutes)
        DrawHourAndMinute(hps, pdtOld);
    GpiSetColor(hps, CLR_DARKBLUE);
    DrawHourAndMinute(hps, pdtNew);
    GpiSetColor(hps, CLR_DARKGRAY);
    DrawHand(hps, aptlSecond, 2, pdtNew->seconds);
    GpiSetColor(hps, CLR_NEUTRAL);
}
