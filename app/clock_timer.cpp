#include "clock_timer.h"

#include "clock_face.h"
#include "doscalls.h"
#include "draw_flags.h"
#include "draw_inputs.h"
#include "parm.h"
#include "pmwin.h"

namespace {

void MoveHandsTo(PPARM pparm, void* pv) {
    const DATETIME* pdt = static_cast<const DATETIME*>(pv);
    MoveHands(pparm->hpsClient, &dtPrevious, pdt);
    SetHandTime(pparm, pdt);
}

} // namespace

void ClockTimer(void) {
    DATETIME dt;
    ReadHandTime(&dt);
    // The face and the hands share hpsClient: a tick draws only while the draw thread waits
    // and after the face has its fitted transform, else it waits for the next second. The
    // hand time is a drawing input, written here under the same lock.
    RunWhileDrawIdle(&Parm, MoveHandsTo, &dt);
}
