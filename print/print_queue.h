// The default printer queue and the queues with a printer driver, as the spooler's settings
// in the system profile give them ("PM_SPOOLER" / "QUEUE", "PM_SPOOLER_QUEUE_DD"). Each call
// reads the settings afresh; the spooler answers within about half a second or gives its last
// answer. Any thread.
#pragma once

#include "parm.h"
#include "pmtypes.h"

// pszQueue is a CCHQUEUENAME buffer. When it is empty, the default queue's name is read into
// it (left empty when there is none, when the value is empty, or when it does not fit whole);
// a name given on entry is not changed. Returns 1 when that queue has a printer driver, with
// its driver text ("driver.device", at most CCHDRIVERNAME bytes) in pszDriver when wanted.
BOOL QueryDefaultQueue(PSZ pszQueue, PSZ pszDriver);

// A new block with the names of the queues that have a printer driver, each ended by a zero
// byte and the list by an empty name, in the settings' order; *pulCount (when wanted) gets
// their number. Null when the settings cannot be read or memory is short. The caller releases
// it with DosFreeMem.
PSZ QueryQueueNames(ULONG* pulCount);
