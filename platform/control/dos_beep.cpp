// The bell: through the window system when the program has one, else the terminal's.
#include "doscalls.h"

#include <QApplication>

#include <unistd.h>

#include <cstdio>

APIRET DosBeep(ULONG frequency, ULONG /*durationMs*/) {
    if (frequency < 37 || frequency > 32767)
        return ERROR_INVALID_PARAMETER;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        QApplication::beep();
    } else if (::isatty(STDERR_FILENO)) {
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }
    return NO_ERROR;
}
