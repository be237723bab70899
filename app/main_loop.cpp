#include "pmwin.h"
#include "print_thread.h"
#include "program.h"

void MainLoop(void) {
    QMSG qmsg;
    while (WinGetMsg(Parm.hab, &qmsg, 0, 0, 0))
        WinDispatchMsg(Parm.hab, &qmsg);
    // A page being printed stops drawing (and is dropped) before the print thread is asked
    // to end. The print thread sets the mark itself under its lock: hpsPrint may already be
    // gone when its end message has not been read yet.
    StopPrinting();
}
