#include "parm.h"

// The one application record, shared by the program's threads and by quotara-track's download.
PARM Parm;
