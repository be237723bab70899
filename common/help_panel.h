// Help panels of the main window's help instance (Parm.hwndHelp). Main thread.
#pragma once

#include "pmtypes.h"

// Shows a help panel by its resource number; a failure leaves string 3014 in szErrorText.
void DisplayHelpPanel(USHORT usPanel);
