// The layer's window-system core: message queues and window records, shared by the window,
// queue, timer, menu, message-box and help sources of the layer. A queue belongs to one thread;
// its record is guarded by its own mutex, and a window record's mutable state by the window's
// mutex. The GUI thread is the thread that made the QApplication; its queue is served inside
// Qt's event loop (see serve_once).
#pragma once

#include "pmwin.h"
#include "window_surface.h"

#include <QPointer>
#include <QWidget>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::host {

struct Timer {
    HWND hwnd;
    ULONG id;
    ULONG period_ms;
    std::int64_t due_ms;
};

// A WinSendMsg handed to another thread's queue. The sender waits until it is done; a call
// still waiting when its queue is destroyed is done as failed.
struct SentCall {
    std::function<MRESULT()> work;
    std::shared_ptr<struct Queue> reply_queue; // the sender's queue, woken when done (or null)
    std::mutex mutex;                          // with done_cv: for a sender that has no queue
    std::condition_variable done_cv;
    MRESULT result = nullptr; // written before is_done is set
    bool is_failed = false;
    std::atomic<bool> is_done{false};
};

struct Queue {
    HMQ handle = 0;
    std::thread::id owner;
    bool is_gui = false;
    std::mutex mutex;
    std::condition_variable wakeup;
    std::deque<QMSG> posted;
    std::vector<Timer> timers;
    // Calls handed over by WinSendMsg from other threads, run by the owner while it reads.
    std::deque<std::shared_ptr<SentCall>> sent_calls;
    bool destroyed = false;
    std::uint64_t wake_seq = 0; // raised by every wake-up, so none is lost between checks
};

struct WindowClass {
    std::string name;
    PFNWP proc = nullptr;
    ULONG style = 0;
    ULONG cb_window_data = 0;
};

enum class WindowKind { Plain, Frame, Client, Menu, Help, Dialog };

struct Window {
    HWND handle = 0;
    WindowKind kind = WindowKind::Plain;
    std::string class_name;
    std::atomic<PFNWP> proc{nullptr}; // the test kit may wrap it while other threads send
    ULONG class_style = 0;
    ULONG style = 0;
    HWND parent = 0;
    HWND owner = 0;
    ULONG id = 0;
    std::shared_ptr<Queue> queue;
    std::shared_ptr<WindowSurface> surface;
    QPointer<QWidget> widget; // the host widget that shows this window (GUI thread only)

    std::mutex mutex; // guards everything below
    std::string text;
    std::vector<PVOID> words;
    RECTL rect{0, 0, 0, 0}; // position in the parent, pels, y up
    // Windows shown by a widget: the desktop position of the bottom-left corner, kept by the
    // GUI thread as the widget moves, so that every thread maps points alike.
    bool has_desktop_origin = false;
    POINTL desktop_origin{0, 0};
    bool visible = false;
    bool has_update = false;
    RECTL update{0, 0, 0, 0}; // in the window's own coordinates
    HWND frame_client = 0;    // frames: the client
    HWND frame_menu = 0;      // frames: the menu
    HWND help_instance = 0;   // frames: the associated help instance
    bool destroying = false;
};

// Registry.
std::shared_ptr<Window> find_window(HWND hwnd);
HWND add_window(std::shared_ptr<Window> window);
void remove_window(HWND hwnd);
std::vector<std::shared_ptr<Window>> windows_of_queue(const Queue* queue);
std::vector<std::shared_ptr<Window>> children_of(HWND parent);
const WindowClass* find_class(const std::string& name);

// Queues.
std::shared_ptr<Queue> find_queue(HMQ hmq);
std::shared_ptr<Queue> current_queue();
std::shared_ptr<Queue> gui_queue();
bool is_gui_thread();
// Wakes the queue's thread (a condition variable, or Qt's dispatcher for the GUI thread).
void wake_queue(Queue& queue);
void wake_all_queues();
bool post_to_queue(Queue& queue, const QMSG& msg);

// Takes the next message for the calling thread's queue, running handed-over calls first.
// With wait, blocks until one comes or until stop (checked after every wake-up) answers true;
// returns false when no message was taken.
bool take_message(Queue& queue, QMSG* out, HWND filter, ULONG first, ULONG last, bool remove,
                  bool wait, const std::function<bool()>& stop = {});

// Runs the calls other threads handed to this queue's thread with WinSendMsg.
void run_sent_calls(Queue& queue);
// Ends a handed-over call and wakes its sender.
void finish_sent_call(SentCall& call, MRESULT result, bool is_failed);

// Blocks the calling (non-GUI or GUI) thread on its queue's condition variable until the queue
// is woken after seen_seq, a call is handed to it, or the layer clock reaches deadline_ms.
void block_on_queue(Queue& queue, std::uint64_t seen_seq, std::int64_t deadline_ms);
std::uint64_t wake_seq_of(Queue& queue);

// For the test kit's message log: true once for the message WinDispatchMsg is dispatching on
// this thread when the window procedure is entered for it (a posted message), else false.
bool take_dispatched_message(HWND hwnd, ULONG msg);

// GUI thread: records where on the desktop every window shown by a widget now is.
void refresh_desktop_origins();
// GUI thread, once the QApplication exists: follows the pointer for WinQueryPointerPos and
// WinSetPointer.
void start_pointer_tracking();

// Runs a piece of work on the GUI thread: at once when called there, else queued (never waits).
void run_on_gui(std::function<void()> work);

// Records the error of the calling thread's last failed call, for WinGetErrorInfo.
void set_last_error(ERRORID id);
ERRORID last_error();

// The QApplication, made on the first WinInitialize of the process's main thread.
bool has_gui();
// Whether the host's own lines while it starts (about its environment) go to standard error
// once it has started; a program without a display that writes files has no use for them.
void show_host_start_messages(bool is_shown);

// The window's rectangle in its own coordinates: (0, 0) to its width and height.
RECTL window_rect_of(const Window& window);

// Window geometry helpers (GUI thread): move the widget that shows a window to its rectangle.
void place_widget(Window& window);

// Makes and registers a window record on the calling thread's queue, with the class's
// procedure and window words and an empty surface.
std::shared_ptr<Window> make_window(WindowKind kind, const std::string& class_name, HWND parent,
                                    HWND owner, ULONG id, ULONG style);
// Sends WM_DESTROY to the window and then to its children, and forgets them.
void destroy_window_tree(const std::shared_ptr<Window>& window);
// Gives the window's surface a new size; keep_content keeps the picture anchored at the
// bottom-left corner, else the surface is cleared to the background.
void resize_surface(Window& window, int cx, int cy, bool keep_content);

// Sent from the host widgets (GUI thread).
void client_resized(HWND client, int old_cx, int old_cy, int cx, int cy);

// Marks a window (and optionally its children) invalid and wakes its thread.
void invalidate_window(Window& window, const RECTL* rect, bool include_children);

} // namespace platform::host
