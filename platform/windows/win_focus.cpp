// The keyboard focus as the program sees it. The layer remembers the layer window that last
// had Qt's focus; while another application is active Qt has no focus widget at all, and the
// layer's focus stays where it was, as a focus inside this program's desktop would. A window
// that is gone no longer has the focus.
#include "win_core.h"
#include "window_views.h"

#include <QApplication>
#include <QPointer>
#include <atomic>

namespace platform::host {
namespace {

std::atomic<HWND> g_focus{0};

// Follows Qt's focus changes; made once per application, on the GUI thread.
void ensure_focus_tracking() {
    static QPointer<QObject> tracker;
    if (tracker || qApp == nullptr)
        return;
    tracker = new QObject(qApp);
    QObject::connect(qApp, &QApplication::focusChanged, tracker,
                     [](QWidget* /*old*/, QWidget* now) {
                         if (now == nullptr)
                             return; // the application was left: the focus stays
                         if (const HWND hwnd = window_of_widget(now); hwnd != 0)
                             g_focus = hwnd;
                     });
}

} // namespace
} // namespace platform::host

using namespace platform::host;

HWND WinQueryFocus(HWND /*hwndDesktop*/) {
    if (!is_gui_thread())
        return 0;
    ensure_focus_tracking();
    const HWND remembered = g_focus;
    if (remembered != 0 && WinIsWindow(0, remembered))
        return remembered;
    return window_of_widget(QApplication::focusWidget());
}

BOOL WinSetFocus(HWND /*hwndDesktop*/, HWND hwnd) {
    auto window = find_window(hwnd);
    if (!window || !window->widget || !is_gui_thread())
        return FALSE;
    ensure_focus_tracking();
    window->widget->window()->activateWindow();
    window->widget->setFocus(Qt::OtherFocusReason);
    // The window manager may refuse the activation; the program's focus moves regardless.
    g_focus = hwnd;
    return TRUE;
}

BOOL WinFocusChange(HWND hwndDesktop, HWND hwnd, ULONG flags) {
    if (flags != 0)
        return FALSE;
    return WinSetFocus(hwndDesktop, hwnd);
}
