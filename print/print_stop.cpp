#include "print_stop.h"

#include "pmgpi.h"
#include "pmspl.h"
#include "print_thread.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex mtxPrintStop;
std::atomic<bool> fStopRequested;
HPS hpsPrinting; // under mtxPrintStop

} // namespace

BOOL PrintStopRequested(void) {
    return fStopRequested.load();
}

void ResetPrintStop(void) {
    fStopRequested.store(false);
    DevStopSpooling(FALSE);
}

void SetPrintingPS(HPS hps) {
    std::lock_guard lock(mtxPrintStop);
    hpsPrinting = hps;
    if (hps && fStopRequested.load())
        GpiSetStopDraw(hps, SDW_ON);
}

void StopPrinting(void) {
    std::lock_guard lock(mtxPrintStop);
    fStopRequested.store(true);
    // The end does not wait on a spooler that does not answer.
    DevStopSpooling(TRUE);
    if (hpsPrinting)
        GpiSetStopDraw(hpsPrinting, SDW_ON);
}
