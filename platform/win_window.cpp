// Window records: classes, creation and destruction of plain (child) windows, window words,
// texts, positions, visibility, invalidation and update areas, and the surface each window
// draws into.
#include "win_core.h"
#include "window_views.h"

#include "handle_table.h"
#include "regions.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace platform::host {
namespace {

// Guards the window map and the class table. It is not recursive, so a helper that holds it must
// not call another that takes it. The fields of a single window have that window's own mutex,
// which is released before the registry is searched.
std::mutex g_registry_mutex;
std::map<HWND, std::shared_ptr<Window>>& registry() {
    static std::map<HWND, std::shared_ptr<Window>> windows;
    return windows;
}
std::map<std::string, WindowClass>& classes() {
    static std::map<std::string, WindowClass> table;
    return table;
}

// The smallest rectangle that covers both, including pels that lie in neither: {0,0,10,10} and
// {20,5,30,15} give {0,0,30,15}.
RECTL unite(const RECTL& a, const RECTL& b) {
    return RECTL{std::min(a.xLeft, b.xLeft), std::min(a.yBottom, b.yBottom),
                 std::max(a.xRight, b.xRight), std::max(a.yTop, b.yTop)};
}

// Edges that coincide count as inside, so a rectangle contains itself.
bool contains(const RECTL& outer, const RECTL& inner) {
    return outer.xLeft <= inner.xLeft && outer.yBottom <= inner.yBottom &&
           outer.xRight >= inner.xRight && outer.yTop >= inner.yTop;
}

// The window's area moved to its own origin: a rect of {10,20,110,70} gives {0,0,100,50}. Callers
// hold the window's mutex, since the rect can change under them otherwise.
RECTL whole(const Window& window) {
    return RECTL{0, 0, window.rect.xRight - window.rect.xLeft,
                 window.rect.yTop - window.rect.yBottom};
}

} // namespace

// The shared pointer keeps the record alive even if the window is removed meanwhile, so holding
// one does not prove that the handle is still registered.
std::shared_ptr<Window> find_window(HWND hwnd) {
    std::lock_guard lock(g_registry_mutex);
    auto it = registry().find(hwnd);
    return it == registry().end() ? nullptr : it->second;
}

HWND add_window(std::shared_ptr<Window> window) {
    // Set before the record enters the map, so whoever finds the window there also finds its
    // handle.
    window->handle = next_handle_value();
    std::lock_guard lock(g_registry_mutex);
    registry()[window->handle] = window;
    return window->handle;
}

void remove_window(HWND hwnd) {
    std::lock_guard lock(g_registry_mutex);
    registry().erase(hwnd);
}

std::vector<std::shared_ptr<Window>> windows_of_queue(const Queue* queue) {
    std::lock_guard lock(g_registry_mutex);
    std::vector<std::shared_ptr<Window>> result;
    for (const auto& [handle, window] : registry())
        if (window->queue.get() == queue)
            result.push_back(window);
    return result;
}

// Returns a snapshot, so callers may create or destroy windows while they walk it. Menus are left
// out although they can name the same parent; they are reached through the frame's frame_menu
// instead.
std::vector<std::shared_ptr<Window>> children_of(HWND parent) {
    std::lock_guard lock(g_registry_mutex);
    std::vector<std::shared_ptr<Window>> result;
    for (const auto& [handle, window] : registry())
        if (window->parent == parent && window->kind != WindowKind::Menu)
            result.push_back(window);
    return result;
}

// The pointer is used after the lock is released. That works because a std::map keeps its entries
// in place when others are added, and no class is ever erased here.
const WindowClass* find_class(const std::string& name) {
    std::lock_guard lock(g_registry_mutex);
    auto it = classes().find(name);
    return it == classes().end() ? nullptr : &it->second;
}

std::shared_ptr<WindowSurface> window_surface(HWND hwnd) {
    auto window = find_window(hwnd);
    return window ? window->surface : nullptr;
}

// With a null rect this only tells whether an update area is pending. When there is none, rect is
// left as it was, so the caller has to supply its own fallback.
bool window_update_rect(HWND hwnd, RECTL* rect) {
    auto window = find_window(hwnd);
    if (!window)
        return false;
    std::lock_guard lock(window->mutex);
    if (!window->has_update)
        return false;
    if (rect != nullptr)
        *rect = window->update;
    return true;
}

// With an update area of {0,0,100,50}, validating {0,0,100,40} changes nothing, while null or
// {0,0,200,50} clears it. Only the flag is dropped; invalidate_window ignores the old rectangle
// once the flag is false.
void window_validate(HWND hwnd, const RECTL* rect) {
    auto window = find_window(hwnd);
    if (!window)
        return;
    std::lock_guard lock(window->mutex);
    // The update area is kept as one rectangle: validating less than all of it keeps it.
    if (rect == nullptr || contains(*rect, window->update))
        window->has_update = false;
}

QSize screen_size_pels() {
    if (has_gui())
        if (QScreen* screen = QGuiApplication::primaryScreen())
            return screen->size();
    // A fixed size when there is no GUI or no screen, so that conversions between bottom-up and
    // top-down coordinates still have a height to work with.
    return QSize(1024, 768);
}

void screen_resolution_ppm(long* horizontal, long* vertical) {
    double dpi_x = 96.0;
    double dpi_y = 96.0;
    if (has_gui())
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            dpi_x = screen->physicalDotsPerInchX();
            dpi_y = screen->physicalDotsPerInchY();
        }
    // A reading outside 10 to 2000 dots per inch is taken as unusable and replaced by 96, for each
    // axis on its own.
    if (dpi_x < 10.0 || dpi_x > 2000.0)
        dpi_x = 96.0;
    if (dpi_y < 10.0 || dpi_y > 2000.0)
        dpi_y = 96.0;
    // An inch is 0.0254 m and adding 0.5 rounds to the nearest whole number: 96 dpi gives 3779.5
    // and so 3780 pels per metre.
    if (horizontal != nullptr)
        *horizontal = static_cast<long>(dpi_x / 0.0254 + 0.5);
    if (vertical != nullptr)
        *vertical = static_cast<long>(dpi_y / 0.0254 + 0.5);
}

unsigned int window_background_rgb() {
    return 0xFFFFFF;
}

// Adds to the update area; null stands for the whole window. Children are invalidated whole,
// whatever part of the parent was named, and so are their own children.
void invalidate_window(Window& window, const RECTL* rect, bool include_children) {
    {
        // Held only for this block, so the recursion below never holds the mutexes of two windows
        // at once.
        std::lock_guard lock(window.mutex);
        const RECTL area = rect != nullptr ? *rect : whole(window);
        window.update = window.has_update ? unite(window.update, area) : area;
        window.has_update = true;
    }
    if (include_children)
        for (const auto& child : children_of(window.handle))
            invalidate_window(*child, nullptr, true);
    // Comes after the area is recorded, so that a thread woken by it finds the update area set.
    if (window.queue)
        wake_queue(*window.queue);
}

// Brings the widget in line with the record's rect and visibility. Client windows are skipped, so
// their widget's geometry is not derived from the rect here.
void place_widget(Window& window) {
    if (!window.widget || window.kind == WindowKind::Client)
        return;
    RECTL rect;
    bool visible;
    {
        // The values are copied out first because the Qt calls below can deliver events at once,
        // and their handlers may need this mutex.
        std::lock_guard lock(window.mutex);
        rect = window.rect;
        visible = window.visible;
    }
    QWidget* widget = window.widget;
    const int parent_height = widget->parentWidget() ? widget->parentWidget()->height() : 0;
    const int cx = rect.xRight - rect.xLeft;
    const int cy = rect.yTop - rect.yBottom;
    // Window coordinates grow upwards from the parent's bottom edge, Qt's grow downwards from its
    // top. In a parent 200 high, a rect from yBottom 20 to yTop 70 is placed at y 130 with height
    // 50, which leaves 20 below it.
    widget->setGeometry(rect.xLeft, parent_height - rect.yTop, cx, cy);
    widget->setVisible(visible);
    if (visible)
        widget->raise();
}

// Replaces the image by one of the new size, filled with the background colour. An image that
// already has the size is left alone, pels included, even when keep_content is false.
void resize_surface(Window& window, int cx, int cy, bool keep_content) {
    if (!window.surface)
        return;
    std::lock_guard lock(window.surface->mutex);
    QImage& image = window.surface->image;
    if (image.width() == cx && image.height() == cy)
        return;
    // At least one pel each way, because a QImage with a zero side is a null image that cannot be
    // drawn on.
    QImage fresh(std::max(cx, 1), std::max(cy, 1), QImage::Format_ARGB32_Premultiplied);
    fresh.fill(QColor::fromRgb(window_background_rgb()));
    if (keep_content && !image.isNull()) {
        // Page coordinates are anchored at the bottom-left corner.
        for (int row = 0; row < std::min(image.height(), fresh.height()); ++row) {
            const uchar* from = image.constScanLine(image.height() - 1 - row);
            uchar* to = fresh.scanLine(fresh.height() - 1 - row);
            // Four bytes a pel, so the old image must be in a 32-bit format like the new one.
            std::memcpy(to, from, static_cast<size_t>(std::min(image.width(), fresh.width())) * 4);
        }
    }
    image = std::move(fresh);
}

// Builds and registers the record, without a widget and without sending WM_CREATE; both are left
// to the caller.
std::shared_ptr<Window> make_window(WindowKind kind, const std::string& class_name, HWND parent,
                                    HWND owner, ULONG id, ULONG style) {
    auto window = std::make_shared<Window>();
    window->kind = kind;
    window->class_name = class_name;
    window->parent = parent;
    window->owner = owner;
    window->id = id;
    window->style = style;
    // The window belongs to the queue of the thread that creates it.
    window->queue = current_queue();
    window->surface = std::make_shared<WindowSurface>();
    // The class's values are copied, so a later registration under the same name does not alter
    // this window. For an unknown class the procedure is not set and there are no window words.
    if (const WindowClass* cls = find_class(class_name)) {
        window->proc = cls->proc;
        window->class_style = cls->style;
        // Bytes are rounded up to whole pointer slots, all null at first: with 8-byte pointers, 12
        // bytes give (12 + 7) / 8 = 2 slots.
        window->words.assign((cls->cb_window_data + sizeof(PVOID) - 1) / sizeof(PVOID), nullptr);
    }
    const HWND handle = add_window(window);
    // Captures the handle and not the window, which owns the surface and so this callback; a
    // shared pointer would keep all three alive for ever. A report that arrives after destruction
    // finds no window and does nothing.
    window->surface->on_changed = [handle](const QRect& area) {
        run_on_gui([handle, area] {
            if (auto target = find_window(handle); target && target->widget)
                target->widget->update(area);
        });
    };
    return window;
}

// Takes a window and its descendants down, parent first. The record stays registered until the
// very end, so the procedure can still use its handle while it handles WM_DESTROY. Widgets are
// left to WinDestroyWindow.
void destroy_window_tree(const std::shared_ptr<Window>& window) {
    {
        std::lock_guard lock(window->mutex);
        // Set and tested under the lock, so a procedure that destroys its window again from
        // WM_DESTROY does not start a second round.
        if (window->destroying)
            return;
        window->destroying = true;
    }
    // Called directly on the current thread and with no lock held, since the procedure may call
    // back into these functions. The children still exist at this point.
    if (window->proc != nullptr)
        window->proc(window->handle, WM_DESTROY, nullptr, nullptr);
    for (const auto& child : children_of(window->handle))
        destroy_window_tree(child);
    if (window->queue) {
        // Drops the window's timers before its handle disappears, so that none is left for a
        // window that no longer exists.
        std::lock_guard lock(window->queue->mutex);
        auto& timers = window->queue->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [&](const Timer& t) { return t.hwnd == window->handle; }),
                     timers.end());
    }
    remove_window(window->handle);
}

} // namespace platform::host

using namespace platform::host;

BOOL WinRegisterClass(HAB /*hab*/, PCSZ className, PFNWP proc, ULONG style, ULONG cbWindowData) {
    if (className == nullptr || proc == nullptr)
        return FALSE;
    std::lock_guard lock(g_registry_mutex);
    // Registering a name again replaces its entry; windows that already exist keep the procedure
    // they were made with.
    classes()[className] = WindowClass{className, proc, style, cbWindowData};
    return TRUE;
}

HWND WinCreateWindow(HWND hwndParent, PCSZ className, PCSZ text, ULONG style, LONG x, LONG y,
                     LONG cx, LONG cy, HWND hwndOwner, HWND /*hwndInsertBehind*/, ULONG id,
                     PVOID pCtlData, PVOID /*pPresParams*/) {
    // A window needs a registered class for its procedure and a queue on the calling thread.
    if (className == nullptr || find_class(className) == nullptr || !current_queue())
        return 0;
    auto parent = find_window(hwndParent);
    auto window = make_window(WindowKind::Plain, className, hwndParent, hwndOwner, id, style);
    window->text = text != nullptr ? text : "";
    // x and y name the bottom-left corner, so the top edge is y + cy.
    window->rect = RECTL{x, y, x + cx, y + cy};
    // The surface gets its size before WM_CREATE, so the procedure can already draw.
    resize_surface(*window, cx, cy, false);
    // Qt widgets may be made only on the GUI thread. In other cases the window has just its record
    // and surface, and functions that need a widget skip it.
    if (parent && parent->widget && is_gui_thread()) {
        auto* view = new SurfaceView(window->handle, false, parent->widget);
        window->widget = view;
        place_widget(*window);
    }
    // A non-null answer to WM_CREATE refuses the creation; the half-made window is destroyed and
    // the caller gets 0.
    if (window->proc(window->handle, WM_CREATE, pCtlData, nullptr) != nullptr) {
        WinDestroyWindow(window->handle);
        return 0;
    }
    // Shown only after the procedure has accepted the window, so a refused one never appears.
    if (style & WS_VISIBLE)
        WinShowWindow(window->handle, TRUE);
    return window->handle;
}

// Sends WM_DESTROY through the tree first and deletes the widget last, so procedures can still use
// it. For a frame, the top-level widget around it goes as well.
BOOL WinDestroyWindow(HWND hwnd) {
    auto window = find_window(hwnd);
    if (!window)
        return FALSE;
    // A QPointer turns null if the widget is deleted while the procedures run.
    QPointer<QWidget> widget = window->widget;
    QWidget* top = nullptr;
    if (window->kind == WindowKind::Frame && widget)
        top = widget->window();
    destroy_window_tree(window);
    // children_of leaves menus out, so the tree's destruction has not removed the frame's menu
    // record.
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

// A window counts as gone as soon as its destruction begins, although find_window still returns it
// until the end.
BOOL WinIsWindow(HAB /*hab*/, HWND hwnd) {
    auto window = find_window(hwnd);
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
    // For a frame, the client and menu ids are answered from its own fields; other ids fall
    // through to the search of its children, where the first match wins.
    if (parent && parent->kind == WindowKind::Frame) {
        std::lock_guard lock(parent->mutex);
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
    // The index is a byte offset, as is the size given at registration. With 8-byte pointers, 8
    // selects slot 1, and so does 12. An offset past the class's window data is refused.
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
    // An own copy, because the function handed to the GUI thread must not depend on the caller's
    // buffer. Null counts as empty text.
    const std::string value = text != nullptr ? text : "";
    {
        std::lock_guard lock(window->mutex);
        window->text = value;
    }
    if (window->kind == WindowKind::Frame)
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
    // cch includes the closing zero: "Hello" with cch 4 is stored as "Hel" and 3 is returned. With
    // cch 1 only the zero is written.
    const size_t n = std::min(window->text.size(), static_cast<size_t>(cch - 1));
    std::memcpy(buf, window->text.data(), n);
    buf[n] = '\0';
    return static_cast<LONG>(n);
}

BOOL WinQueryWindowRect(HWND hwnd, RECTL* prcl) {
    auto window = find_window(hwnd);
    if (!window || prcl == nullptr)
        return FALSE;
    std::lock_guard lock(window->mutex);
    *prcl = whole(*window);
    return TRUE;
}

BOOL WinQueryWindowPos(HWND hwnd, SWP* pswp) {
    auto window = find_window(hwnd);
    if (!window || pswp == nullptr)
        return FALSE;
    std::lock_guard lock(window->mutex);
    *pswp = SWP{window->visible ? SWP_SHOW : SWP_HIDE,
                window->rect.yTop - window->rect.yBottom,
                window->rect.xRight - window->rect.xLeft,
                window->rect.yBottom,
                window->rect.xLeft,
                0,
                hwnd};
    // The minimized and maximized states are known only to the widget, so they are added for
    // frames alone, and only when asked on the GUI thread.
    if (window->kind == WindowKind::Frame && window->widget && is_gui_thread()) {
        if (window->widget->isMinimized())
            pswp->fl |= SWP_MINIMIZE;
        if (window->widget->isMaximized())
            pswp->fl |= SWP_MAXIMIZE;
    }
    return TRUE;
}

// Each part acts only when its flag is set, so the other arguments may hold anything. The record
// is changed first and the widget follows on the GUI thread.
BOOL WinSetWindowPos(HWND hwnd, HWND /*hwndInsertBehind*/, LONG x, LONG y, LONG cx, LONG cy,
                     ULONG fl) {
    auto window = find_window(hwnd);
    if (!window)
        return FALSE;
    {
        std::lock_guard lock(window->mutex);
        RECTL& r = window->rect;
        // Moving keeps the size and sizing keeps the bottom-left corner, so both can be combined:
        // {10,10,110,60} moved to 20,30 and sized 50 by 40 becomes {20,30,120,80}, then
        // {20,30,70,70}.
        if (fl & SWP_MOVE) {
            const LONG w = r.xRight - r.xLeft;
            const LONG h = r.yTop - r.yBottom;
            r = RECTL{x, y, x + w, y + h};
        }
        if (fl & SWP_SIZE) {
            r.xRight = r.xLeft + cx;
            r.yTop = r.yBottom + cy;
        }
        if (fl & SWP_SHOW)
            window->visible = true;
        if (fl & SWP_HIDE)
            window->visible = false;
    }
    if (fl & SWP_SIZE)
        resize_surface(*window, cx, cy, false);
    if (window->kind == WindowKind::Frame) {
        // The frame is looked up again by handle, as it may have been destroyed before this runs.
        run_on_gui([hwnd, x, y, cx, cy, fl] {
            auto frame = find_window(hwnd);
            if (!frame || !frame->widget)
                return;
            QWidget* top = frame->widget->window();
            const int screen_height = screen_size_pels().height();
            // Sizing comes before moving because the move needs the new height: on a screen 768
            // high, y 100 and height 300 give a top edge of 368.
            if (fl & SWP_SIZE)
                top->resize(cx, cy);
            if (fl & SWP_MOVE)
                top->move(x, screen_height - y - top->height());
            // Minimizing wins over restoring and showing when several flags are set, and hiding is
            // applied last.
            if (fl & SWP_MINIMIZE)
                top->showMinimized();
            else if (fl & (SWP_RESTORE | SWP_SHOW))
                top->showNormal();
            if (fl & SWP_HIDE)
                top->hide();
        });
        return TRUE;
    }
    run_on_gui([hwnd] {
        if (auto target = find_window(hwnd))
            place_widget(*target);
    });
    // A plain move needs no repaint by the program, as the surface keeps its pels.
    if (fl & (SWP_SIZE | SWP_SHOW))
        invalidate_window(*window, nullptr, false);
    return TRUE;
}

BOOL WinShowWindow(HWND hwnd, BOOL show) {
    auto window = find_window(hwnd);
    if (!window)
        return FALSE;
    // The zeros are ignored, since neither the move nor the size flag is passed.
    if (window->kind == WindowKind::Frame)
        return WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, show ? SWP_SHOW : SWP_HIDE);
    {
        std::lock_guard lock(window->mutex);
        window->visible = show != FALSE;
    }
    run_on_gui([hwnd] {
        if (auto target = find_window(hwnd))
            place_widget(*target);
    });
    if (show)
        invalidate_window(*window, nullptr, false);
    return TRUE;
}

BOOL WinIsWindowVisible(HWND hwnd) {
    auto window = find_window(hwnd);
    if (!window)
        return FALSE;
    std::lock_guard lock(window->mutex);
    return window->visible ? TRUE : FALSE;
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

BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL includeChildren) {
    auto window = find_window(hwnd);
    if (!window)
        return FALSE;
    invalidate_window(*window, prcl, includeChildren != FALSE);
    return TRUE;
}

BOOL WinValidateRect(HWND hwnd, const RECTL* prcl, BOOL /*includeChildren*/) {
    if (!find_window(hwnd))
        return FALSE;
    window_validate(hwnd, prcl);
    return TRUE;
}

LONG WinQueryUpdateRegion(HWND hwnd, HRGN hrgn) {
    RECTL rect;
    if (!find_window(hwnd))
        return RGN_ERROR;
    // Reads the update area without clearing it. When none is pending, the caller's region is
    // emptied, so it does not keep old contents.
    if (!window_update_rect(hwnd, &rect)) {
        region_set(hrgn, {});
        return RGN_NULL;
    }
    return region_set(hrgn, {rect}) ? RGN_RECT : RGN_ERROR;
}

BOOL WinValidateRegion(HWND hwnd, HRGN hrgn, BOOL /*includeChildren*/) {
    if (!find_window(hwnd))
        return FALSE;
    for (const RECTL& rect : region_rects(hrgn))
        window_validate(hwnd, &rect);
    return TRUE;
}

// Without a pending update area, the whole window is reported as the part to paint.
HPS WinBeginPaint(HWND hwnd, HPS /*hps*/, RECTL* prclPaint) {
    RECTL rect{0, 0, 0, 0};
    if (!window_update_rect(hwnd, &rect))
        WinQueryWindowRect(hwnd, &rect);
    if (prclPaint != nullptr)
        *prclPaint = rect;
    // Validated before the program draws, so an invalidation made during painting starts a new
    // update area and is not wiped out at the end.
    window_validate(hwnd, nullptr);
    return WinGetPS(hwnd);
}

BOOL WinEndPaint(HPS hps) {
    return WinReleasePS(hps);
}

BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, POINTL* pptl, LONG count) {
    // Offsets in desktop coordinates of each window's origin.
    auto origin = [](HWND hwnd, POINTL* out) -> bool {
        *out = POINTL{0, 0};
        if (hwnd == HWND_DESKTOP)
            return true;
        auto window = find_window(hwnd);
        if (!window)
            return false;
        // The widget knows its true place on the screen. Qt gives the top edge from above, so with
        // a screen 768 high, a top at 100 and a height of 300 the origin's y is 768 - 400 = 368.
        if (window->widget && is_gui_thread()) {
            QWidget* w = window->widget;
            const QPoint top_left = w->mapToGlobal(QPoint(0, 0));
            out->x = top_left.x();
            out->y = screen_size_pels().height() - (top_left.y() + w->height());
            return true;
        }
        std::lock_guard lock(window->mutex);
        out->x = window->rect.xLeft;
        out->y = window->rect.yBottom;
        return true;
    };
    POINTL from, to;
    // Both origins are resolved before a point is touched, so on failure the array is unchanged.
    if (pptl == nullptr || !origin(hwndFrom, &from) || !origin(hwndTo, &to))
        return FALSE;
    for (LONG i = 0; i < count; ++i) {
        // With origins from (100,50) and to (30,20), the point (5,5) becomes (75,35).
        pptl[i].x += from.x - to.x;
        pptl[i].y += from.y - to.y;
    }
    return TRUE;
}

BOOL WinPtInRect(HAB /*hab*/, const RECTL* prcl, const POINTL* pptl) {
    if (prcl == nullptr || pptl == nullptr)
        return FALSE;
    // The left and bottom edges belong to the rectangle, the right and top ones do not:
    // {0,0,10,10} holds (0,0) and (9,9) but not (10,10). Two rectangles that share an edge
    // therefore never both claim a point.
    return pptl->x >= prcl->xLeft && pptl->x < prcl->xRight && pptl->y >= prcl->yBottom &&
                   pptl->y < prcl->yTop
               ? TRUE
               : FALSE;
}

HWND WinQueryFocus(HWND /*hwndDesktop*/) {
    if (!is_gui_thread())
        return 0;
    return window_of_widget(QApplication::focusWidget());
}

BOOL WinSetFocus(HWND /*hwndDesktop*/, HWND hwnd) {
    auto window = find_window(hwnd);
    if (!window || !window->widget || !is_gui_thread())
        return FALSE;
    // The top-level window is activated as well, because in Qt a widget has the keyboard focus
    // only while its window is active.
    window->widget->window()->activateWindow();
    window->widget->setFocus(Qt::OtherFocusReason);
    return TRUE;
}

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM /*mp1*/, MPARAM /*mp2*/) {
    switch (msg) {
    case WM_CLOSE:
        WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
        return nullptr;
    // The empty begin and end pair is needed though nothing is drawn: WinBeginPaint clears the
    // update area, which would otherwise stay pending.
    case WM_PAINT: {
        RECTL rect;
        HPS hps = WinBeginPaint(hwnd, 0, &rect);
        WinEndPaint(hps);
        return nullptr;
    }
    case WM_ERASEBACKGROUND:
        return MRFROMLONG(FALSE);
    // Null also lets a creation go through, since WinCreateWindow takes a non-null answer to
    // WM_CREATE as a refusal.
    default:
        return nullptr;
    }
}
