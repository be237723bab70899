// Giveable memory. There is one process, so a giveable block is an ordinary block; the
// clipboard releases it with DosFreeMem when it owns it.
#include "doscalls.h"

APIRET DosAllocSharedMem(PVOID* ppb, PCSZ name, ULONG cb, ULONG flags) {
    if (name != nullptr)
        return ERROR_INVALID_PARAMETER;
    return DosAllocMem(ppb, cb, flags);
}
