#include "error_report.h"
#include "pmgpi.h"
#include "pmwin.h"
#include "program.h"

void MainLoop(void) {
    QMSG qmsg;
    while (WinGetMsg(Parm.hab, &qmsg, 0, 0, 0))
        WinDispatchMsg(Parm.hab, &qmsg);
    // A page being printed stops drawing before the print thread is asked to end.
    if (Parm.fPrinting && !GpiSetStopDraw(Parm.hpsPrint, SDW_ON))
        DispErrorMsg(Parm.hab, Parm.hwndFrame, pszModuleName, __LINE__);
}
