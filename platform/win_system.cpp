// Mouse pointers, system values and the task list.
#include "win_core.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <atomic>

using namespace platform::host;

namespace {

// Pointer handles are the pointer ids themselves.
std::atomic<bool> g_wait_shown{false};

} // namespace

HPOINTER WinQuerySysPointer(HWND /*hwndDesktop*/, LONG id, BOOL /*copy*/) {
    return id == SPTR_ARROW || id == SPTR_WAIT ? static_cast<HPOINTER>(id) : 0;
}

BOOL WinSetPointer(HWND /*hwndDesktop*/, HPOINTER hptr) {
    if (hptr != SPTR_ARROW && hptr != SPTR_WAIT)
        return FALSE;
    const bool wait = hptr == SPTR_WAIT;
    run_on_gui([wait] {
        if (wait && !g_wait_shown.exchange(true))
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else if (!wait && g_wait_shown.exchange(false))
            QGuiApplication::restoreOverrideCursor();
    });
    return TRUE;
}

BOOL WinQueryPointerPos(HWND /*hwndDesktop*/, POINTL* pptl) {
    if (pptl == nullptr)
        return FALSE;
    const QPoint pos = has_gui() ? QCursor::pos() : QPoint(0, 0);
    pptl->x = pos.x();
    pptl->y = screen_size_pels().height() - 1 - pos.y();
    return TRUE;
}

LONG WinQuerySysValue(HWND /*hwndDesktop*/, LONG id) {
    const QSize screen = screen_size_pels();
    switch (id) {
    case SV_CXSCREEN:
        return screen.width();
    case SV_CYSCREEN:
        return screen.height();
    default:
        return 0;
    }
}

HSWITCH WinAddSwitchEntry(const SWCNTRL* pswctl) {
    if (pswctl == nullptr || !find_window(pswctl->hwnd))
        return 0;
    // The desktop names a program in its task list by the application name.
    const QString title = QString::fromLocal8Bit(pswctl->szSwtitle);
    run_on_gui([title] { QCoreApplication::setApplicationName(title); });
    return pswctl->hwnd;
}
