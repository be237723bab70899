// Window records: creation and destruction of plain (child) windows, window words, texts, the
// owning process and the default window procedure (focus: win_focus.cpp).
#include "dialogs.h"
#include "win_core.h"
#include "window_views.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace platform::host {

// Builds and registers the record but sends no message and makes no widget; that is left to the
// caller. The window belongs to the queue of the calling thread.
std::shared_ptr<Window> make_window(WindowKind kind, const std::string& class_name, HWND parent,
                                    HWND owner, ULONG id, ULONG style) {
    auto window = std::make_shared<Window>();
    window->kind = kind;
    window->class_name = class_name;
    window->parent = parent;
    window->owner = owner;
    window->id = id;
    window->style = style;
    window->queue = current_queue();
    window->surface = std::make_shared<WindowSurface>();
    if (const WindowClass* cls = find_class(class_name)) {
        window->proc = cls->proc;
        window->class_style = cls->style;
        // The class gives its window data in bytes, rounded up here to whole pointers, all null at
        // first. With 8-byte pointers, 4 bytes give (4 + 7) / 8 = 1 slot, 9 give 2 and 0 give
        // none.
        window->words.assign((cls->cb_window_data + sizeof(PVOID) - 1) / sizeof(PVOID), nullptr);
    }
    const HWND handle = add_window(window);
    // Set after add_window, which assigns the handle. The callback holds the handle and not the
    // window: a shared_ptr would form a cycle through the surface and keep the record alive for
    // good, and a lookup at run time copes with a window destroyed meanwhile.
    window->surface->on_changed = [handle](const QRect& area) {
        run_on_gui([handle, area] {
            if (auto target = find_window(handle); target && target->widget)
                target->widget->update(area);
        });
    };
    return window;
}

// Tears down a window and its descendants, parent first. The handle stays registered until the
// last step, so the window procedure can still look up its window and its words during WM_DESTROY.
void destroy_window_tree(const std::shared_ptr<Window>& window) {
    {
        std::lock_guard lock(window->mutex);
        // Test and set happen under one lock, so WM_DESTROY is sent once even if a handler
        // destroys the same window again or two threads try together.
        if (window->destroying)
            return;
        window->destroying = true;
    }
    // Called with the lock released, because the procedure may use functions such as
    // WinQueryWindowPtr that take the same mutex.
    if (window->proc != nullptr)
        window->proc.load()(window->handle, WM_DESTROY, nullptr, nullptr);
    // children_of returns a snapshot, so the recursion can remove registry entries while this loop
    // runs. A child already being destroyed returns at once.
    for (const auto& child : children_of(window->handle))
        destroy_window_tree(child);
    if (window->queue) {
        std::lock_guard lock(window->queue->mutex);
        auto& timers = window->queue->timers;
        // Timers live in the queue and not in the window, so they must be taken out here or they
        // would outlast their handle.
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [&](const Timer& t) { return t.hwnd == window->handle; }),
                     timers.end());
    }
    remove_window(window->handle);
}

} // namespace platform::host

using namespace platform::host;

HWND WinCreateWindow(HWND hwndParent, PCSZ className, PCSZ text, ULONG style, LONG x, LONG y,
                     LONG cx, LONG cy, HWND hwndOwner, HWND /*hwndInsertBehind*/, ULONG id,
                     PVOID pCtlData, PVOID /*pPresParams*/) {
    // The class must be registered and the thread must have a queue; otherwise nothing is created.
    if (className == nullptr || find_class(className) == nullptr || !current_queue())
        return 0;
    auto parent = find_window(hwndParent);
    auto window = make_window(WindowKind::Plain, className, hwndParent, hwndOwner, id, style);
    window->text = text != nullptr ? text : "";
    // Position and size become edges: x = 10 with cx = 100 gives a right edge of 110.
    window->rect = RECTL{x, y, x + cx, y + cy};
    resize_surface(*window, cx, cy, false);
    // A view is made only on the GUI thread, where Qt allows widgets to be created, and only under
    // a parent that has a widget itself.
    if (parent && parent->widget && is_gui_thread()) {
        auto* view = new SurfaceView(window->handle, false, parent->widget);
        window->widget = view;
        place_widget(*window);
    }
    // A non-null answer to WM_CREATE refuses the creation. By then the window is registered and
    // may have a widget, so it goes through the full destruction.
    if (window->proc.load()(window->handle, WM_CREATE, pCtlData, nullptr) != nullptr) {
        WinDestroyWindow(window->handle);
        return 0;
    }
    // Shown only after WM_CREATE has succeeded, so a refused window is never shown by this call.
    if (style & WS_VISIBLE)
        WinShowWindow(window->handle, TRUE);
    return window->handle;
}

BOOL WinDestroyWindow(HWND hwnd) {
    auto window = find_window(hwnd);
    if (!window)
        return FALSE;
    // QPointer turns null if the widget is deleted while the tree is torn down, which makes the
    // later delete harmless.
    QPointer<QWidget> widget = window->widget;
    QWidget* top = nullptr;
    // A frame's widget may sit inside a top-level widget, and then that outer one has to go.
    if (window->kind == WindowKind::Frame && widget)
        top = widget->window();
    destroy_window_tree(window);
    // children_of skips menus, so the tree walk does not reach the frame's menu and its entry is
    // removed here.
    if (window->kind == WindowKind::Frame) {
        HWND menu;
        {
            std::lock_guard lock(window->mutex);
            menu = window->frame_menu;
        }
        remove_window(menu);
    }
    if (is_gui_thread()) {
        delete (top != nullptr ? top : widget.data());
    }
    return TRUE;
}

BOOL WinIsWindow(HAB /*hab*/, HWND hwnd) {
    auto window = find_window(hwnd);
    // The answer is FALSE as soon as destruction begins, although the handle can still be looked
    // up until it ends.
    return window && !window->destroying ? TRUE : FALSE;
}

HWND WinQueryWindow(HWND hwnd, LONG cmd) {
    auto window = find_window(hwnd);
    if (!window)
        return 0;
    if (cmd == QW_PARENT)
        return window->parent;
    if (cmd == QW_OWNER)
        return window->owner;
    return 0;
}

HWND WinWindowFromID(HWND hwndParent, ULONG id) {
    auto parent = find_window(hwndParent);
    if (parent && parent->kind == WindowKind::Frame) {
        std::lock_guard lock(parent->mutex);
        // A frame answers for its client and menu from its own fields, whatever ids those windows
        // carry. The menu could not be found below, since children_of leaves menus out.
        if (id == FID_CLIENT)
            return parent->frame_client;
        if (id == FID_MENU)
            return parent->frame_menu;
    }
    for (const auto& child : children_of(hwndParent))
        if (child->id == id)
            return child->handle;
    return 0;
}

ULONG WinQueryWindowUShort(HWND hwnd, LONG index) {
    auto window = find_window(hwnd);
    if (!window || index != QWS_ID)
        return 0;
    // Only the low 16 bits are returned: an id of 0x12345 reads as 0x2345.
    return window->id & 0xFFFF;
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
    auto window = find_window(hwnd);
    if (!window || index < 0)
        return FALSE;
    std::lock_guard lock(window->mutex);
    // The index is a byte offset, as in the class's window data. With 8-byte pointers, 8 selects
    // slot 1, and in a window with 16 bytes of data an index of 16 is refused. Negative values are
    // rejected earlier, before the cast could make them huge.
    const size_t slot = static_cast<size_t>(index) / sizeof(PVOID);
    if (slot >= window->words.size())
        return FALSE;
    window->words[slot] = p;
    return TRUE;
}

PVOID WinQueryWindowPtr(HWND hwnd, LONG index) {
    auto window = find_window(hwnd);
    if (!window || index < 0)
        return nullptr;
    std::lock_guard lock(window->mutex);
    const size_t slot = static_cast<size_t>(index) / sizeof(PVOID);
    return slot < window->words.size() ? window->words[slot] : nullptr;
}

BOOL WinSetWindowText(HWND hwnd, PCSZ text) {
    auto window = find_window(hwnd);
    if (!window)
        return FALSE;
    const std::string value = text != nullptr ? text : "";
    {
        // The lock covers only the assignment. It is released before the message below, whose
        // handler may read the text back through WinQueryWindowText and take the same mutex.
        std::lock_guard lock(window->mutex);
        window->text = value;
    }
    if (window->kind == WindowKind::Plain && window->class_name.rfind('#', 0) == 0)
        WinSendMsg(hwnd, WM_SETWINDOWPARAMS, nullptr, nullptr); // a layer control shows it
    if (window->kind == WindowKind::Frame || window->kind == WindowKind::Dialog)
        run_on_gui([hwnd, value] {
            if (auto frame = find_window(hwnd); frame && frame->widget)
                frame->widget->window()->setWindowTitle(QString::fromLocal8Bit(value.c_str()));
        });
    return TRUE;
}

LONG WinQueryWindowText(HWND hwnd, LONG cch, PSZ buf) {
    auto window = find_window(hwnd);
    if (!window || buf == nullptr || cch <= 0)
        return 0;
    std::lock_guard lock(window->mutex);
    // Cuts the text to leave room for the terminator: "Hello" with cch 4 gives "Hel" and returns
    // 3.
    const size_t n = std::min(window->text.size(), static_cast<size_t>(cch - 1));
    std::memcpy(buf, window->text.data(), n);
    buf[n] = '\0';
    return static_cast<LONG>(n);
}

BOOL WinQueryWindowProcess(HWND hwnd, PID* ppid, TID* ptid) {
    if (!find_window(hwnd))
        return FALSE;
    if (ppid != nullptr)
        *ppid = static_cast<PID>(getpid());
    if (ptid != nullptr)
        *ptid = 1;
    return TRUE;
}

// Returns null for messages it does not know, so a procedure that passes WM_CREATE on lets
// WinCreateWindow go ahead.
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM /*mp1*/, MPARAM /*mp2*/) {
    switch (msg) {
    case WM_CLOSE:
        WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
        return nullptr;
    case WM_PAINT: {
        RECTL rect;
        // The begin and end calls are paired even though nothing is drawn between them, so the
        // presentation space is given back.
        HPS hps = WinBeginPaint(hwnd, 0, &rect);
        WinEndPaint(hps);
        return nullptr;
    }
    case WM_ERASEBACKGROUND:
        return MRFROMLONG(FALSE);
    default:
        return nullptr;
    }
}
