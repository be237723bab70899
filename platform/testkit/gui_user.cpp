/*
 * Turns a layer window handle into the Qt widget behind it and sends keys, pointer moves and
 * window actions there, while menu and help requests go to the host layer. pump_until() is the
 * loop that lets their effects happen: it sleeps until woken, tests its condition and dispatches
 * what arrived. Resizing, minimizing and restoring use it to wait for the window to follow.
 * wake_pump() is its counterpart for other threads, and semaphore changes reach the loop through
 * it.
 */
#include "gui_user.h"

#include "help_access.h"
#include "menu_access.h"
#include "resources.h"
#include "win_core.h"

#include "sem_watch.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdint>

namespace testkit {
namespace {

// Set when pump_until() takes a WM_QUIT and kept across calls, so a test that looks for a new quit
// resets it first.
bool g_quit_seen = false;

// Gives the outermost widget that contains the frame, or null when the handle is unknown or its
// widget is gone.
QWidget* top_of(HWND frame) {
    auto window = platform::host::find_window(frame);
    return window && window->widget ? window->widget->window() : nullptr;
}

QWidget* client_of(HWND frame) {
    auto window = platform::host::find_window(frame);
    if (!window)
        return nullptr;
    HWND client;
    {
        // The client handle is copied under the frame's mutex, and the block ends the lock before
        // the second lookup, so that lookup never runs with this lock held.
        std::lock_guard lock(window->mutex);
        client = window->frame_client;
    }
    auto view = platform::host::find_window(client);
    return view ? view->widget.data() : nullptr;
}

// The move as the window system reports it for the top-level window, delivered at once (a
// cursor move through the host's cursor reaches the window only on a later event).
void deliver_pointer_move(QWidget* widget, QPoint at) {
    QWidget* top = widget->window();
    // The position is translated from the widget to its top-level window, since the move is given
    // to the native window. Without a native window no move is sent and only waiting events are
    // processed.
    if (QWindow* handle = top->windowHandle())
        QTest::mouseMove(handle, widget->mapTo(top, at));
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

bool pump_until(const std::function<bool()>& done, int timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    const auto is_late = [&] { return std::chrono::steady_clock::now() >= deadline; };
    // Wakes the wait at the deadline; semaphore changes of other threads wake it too.
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    const auto arm = [&] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The cast cuts off fractions, hence the extra millisecond: with 12.7 ms left, count() is
        // 12 and the timer is set to 13, past the deadline rather than just before it. The lower
        // bound of 1 covers a deadline that has already passed.
        limit.start(static_cast<int>(std::max<std::int64_t>(left.count() + 1, 1)));
    };
    // A timer of the host may end a little early: then it waits for the rest.
    QObject::connect(&limit, &QTimer::timeout, [&] {
        if (!is_late())
            arm();
    });
    arm();
    // Kept in a variable to the end of the call, because the watch has to last as long as the loop
    // that depends on its wakeups.
    const auto semaphores = platform::host::watch_every_sem(wake_pump);
    auto queue = platform::host::current_queue();
    for (;;) {
        // The condition is tested before the deadline, so one that comes true just at the end
        // still counts, and a timeout of 0 still tests it once.
        if (done())
            return true;
        if (is_late())
            return false;
        // A thread without a layer queue has only Qt events to serve. This wait can block, and the
        // timer above is what ends it when nothing else happens.
        if (!queue) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
            continue;
        }
        QMSG msg;
        // The callable lets the wait end without a message once the condition holds or time is up.
        // The top of the loop then decides which of the two it was.
        if (!platform::host::take_message(*queue, &msg, 0, 0, 0, true, true,
                                          [&] { return done() || is_late(); }))
            continue;
        // Quit is noted and not dispatched, and the loop goes on, so a test can still wait for
        // what follows a quit.
        if (msg.msg == WM_QUIT) {
            g_quit_seen = true;
            continue;
        }
        WinDispatchMsg(0, &msg);
    }
}

// Covers both kinds of wait in pump_until(): the layer queue when the GUI has one, otherwise Qt's
// event dispatcher, whose wakeUp() may be called from any thread. It does nothing when there is no
// application yet.
void wake_pump() {
    if (auto queue = platform::host::gui_queue()) {
        platform::host::wake_queue(*queue);
    } else if (qApp != nullptr) {
        if (auto* dispatcher = QAbstractEventDispatcher::instance(qApp->thread()))
            dispatcher->wakeUp();
    }
}

// The host's file watcher reports through the event loop, which wakes the pump by itself.
struct FileWakeup::Watcher {
    QFileSystemWatcher watcher;
};

FileWakeup::FileWakeup(const std::vector<std::string>& paths)
    : m_watcher(std::make_unique<Watcher>()) {
    for (const std::string& path : paths)
        m_watcher->watcher.addPath(QString::fromStdString(path));
}

// Defined here, where Watcher is complete, because the unique_ptr needs the full type to delete
// it.
FileWakeup::~FileWakeup() = default;

bool quit_seen() {
    return g_quit_seen;
}
void reset_quit_seen() {
    g_quit_seen = false;
}

void press_key(HWND frame, USHORT key, USHORT modifiers, bool is_virtual_key) {
    QWidget* top = top_of(frame);
    if (top == nullptr)
        return;
    Qt::KeyboardModifiers qt_modifiers;
    if (modifiers & AF_CONTROL)
        qt_modifiers |= Qt::ControlModifier;
    if (modifiers & AF_SHIFT)
        qt_modifiers |= Qt::ShiftModifier;
    if (modifiers & AF_ALT)
        qt_modifiers |= Qt::AltModifier;
    Qt::Key qt_key;
    // Virtual keys are mapped by their distance from VK_F1, so VK_F3, two further on, becomes
    // Qt::Key_F3; this suits function keys only. Characters are raised to upper case because Qt's
    // letter keys have upper-case codes: 'c' with AF_CONTROL is sent as Ctrl and Key_C.
    if (is_virtual_key)
        qt_key = static_cast<Qt::Key>(Qt::Key_F1 + (key - VK_F1));
    else
        qt_key = static_cast<Qt::Key>(QChar(key).toUpper().unicode());
    // The window has to be active before the key is sent, since Qt matches shortcuts against the
    // active window. The client gets the key when there is one, otherwise the top-level window
    // does.
    top->activateWindow();
    QApplication::setActiveWindow(top);
    QWidget* target = client_of(frame) != nullptr ? client_of(frame) : top;
    target->setFocus();
    QTest::keyClick(target, qt_key, qt_modifiers);
}

MenuItemState menu_item(HWND frame, USHORT id) {
    platform::host::MenuItemInfo info;
    MenuItemState state;
    // An unknown item returns the default state, in which exists is false and the other fields say
    // nothing.
    if (!platform::host::menu_item_info(frame, id, &info))
        return state;
    state.exists = true;
    state.checked = info.checked;
    state.disabled = info.disabled;
    state.text = info.text;
    state.is_separator = info.is_separator;
    return state;
}

std::vector<USHORT> menu_items(HWND frame, USHORT pulldown_id) {
    return platform::host::menu_item_ids(frame, pulldown_id);
}

bool open_pulldown(HWND frame, USHORT pulldown_id) {
    return platform::host::menu_open_pulldown(frame, pulldown_id);
}

bool choose_menu_item(HWND frame, USHORT id) {
    return platform::host::menu_choose(frame, id);
}

bool press_help_on_menu_item(HWND frame, USHORT id) {
    return platform::host::menu_press_help(frame, id);
}

bool press_help_on_pulldown(HWND frame, USHORT id) {
    return platform::host::menu_press_help_on_pulldown(frame, id);
}

bool move_pointer(HWND hwnd, LONG x, LONG y) {
    auto window = platform::host::find_window(hwnd);
    QWidget* view = window ? window->widget.data() : nullptr;
    if (view == nullptr || !view->isVisible())
        return false;
    QWidget* top = view->window();
    top->activateWindow();
    QApplication::setActiveWindow(top);
    // Layer rows count up from the bottom and Qt's count down from the top: in a view 100 pels
    // high, y 0 becomes 99 and y 99 becomes 0.
    deliver_pointer_move(view,
                         QPoint(static_cast<int>(x), view->height() - 1 - static_cast<int>(y)));
    return true;
}

// Works only for a frame whose top-level widget is a QMainWindow with a visible menu bar;
// otherwise it returns false and moves nothing.
bool move_pointer_to_menu_bar(HWND frame) {
    auto* top = qobject_cast<QMainWindow*>(top_of(frame));
    QWidget* bar = top != nullptr ? top->menuWidget() : nullptr;
    if (bar == nullptr || !bar->isVisible())
        return false;
    deliver_pointer_move(bar, bar->rect().center());
    return true;
}

void resize_client(HWND frame, int cx, int cy) {
    QWidget* top = top_of(frame);
    QWidget* client = client_of(frame);
    if (top == nullptr || client == nullptr)
        return;
    // The window is resized by what its client lacks or has too much, which keeps the borders and
    // bars. With a window 640 wide and a client of 620, asking for 300 gives 320. The wait ends
    // after 2 seconds even if the size was not reached, and this is not reported.
    top->resize(top->width() + cx - client->width(), top->height() + cy - client->height());
    pump_until([&] { return client->width() == cx && client->height() == cy; }, 2000);
}

bool is_on_screen(HWND frame) {
    QWidget* top = top_of(frame);
    return top != nullptr && top->windowHandle() != nullptr && top->windowHandle()->isExposed();
}

void minimize(HWND frame) {
    if (QWidget* top = top_of(frame)) {
        top->showMinimized();
        pump_until([top] { return top->isMinimized(); }, 2000);
    }
}

// Waits only for the minimized state to end, for at most 2 seconds; is_on_screen() tells whether
// the window is exposed again.
void restore(HWND frame) {
    if (QWidget* top = top_of(frame)) {
        top->showNormal();
        pump_until([top] { return !top->isMinimized(); }, 2000);
    }
}

// Sends the close event that a window manager's close would cause, which the program may refuse.
// Nothing is pumped here, so messages it posts wait for the next pump_until().
void close_frame(HWND frame) {
    if (QWidget* top = top_of(frame))
        top->close();
}

void move_pointer(POINTL desktop) {
    const int screen_height = platform::host::screen_size_pels().height();
    // This overload moves the real cursor, with the desktop's y turned round: on a screen 1080
    // pels high, y 0 becomes row 1079.
    QCursor::setPos(desktop.x, screen_height - 1 - desktop.y);
    QCoreApplication::processEvents(QEventLoop::AllEvents); // the host's move, enter and leave
}

// Looks only at the application-wide override cursor; a wait shape set on a single widget does not
// count.
bool is_wait_pointer_shown() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

std::vector<int> help_panels_shown() {
    return platform::host::shown_help_panels();
}
void clear_help_panels_shown() {
    platform::host::clear_shown_help_panels();
}

bool help_window_is_open() {
    return platform::host::open_help_window() != nullptr;
}

bool help_window_fits_screen() {
    QWidget* window = platform::host::open_help_window();
    if (window == nullptr || window->screen() == nullptr)
        return false;
    // frameGeometry() includes the title bar and borders, so those must fit into the free area
    // too. With no help window open the answer is false.
    return window->screen()->availableGeometry().contains(window->frameGeometry());
}

void press_escape_in_help_window() {
    if (QWidget* window = platform::host::open_help_window()) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QTest::keyClick(window, Qt::Key_Escape);
    }
}

} // namespace testkit
