// Window rectangles, positions, visibility and the host widgets that follow them.
#include "win_core.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace platform::host {

// Gives the rectangle in the window's own coordinates, with the bottom-left corner at 0,0: left
// 100, bottom 200, right 500, top 450 becomes 0, 0, 400, 250. It takes no lock itself;
// WinQueryWindowRect holds the window's mutex around it.
RECTL window_rect_of(const Window& window) {
    return RECTL{0, 0, window.rect.xRight - window.rect.xLeft,
                 window.rect.yTop - window.rect.yBottom};
}

// Records where each widget's bottom-left corner lies on the desktop, so desktop_origin_of can
// answer without touching a widget. With a screen 1080 high, a widget 540 high whose top is at 100
// gets y 440. It locks the windows one by one, so a caller must not hold any of their mutexes.
void refresh_desktop_origins() {
    auto queue = gui_queue();
    if (!queue)
        return;
    const int screen_height = screen_size_pels().height();
    for (const auto& window : windows_of_queue(queue.get())) {
        QWidget* widget = window->widget;
        if (widget == nullptr)
            continue;
        const QPoint top_left = widget->mapToGlobal(QPoint(0, 0));
        const POINTL origin{top_left.x(), screen_height - (top_left.y() + widget->height())};
        std::lock_guard lock(window->mutex);
        window->desktop_origin = origin;
        window->has_desktop_origin = true;
    }
}

// Moves a window's widget to match its recorded rectangle and visibility. Clients are laid out by
// their main window and dialogs are top-level, so both are left out.
void place_widget(Window& window) {
    if (!window.widget || window.kind == WindowKind::Client || window.kind == WindowKind::Dialog)
        return;
    RECTL rect;
    bool visible;
    {
        // Copied under the lock and applied after it: setGeometry can trigger moveEvent, which
        // locks the windows again through refresh_desktop_origins.
        std::lock_guard lock(window.mutex);
        rect = window.rect;
        visible = window.visible;
    }
    QWidget* widget = window.widget;
    // Qt counts from the parent's top, so the parent's height is needed to turn yTop into a row.
    // In a parent 300 high, a window from 20 to 60 goes to row 240 with height 40.
    const int parent_height = widget->parentWidget() ? widget->parentWidget()->height() : 0;
    const int cx = rect.xRight - rect.xLeft;
    const int cy = rect.yTop - rect.yBottom;
    widget->setGeometry(rect.xLeft, parent_height - rect.yTop, cx, cy);
    widget->setVisible(visible);
    // Each placement puts a visible window above its siblings. When client_resized places all
    // children, the last visible one ends on top.
    if (visible)
        widget->raise();
    refresh_desktop_origins();
}

// Replaces the surface with one of the new size, given in pels; a window without a surface is
// ignored.
void resize_surface(Window& window, int cx, int cy, bool keep_content) {
    if (!window.surface)
        return;
    const double ratio = surface_pixel_ratio();
    // At least 1 by 1, because an empty QImage is null and cannot be painted on. At a pixel ratio
    // of 1.5, 800 by 600 pels are stored as 1200 by 900 pixels.
    const QSize size(std::max(cx, 1), std::max(cy, 1));
    std::lock_guard lock(window.surface->mutex);
    QImage& image = window.surface->image;
    // An unchanged size and ratio keep the image, even when keep_content is false.
    if (surface_size(image) == size && image.devicePixelRatio() == ratio)
        return;
    // Drawn at the device's pixel ratio: the same picture in pels, sharper on a dense screen.
    QImage fresh(size * ratio, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter is opened, so that the drawing below is measured in pels.
    fresh.setDevicePixelRatio(ratio);
    fresh.fill(QColor::fromRgb(window_background_rgb()));
    if (keep_content && !image.isNull()) {
        // Page coordinates are anchored at the bottom-left corner.
        QPainter painter(&fresh);
        // The bottom edges are lined up: going from 400 to 540 high draws the old picture at row
        // 140, and going from 540 to 400 draws it at -140, which cuts off its top.
        painter.drawImage(QPointF(0, size.height() - surface_size(image).height()), image);
    }
    image = std::move(fresh);
}

// Size in pels, the stored pixels divided by the ratio: 1200 by 900 at 1.5 gives 800 by 600.
QSize surface_size(const QImage& image) {
    return image.deviceIndependentSize().toSize();
}

} // namespace platform::host

using namespace platform::host;

BOOL WinQueryWindowRect(HWND hwnd, RECTL* prcl) {
    auto window = find_window(hwnd);
    if (!window || prcl == nullptr)
        return FALSE;
    std::lock_guard lock(window->mutex);
    *prcl = window_rect_of(*window);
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
    // The minimized and maximized states are read from the widget, which only the GUI thread may
    // touch. A call from another thread gets the recorded values without these two flags.
    if (window->kind == WindowKind::Frame && window->widget && is_gui_thread()) {
        if (window->widget->isMinimized())
            pswp->fl |= SWP_MINIMIZE;
        if (window->widget->isMaximized())
            pswp->fl |= SWP_MAXIMIZE;
    }
    return TRUE;
}

// The record changes at once, under the lock, on whichever thread calls; the widget follows
// through run_on_gui. The queued work captures the handle and looks the window up again, as it may
// be gone by then.
BOOL WinSetWindowPos(HWND hwnd, HWND /*hwndInsertBehind*/, LONG x, LONG y, LONG cx, LONG cy,
                     ULONG fl) {
    auto window = find_window(hwnd);
    if (!window)
        return FALSE;
    {
        std::lock_guard lock(window->mutex);
        RECTL& r = window->rect;
        // Moving keeps the size, and sizing then keeps the bottom-left corner. A window of 100 by
        // 50 moved to 50,50 and sized to 200 by 80 ends as left 50, bottom 50, right 250, top 130.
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
        // Tested after SWP_SHOW, so hiding wins when both flags are given, as it does for the
        // widget below.
        if (fl & SWP_HIDE)
            window->visible = false;
    }
    if (fl & SWP_SIZE)
        resize_surface(*window, cx, cy, false);
    if (window->kind == WindowKind::Frame || window->kind == WindowKind::Dialog) {
        run_on_gui([hwnd, x, y, cx, cy, fl] {
            auto frame = find_window(hwnd);
            if (!frame || !frame->widget)
                return;
            QWidget* top = frame->widget->window();
            const int screen_height = screen_size_pels().height();
            // Sized before it is moved, because the move works out the top row from the new
            // height.
            if (fl & SWP_SIZE)
                top->resize(cx, cy);
            if (fl & SWP_MOVE)
                top->move(x, screen_height - y - top->height());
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
    if (fl & (SWP_SIZE | SWP_SHOW))
        invalidate_window(*window, nullptr, false);
    return TRUE;
}

BOOL WinShowWindow(HWND hwnd, BOOL show) {
    auto window = find_window(hwnd);
    if (!window)
        return FALSE;
    // Only the show or hide flag is passed, so the zero position and size are ignored.
    if (window->kind == WindowKind::Frame || window->kind == WindowKind::Dialog)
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

namespace {

// The desktop position of the window's bottom-left corner: recorded for windows shown by a
// widget, else its place in its parent added to the parent's. The same on every thread.
bool desktop_origin_of(HWND hwnd, POINTL* out) {
    *out = POINTL{0, 0};
    // The limit of 64 levels ends the climb even if the parents form a loop. The lock is released
    // at the end of each round, so only one window is locked at a time.
    for (int depth = 0; hwnd != HWND_DESKTOP && depth < 64; ++depth) {
        auto window = find_window(hwnd);
        if (!window)
            return false;
        std::lock_guard lock(window->mutex);
        // A recorded origin already counts from the desktop and ends the climb. A child without
        // one at 10,20 in a client recorded at 300,400 gives 310,420.
        if (window->has_desktop_origin) {
            out->x += window->desktop_origin.x;
            out->y += window->desktop_origin.y;
            return true;
        }
        out->x += window->rect.xLeft;
        out->y += window->rect.yBottom;
        hwnd = window->parent;
    }
    return true;
}

} // namespace

// Converts the points in place through the desktop, whose own origin is 0,0. From a window at
// 300,400 to one at 100,100, the point 5,5 becomes 205,305. Both origins are found before the
// loop, so a vanished window leaves the points unchanged.
BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, POINTL* pptl, LONG count) {
    POINTL from, to;
    if (pptl == nullptr || !desktop_origin_of(hwndFrom, &from) || !desktop_origin_of(hwndTo, &to))
        return FALSE;
    for (LONG i = 0; i < count; ++i) {
        pptl[i].x += from.x - to.x;
        pptl[i].y += from.y - to.y;
    }
    return TRUE;
}

// The left and bottom edges belong to the rectangle, the right and top edges do not: 0,0,10,10
// contains 0,0 and 9,9 but not 10,5. Neighbours sharing an edge thus never both claim a point, and
// an empty rectangle contains none.
BOOL WinPtInRect(HAB /*hab*/, const RECTL* prcl, const POINTL* pptl) {
    if (prcl == nullptr || pptl == nullptr)
        return FALSE;
    return pptl->x >= prcl->xLeft && pptl->x < prcl->xRight && pptl->y >= prcl->yBottom &&
                   pptl->y < prcl->yTop
               ? TRUE
               : FALSE;
}
