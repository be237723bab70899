// A host without a display, for programs that only draw pictures.
#include "console.h"
#include "win_core.h"
#include "window_surface.h"

#include <QByteArray>
#include <QtGlobal>

void platform::use_offscreen_host() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    platform::host::show_host_start_messages(false);
    platform::host::pin_screen_resolution_dpi(96);
}
