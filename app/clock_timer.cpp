#include "clock_timer.h"

#include "clock_face.h"
#include "doscalls.h"
#include "parm.h"
#include "pmwin.h"

void ClockTimer(void) {
    DATETIME dt;
    ReadHandTime(&dt);
    // The face and the hands share hpsClient: a tick draws only while the draw thread waits
    // and after the face has its fitted transform, else it waits for the next second. The
    // hand time is a drawing input, written here under the same lock.
    WinRequestMutexSem(Parm.hmtxDraw, SEM_INDEFINITE_WAIT);
    if (Parm.fDrawIdle && !Parm.fEraseBackground && Parm.hpsClient) {
        MoveHands(Parm.hpsClient, &dtPrevious, &dt);
        dtPrevious = dt;
    }
    DosReleaseMutexSem(Parm.hmtxDraw);
}
