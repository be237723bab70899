// Mouse pointers: the shape the program sets and where the pointer is. Qt lets only the GUI
// thread read the cursor, so the GUI thread follows the pointer (an application event filter
// sees every mouse move, enter and leave) and records its place for the other threads.
// The wait shape set by the program stays while the pointer is over the window it was set
// over; as soon as the pointer leaves that window the arrow comes back, as on systems where the
// window under the pointer sets the shape as the pointer moves. So a program that sets the
// arrow back only while the pointer is inside its window never leaves the wait shape behind.
#include "win_core.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

using namespace platform::host;

namespace {

// Where the pointer was last seen, in Qt's desktop coordinates (y down).
std::mutex g_position_mutex;
QPoint g_position;

// GUI thread only.
bool g_is_wait_shown = false;
QPointer<QWidget> g_wait_over;

QPoint follow_position() {
    const QPoint position = QCursor::pos();
    std::lock_guard lock(g_position_mutex);
    g_position = position;
    return position;
}

bool is_over(const QWidget* widget, QPoint position) {
    return widget != nullptr && widget->isVisible() &&
           widget->rect().contains(widget->mapFromGlobal(position));
}

void show_arrow() {
    g_wait_over = nullptr;
    if (!g_is_wait_shown)
        return;
    g_is_wait_shown = false;
    QGuiApplication::restoreOverrideCursor();
}

void show_wait() {
    QWidget* under = QApplication::widgetAt(follow_position());
    if (under == nullptr) {
        show_arrow(); // the pointer is over no window of ours: theirs decides its shape
        return;
    }
    g_wait_over = under;
    if (g_is_wait_shown)
        return;
    g_is_wait_shown = true;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

class PointerFollower : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::HoverMove:
        case QEvent::DragMove: {
            const QPoint position = follow_position();
            if (g_is_wait_shown && !is_over(g_wait_over, position))
                show_arrow();
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

namespace platform::host {

void start_pointer_tracking() {
    static bool is_started = false;
    if (is_started || qApp == nullptr)
        return;
    is_started = true;
    qApp->installEventFilter(new PointerFollower(qApp)); // owned by the application object
    follow_position();
}

} // namespace platform::host

// Pointer handles are the pointer ids themselves.
HPOINTER WinQuerySysPointer(HWND /*hwndDesktop*/, LONG id, BOOL /*copy*/) {
    return id == SPTR_ARROW || id == SPTR_WAIT ? static_cast<HPOINTER>(id) : 0;
}

BOOL WinSetPointer(HWND /*hwndDesktop*/, HPOINTER hptr) {
    if (hptr != SPTR_ARROW && hptr != SPTR_WAIT)
        return FALSE;
    // Handed over in order, so a wait shape set and then the arrow end as the arrow.
    if (hptr == SPTR_WAIT)
        run_on_gui(show_wait);
    else
        run_on_gui(show_arrow);
    return TRUE;
}

BOOL WinQueryPointerPos(HWND /*hwndDesktop*/, POINTL* pptl) {
    if (pptl == nullptr)
        return FALSE;
    QPoint position;
    if (is_gui_thread()) {
        position = follow_position();
    } else {
        std::lock_guard lock(g_position_mutex);
        position = g_position;
    }
    pptl->x = position.x();
    pptl->y = screen_size_pels().height() - 1 - position.y();
    return TRUE;
}
