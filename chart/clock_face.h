// The analog clock's picture: the face with its sixty marks and three hands that the draw
// thread draws as the default picture (Clock, on the draw thread or the print thread, from
// its copy of the drawing inputs), and the move of the hands that the main window's clock
// timer draws over the face (MoveHands). Points are in the clock's own world coordinates:
// origin at the centre, y up, the marks at radius 90. Positions run from 0 (12 o'clock) to 59
// clockwise. Pure geometry and drawing; the thread that owns the space may call it.
#pragma once

#include "draw_inputs.h"
#include "pmtypes.h"

// Replaces the hours of *pdt by the hour hand's position: (hours x 5) mod 60 + minutes / 12.
void HandPositions(DATETIME* pdt);
// The date and time now, with the hour hand's position in its hours.
void ReadHandTime(DATETIME* pdt);

// Rotates the points in place clockwise about the origin by lPosition sixtieths of a turn.
void RotatePoint(POINTL* aptl, LONG lCount, LONG lPosition);
// Scales the points in place by the clock square of *pwi (a unit of 200 spans the square).
void ScalePoint(POINTL* aptl, LONG lCount, const WINSIZE* pwi);
// Draws a hand outline (at most 5 points) rotated to the position, as a filled area.
void DrawHand(HPS hps, const POINTL* aptlHand, LONG lCount, LONG lPosition);
// Draws the whole clock: marks, hands at pdi->dtHands, the next-download line. Returns 1.
BOOL Clock(HPS hps, const DRAWINPUTS* pdi);

// Moves the hands from the positions of *pdtOld to those of *pdtNew: erases the second hand,
// and the hour and minute hands too when one of them moved, then draws the new hands.
void MoveHands(HPS hps, const DATETIME* pdtOld, const DATETIME* pdtNew);
