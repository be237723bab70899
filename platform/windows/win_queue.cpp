// Anchor blocks and message queues: posting, reading with timer and paint messages made on
// demand, dispatching, and sending within and across threads.
#include "win_core.h"

#include "clock.h"
#include "clock_wait.h"
#include "handle_table.h"
#include "session_end.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace platform::host {
namespace {

// Gives a thread its message queue and moves posted messages, timers, paints and calls from other
// threads through it. Readers go through take_message, which serves handed-over calls, then posted
// messages, then makes WM_TIMER and WM_PAINT on the spot, and blocks when there is nothing.
// Writers change a queue under its mutex and then call wake_queue, which ends that block.
// WinInitialize has to come before WinCreateMsgQueue on the same thread, because the queue is made
// only for the thread's own hab.
HandleTable<Queue>& queue_table() {
    static HandleTable<Queue> table;
    return table;
}

thread_local std::shared_ptr<Queue> t_queue;
thread_local HAB t_hab = 0;
thread_local ERRORID t_last_error = 0;

// Taken during static initialisation; WinInitialize sets up the GUI on this thread alone.
const std::thread::id g_process_main_thread = std::this_thread::get_id();
// Non-null means there is a GUI; g_gui_thread is read only after this is set.
std::atomic<QAbstractEventDispatcher*> g_gui_dispatcher{nullptr};
std::thread::id g_gui_thread;
std::weak_ptr<Queue> g_gui_queue;
std::mutex g_gui_mutex;
std::once_flag g_clock_listener_once;

// A filter of 0 lets every window through, and first and last both 0 every message; otherwise the
// range includes both ends.
bool passes(const QMSG& msg, HWND filter, ULONG first, ULONG last) {
    if (filter != 0 && msg.hwnd != filter)
        return false;
    if (first == 0 && last == 0)
        return true;
    return msg.msg >= first && msg.msg <= last;
}

// The caller holds queue.mutex, which guards timers and posted. Timers not yet due lower *next_due
// to the earliest of them, which tells take_message how long it may block.
bool take_timer(Queue& queue, QMSG* out, HWND filter, ULONG first, ULONG last, bool remove,
                std::int64_t* next_due) {
    const std::int64_t now = clock::now_ms();
    for (Timer& timer : queue.timers) {
        QMSG candidate{timer.hwnd, WM_TIMER, MPFROMSHORT(static_cast<USHORT>(timer.id)),
                       nullptr,    0,        {0, 0}};
        if (!passes(candidate, filter, first, last))
            continue;
        if (timer.due_ms > now) {
            *next_due = std::min(*next_due, timer.due_ms);
            continue;
        }
        bool is_waiting = false;
        for (const QMSG& posted : queue.posted)
            if (posted.msg == WM_TIMER && posted.hwnd == timer.hwnd &&
                SHORT1FROMMP(posted.mp1) == timer.id)
                is_waiting = true;
        if (is_waiting)
            continue;
        candidate.time = static_cast<ULONG>(now);
        *out = candidate;
        // Counted from now, so missed ticks merge into one: a 100 ms timer due at 1000 and read at
        // 1350 is next due at 1450. A peek that does not remove leaves the timer due.
        if (remove)
            timer.due_ms = now + timer.period_ms;
        return true;
    }
    return false;
}

// Reading a WM_PAINT does not use it up: it is made again until the window's update area is
// validated. Posted messages and due timers have gone first, so painting waits until they are
// handled.
bool take_paint(Queue& queue, QMSG* out, HWND filter, ULONG first, ULONG last) {
    QMSG candidate{0, WM_PAINT, nullptr, nullptr, 0, {0, 0}};
    // The candidate has no window yet, so only the message range is tested here; the loop applies
    // the window filter.
    if (!passes(candidate, 0, first, last))
        return false;
    for (const auto& window : windows_of_queue(&queue)) {
        if (filter != 0 && window->handle != filter)
            continue;
        std::lock_guard lock(window->mutex);
        if (window->has_update && window->visible && !window->destroying) {
            candidate.hwnd = window->handle;
            *out = candidate;
            return true;
        }
    }
    return false;
}

void block_gui(std::int64_t next_due) {
    static QTimer* wake_timer = nullptr;
    if (wake_timer == nullptr) {
        wake_timer = new QTimer(qApp); // owned by the application object
        wake_timer->setSingleShot(true);
        QObject::connect(wake_timer, &QTimer::timeout, [] {});
    }
    // A virtual clock does not follow real time, so no timer is set for it; its changes wake the
    // queue through the clock listener.
    if (next_due != std::numeric_limits<std::int64_t>::max() && !clock::is_virtual()) {
        const std::int64_t delay = std::max<std::int64_t>(0, next_due - clock::now_ms());
        // A long wait is cut into pieces of at most a minute, as take_message works out the due
        // time afresh on each pass: 150000 ms starts as 60000.
        wake_timer->start(static_cast<int>(std::min<std::int64_t>(delay, 60000)));
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
}

// The posted message WinDispatchMsg is handing to a window procedure on this thread.
struct Dispatching {
    HWND hwnd = 0;
    ULONG msg = 0;
    bool is_pending = false;
};
thread_local Dispatching t_dispatching;

} // namespace

std::uint64_t wake_seq_of(Queue& queue) {
    std::lock_guard lock(queue.mutex);
    return queue.wake_seq;
}

void block_on_queue(Queue& queue, std::uint64_t seen_seq, std::int64_t deadline_ms) {
    // Woken by a post, a handed-over call, an invalidation, a semaphore watch or any change of
    // the layer clock (wake_all_queues is a clock listener); wake_seq keeps a wake-up between
    // the caller's checks and this wait from being lost.
    std::unique_lock lock(queue.mutex);
    wait_until_layer_ms(queue.wakeup, lock, deadline_ms, [&] {
        // Not "a message is posted": one the caller's filter passes by would never let it wait.
        return !queue.sent_calls.empty() || queue.wake_seq != seen_seq;
    });
}

// The outcome is stored before is_done, which the waiting sender tests, so a sender that sees the
// flag finds the result complete. A sender with a queue waits on that queue, not on the call.
void finish_sent_call(SentCall& call, MRESULT result, bool is_failed) {
    call.result = result;
    call.is_failed = is_failed;
    call.is_done = true;
    if (call.reply_queue) {
        wake_queue(*call.reply_queue);
        return;
    }
    { std::lock_guard lock(call.mutex); }
    // Taking and releasing the mutex first means the sender has either not tested is_done yet or
    // is already waiting, so this notification cannot fall between the two.
    call.done_cv.notify_all();
}

// Calls run oldest first and with the mutex released, since a window procedure may post or send to
// this same queue.
void run_sent_calls(Queue& queue) {
    for (;;) {
        std::shared_ptr<SentCall> call;
        {
            std::lock_guard lock(queue.mutex);
            if (queue.sent_calls.empty())
                return;
            call = std::move(queue.sent_calls.front());
            queue.sent_calls.pop_front();
        }
        finish_sent_call(*call, call->work(), false);
    }
}

// Tells whether the window procedure is running for a message from WinDispatchMsg. The first match
// clears the mark, so one dispatch is claimed only once.
bool take_dispatched_message(HWND hwnd, ULONG msg) {
    if (!t_dispatching.is_pending || t_dispatching.hwnd != hwnd || t_dispatching.msg != msg)
        return false;
    t_dispatching.is_pending = false;
    return true;
}

std::shared_ptr<Queue> find_queue(HMQ hmq) {
    return queue_table().get(hmq);
}
std::shared_ptr<Queue> current_queue() {
    return t_queue;
}

std::shared_ptr<Queue> gui_queue() {
    std::lock_guard lock(g_gui_mutex);
    return g_gui_queue.lock();
}

bool is_gui_thread() {
    std::lock_guard lock(g_gui_mutex);
    return g_gui_dispatcher.load() != nullptr && std::this_thread::get_id() == g_gui_thread;
}

bool has_gui() {
    return g_gui_dispatcher.load() != nullptr;
}

// Locks queue.mutex, so callers let go of it first. The GUI thread blocks in Qt's event loop and
// not on wakeup, which is why it needs the dispatcher's wakeUp as well.
void wake_queue(Queue& queue) {
    {
        std::lock_guard lock(queue.mutex);
        ++queue.wake_seq;
    }
    queue.wakeup.notify_all();
    if (queue.is_gui) {
        if (auto* dispatcher = g_gui_dispatcher.load())
            dispatcher->wakeUp();
    }
}

void wake_all_queues() {
    for (HMQ hmq : queue_table().handles())
        if (auto queue = queue_table().get(hmq))
            wake_queue(*queue);
}

// Any time in msg is replaced by the moment of posting. False means the queue has been destroyed
// and the message is dropped.
bool post_to_queue(Queue& queue, const QMSG& msg) {
    {
        std::lock_guard lock(queue.mutex);
        if (queue.destroyed)
            return false;
        QMSG stamped = msg;
        stamped.time = static_cast<ULONG>(clock::now_ms());
        queue.posted.push_back(stamped);
    }
    wake_queue(queue);
    return true;
}

// With wait set and no stop, it returns only when it has a message. stop is tested between blocks,
// not during one, so whatever makes it true also has to wake the queue.
bool take_message(Queue& queue, QMSG* out, HWND filter, ULONG first, ULONG last, bool remove,
                  bool wait, const std::function<bool()>& stop) {
    for (;;) {
        if (stop && stop())
            return false;
        run_sent_calls(queue);
        std::int64_t next_due = std::numeric_limits<std::int64_t>::max();
        std::uint64_t seen_seq = 0;
        {
            std::lock_guard lock(queue.mutex);
            // Read under the same lock as the scan of posted: anything arriving after this raises
            // wake_seq, and block_on_queue then returns at once instead of sleeping through it.
            seen_seq = queue.wake_seq;
            for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
                if (passes(*it, filter, first, last)) {
                    *out = *it;
                    if (remove)
                        queue.posted.erase(it);
                    return true;
                }
            }
            if (take_timer(queue, out, filter, first, last, remove, &next_due))
                return true;
        }
        if (take_paint(queue, out, filter, first, last))
            return true;
        if (!wait)
            return false;
        if (queue.is_gui && is_gui_thread())
            block_gui(next_due);
        else
            block_on_queue(queue, seen_seq, next_due);
    }
}

// Without a GUI the work is dropped. On the GUI thread it has run by the time this returns; from
// other threads it is only queued, so it must not refer to the caller's locals.
void run_on_gui(std::function<void()> work) {
    if (!has_gui())
        return;
    if (is_gui_thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection);
}

void set_last_error(ERRORID id) {
    t_last_error = id;
}
ERRORID last_error() {
    return t_last_error;
}

} // namespace platform::host

using namespace platform::host;

namespace {

void report_no_display(const char* why) {
    std::fprintf(stderr,
                 "No display: %s. To run without a screen, use a virtual X server: xvfb-run -s "
                 "'-screen 0 1024x768x24' PROGRAM\n",
                 why);
}

// Qt's own lines while it opens the display; shown only when it has opened it, so that a
// display that cannot be opened gives one line.
std::string g_start_messages;
std::atomic<bool> g_is_start_shown{true};

// Lines short of fatal are collected for WinInitialize to print. On a fatal one the process ends
// here, before Qt can abort, with one line that names the display.
void end_without_display(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtFatalMsg) {
        g_start_messages += text.toLocal8Bit().toStdString() + "\n";
        return;
    }
    std::string why;
    if (const char* display = std::getenv("DISPLAY"))
        why = std::string("DISPLAY=") + display + " cannot be opened";
    else
        why = "the display cannot be opened";
    report_no_display(why.c_str());
    // _Exit need not flush open streams.
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

void platform::host::show_host_start_messages(bool is_shown) {
    g_is_start_shown = is_shown;
}

HAB WinInitialize(ULONG /*options*/) {
    // A second call on the same thread gets the same handle back.
    if (t_hab != 0)
        return t_hab;
    if (std::this_thread::get_id() == g_process_main_thread && !has_gui()) {
        if (QCoreApplication::instance() == nullptr) {
            const bool has_display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") ||
                                     std::getenv("QT_QPA_PLATFORM");
            if (!has_display) {
                report_no_display("DISPLAY is not set");
                return 0;
            }
            // Static because QApplication keeps references to argc and argv for as long as it
            // lives.
            static int argc = 1;
            static char name[] = "quotara";
            static char* argv[] = {name, nullptr};
            // Qt ends the process with abort() when the display named cannot be opened (no
            // server there, or it refuses us); that is a user's set-up, not a crash.
            const QtMessageHandler previous = qInstallMessageHandler(end_without_display);
            new QApplication(argc, argv); // lives for the rest of the process
            qInstallMessageHandler(previous);
            if (g_is_start_shown)
                std::fputs(g_start_messages.c_str(), stderr);
            g_start_messages.clear();
            // Qt takes the user's locale for everything; numbers in the program's files and
            // texts are written and read the C way whatever the user's language.
            std::setlocale(LC_NUMERIC, "C");
        }
        // Also covers an application object made before this call: it counts as the GUI only if it
        // is a QApplication living on this thread.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
            QCoreApplication::instance()->thread() == QThread::currentThread()) {
            std::lock_guard lock(g_gui_mutex);
            g_gui_thread = std::this_thread::get_id();
            g_gui_dispatcher = QAbstractEventDispatcher::instance();
        }
        if (has_gui())
            start_pointer_tracking();
    }
    std::call_once(g_clock_listener_once,
                   [] { platform::clock::add_listener([] { wake_all_queues(); }); });
    t_hab = next_handle_value();
    return t_hab;
}

BOOL WinTerminate(HAB hab) {
    if (hab == 0 || hab != t_hab)
        return FALSE;
    t_hab = 0;
    return TRUE;
}

HMQ WinCreateMsgQueue(HAB hab, LONG /*cmsg*/) {
    // A thread has at most one queue, and only with its own hab.
    if (hab == 0 || hab != t_hab || t_queue) {
        set_last_error(0x1001);
        return 0;
    }
    auto queue = std::make_shared<Queue>();
    queue->owner = std::this_thread::get_id();
    queue->is_gui = is_gui_thread();
    queue->handle = queue_table().add(queue);
    if (queue->is_gui) {
        std::lock_guard lock(g_gui_mutex);
        g_gui_queue = queue;
    }
    t_queue = queue;
    return queue->handle;
}

BOOL WinDestroyMsgQueue(HMQ hmq) {
    // The sessions are served by the GUI thread's queue: they end with it.
    if (auto gui = queue_table().get(hmq); gui && gui->is_gui && is_gui_thread())
        end_every_session();
    auto queue = queue_table().remove(hmq);
    if (!queue)
        return FALSE;
    std::deque<std::shared_ptr<SentCall>> undelivered;
    {
        std::lock_guard lock(queue->mutex);
        queue->destroyed = true;
        queue->posted.clear();
        queue->timers.clear();
        // Taken out under the lock and finished after it, because finish_sent_call may lock the
        // sender's queue. Once destroyed is set, WinSendMsg and post_to_queue add nothing more.
        undelivered.swap(queue->sent_calls);
    }
    // Their senders would otherwise wait for ever.
    for (const auto& call : undelivered)
        finish_sent_call(*call, nullptr, true);
    if (t_queue == queue)
        t_queue.reset();
    return TRUE;
}

BOOL WinGetMsg(HAB /*hab*/, QMSG* pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast) {
    auto queue = t_queue;
    if (!queue || pqmsg == nullptr)
        return FALSE;
    take_message(*queue, pqmsg, hwndFilter, msgFirst, msgLast, true, true);
    // WM_QUIT is delivered in *pqmsg too, but the FALSE ends the usual message loop.
    return pqmsg->msg == WM_QUIT ? FALSE : TRUE;
}

BOOL WinPeekMsg(HAB /*hab*/, QMSG* pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast,
                ULONG fl) {
    auto queue = t_queue;
    if (!queue || pqmsg == nullptr)
        return FALSE;
    return take_message(*queue, pqmsg, hwndFilter, msgFirst, msgLast, fl == PM_REMOVE, false)
               ? TRUE
               : FALSE;
}

MRESULT WinDispatchMsg(HAB /*hab*/, const QMSG* pqmsg) {
    if (pqmsg == nullptr)
        return nullptr;
    auto window = find_window(pqmsg->hwnd);
    if (!window || window->proc == nullptr)
        return nullptr;
    // Restored after the call, so the outer message can still be claimed once the inner loop is
    // over.
    const Dispatching outer = t_dispatching; // a modal loop inside the procedure dispatches too
    t_dispatching = Dispatching{pqmsg->hwnd, pqmsg->msg, true};
    const MRESULT result = window->proc.load()(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
    t_dispatching = outer;
    return result;
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    std::shared_ptr<Queue> queue;
    if (hwnd == 0) {
        // A post to window 0 goes to the calling thread's own queue.
        queue = t_queue;
    } else if (auto window = find_window(hwnd)) {
        queue = window->queue;
    }
    if (!queue) {
        set_last_error(0x1001);
        return FALSE;
    }
    return post_to_queue(*queue, QMSG{hwnd, msg, mp1, mp2, 0, {0, 0}}) ? TRUE : FALSE;
}

BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto queue = find_queue(hmq);
    if (!queue)
        return FALSE;
    return post_to_queue(*queue, QMSG{0, msg, mp1, mp2, 0, {0, 0}}) ? TRUE : FALSE;
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto window = find_window(hwnd);
    const PFNWP proc = window ? window->proc.load() : nullptr;
    if (proc == nullptr)
        return nullptr;
    // On the window's own thread, or with no queue, the procedure is simply called. Waiting for a
    // hand-over to our own queue would never end.
    if (!window->queue || window->queue->owner == std::this_thread::get_id())
        return proc(hwnd, msg, mp1, mp2);
    // Hand the call to the window's thread and wait, serving our own handed-over calls so
    // that two threads sending to each other cannot lock up.
    auto own = t_queue;
    auto call = std::make_shared<SentCall>();
    // Holding window keeps it alive until the call has run, and proc is read again then, so a
    // procedure replaced meanwhile is the one called.
    call->work = [window, hwnd, msg, mp1, mp2] { return window->proc.load()(hwnd, msg, mp1, mp2); };
    call->reply_queue = own;
    {
        std::lock_guard lock(window->queue->mutex);
        // Tested under the mutex that WinDestroyMsgQueue holds to set it, so a call is either
        // refused here or found there and failed; none is left waiting.
        if (window->queue->destroyed) {
            set_last_error(0x1001);
            return nullptr;
        }
        window->queue->sent_calls.push_back(call);
    }
    wake_queue(*window->queue);
    if (own) {
        for (;;) {
            run_sent_calls(*own);
            std::unique_lock lock(own->mutex);
            // Wakes for the reply or for a call sent to us, which the next pass runs before
            // waiting again. Posted messages stay in the queue meanwhile.
            own->wakeup.wait(lock, [&] { return call->is_done || !own->sent_calls.empty(); });
            if (call->is_done)
                break;
        }
    } else {
        // A thread without a queue can be sent nothing, so it waits on the call itself.
        std::unique_lock lock(call->mutex);
        call->done_cv.wait(lock, [&] { return call->is_done.load(); });
    }
    if (call->is_failed) {
        set_last_error(0x1001); // the window's queue was destroyed before it took the call
        return nullptr;
    }
    return call->result;
}
