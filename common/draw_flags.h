// The draw flags and the draw state, kept in the application record: whether the draw thread
// waits for a command (fDrawIdle), whether a newer drawing command stops the drawing under way
// (fStopDrawValue), whether the window system still erases the background (fEraseBackground),
// the message that replaces the picture (szMessage), and the measured bounds with the go-ahead
// flag (DrawState). Once the worker threads run, they are read and written only through these
// functions, each of which holds hmtxDraw for the whole of its work; the draw thread, the only
// writer of DrawState, may read DrawState directly. Any thread.
#pragma once

#include "draw_state.h"
#include "parm.h"

#include <cstddef>

// A consistent copy of the flags the main thread decides on.
struct DRAWFLAGS {
    BOOL fDrawIdle;
    BOOL fEraseBackground;
    BOOL fMessage; // szMessage is not empty
};
void CopyDrawFlags(PPARM pparm, DRAWFLAGS* pdf);

// The draw thread waits for a command (fIdle 1), which also takes back a stop set on
// hpsClient, or works on one (0).
void SetDrawIdle(PPARM pparm, BOOL fIdle);
// Whether a newer command may stop a drawing; 0 also takes back a stop set on hpsClient.
void SetStopDrawValue(PPARM pparm, BOOL fStop);
// Before a drawing command is posted: while the draw thread works, a stop on hpsClient when
// fStopDrawValue is set, else none.
void StopDrawingForCommand(PPARM pparm);
// Runs pfnWork(pparm, pv) while the draw thread waits and the first sizing pass has ended
// (the background is no longer erased), so that nothing else draws on hpsClient meanwhile.
// Returns 1 when it ran.
BOOL RunWhileDrawIdle(PPARM pparm, void (*pfnWork)(PPARM, void*), void* pv);

void SetEraseBackground(PPARM pparm, BOOL fErase);

// The message (pszText, "" for none; cut to the record's room) and a copy of it into pszText
// (cb bytes, always terminated).
void SetDrawMessage(PPARM pparm, PCSZ pszText);
void CopyDrawMessage(PPARM pparm, CHAR* pszText, std::size_t cb);

void SetDrawBounds(PPARM pparm, const RECTL* prcl);
void SetGoAhead(PPARM pparm, BOOL fGoAhead);
// A copy of the draw state; 1 when no message replaces the picture, read with it.
BOOL CopyDrawState(PPARM pparm, DRAWSTATE* pds);
