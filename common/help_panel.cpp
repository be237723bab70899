#include "help_panel.h"

#include "parm.h"
#include "pmhelp.h"
#include "pmwin.h"
#include "res_ids.h"
#include "string_table.h"
#include "text_copy.h"

void DisplayHelpPanel(USHORT usPanel) {
    if (LONGFROMMR(WinSendMsg(Parm.hwndHelp, HM_DISPLAY_HELP, MPFROM2SHORT(usPanel, 0),
                              MPFROMSHORT(HM_RESOURCEID))))
        CopyText(Parm.szErrorText, sizeof Parm.szErrorText,
                 GetString(Parm.hab, IDS_HELPDISPLAYERROR, FALSE));
}
