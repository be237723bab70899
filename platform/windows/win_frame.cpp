// Frames: the standard window with title, menu, accelerators and client, shown by a Qt main
// window whose central widget shows the client's surface; and the frame's procedure, which
// hands commands, menu opening, minimize/restore, close and help messages on to the client.
#include "text_fit.h"
#include "win_core.h"
#include "win_frame_parts.h"
#include "window_views.h"

#include <algorithm>

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QWindowStateChangeEvent>

namespace platform::host {
namespace {

// The client's starting size in pels. The frame starts at least this large, unless
// size_within_screen reduces it.
constexpr int kDefaultClientWidth = 720;
constexpr int kDefaultClientHeight = 540;

MRESULT frame_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto frame = find_window(hwnd);
    HWND client = 0;
    // The client's handle is copied and the lock released before anything is sent, because the
    // client's procedure may call functions that lock this frame again.
    if (frame) {
        std::lock_guard lock(frame->mutex);
        client = frame->frame_client;
    }
    switch (msg) {
    case WM_COMMAND:
    case WM_INITMENU:
    case WM_MINMAXFRAME:
    case WM_CLOSE:
    case WM_HELP:
    case HM_ERROR:
    case HM_QUERY_KEYS_HELP:
        return client != 0 ? WinSendMsg(client, msg, mp1, mp2) : nullptr;
    default:
        // Messages from WM_USER upwards are the program's own, so the client gets them too.
        // Without a client they take the default path, whereas the messages listed above are
        // answered with null.
        if (msg >= WM_USER && client != 0)
            return WinSendMsg(client, msg, mp1, mp2);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace

// Climbs from the widget through its parents and returns the nearest layer window. For a list
// inside a file dialog no surface or frame is met, and the climb ends at the dialog's
// kWindowProperty. A null widget, or one outside any layer window, gives 0.
HWND window_of_widget(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (const auto* view = qobject_cast<const SurfaceView*>(w))
            return view->hwnd();
        if (const auto* frame = qobject_cast<const FrameView*>(w))
            return frame->hwnd();
        // Qt returns an invalid variant for a property that was not set, so ordinary widgets are
        // passed over.
        if (const QVariant shown = w->property(kWindowProperty); shown.isValid())
            return shown.toUInt(); // a dialog or one of its controls
    }
    return 0;
}

SurfaceView::SurfaceView(HWND hwnd, bool is_client, QWidget* parent)
    : QWidget(parent), m_hwnd(hwnd), m_is_client(is_client) {
    // Qt no longer erases the background before a paint, so paintEvent has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Only a client follows the pointer. Plain child windows take no mouse input of their
    // own, so the pointer over one is still over the client, in the client's coordinates.
    setMouseTracking(is_client);
    setAttribute(Qt::WA_TransparentForMouseEvents, !is_client);
}

void SurfaceView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // The pel in row r from the top is pel height - 1 - r from the bottom, as drawing maps it.
    const int x = std::clamp(at.x(), 0, std::max(0, width() - 1));
    // In a height of 100, row 0 becomes 99 and row 99 becomes 0. The clamp matters while a button
    // is held, when Qt keeps reporting positions outside the widget. The inner max keeps the upper
    // bound from falling below the lower one in an empty widget.
    const int y = std::clamp(height() - 1 - at.y(), 0, std::max(0, height() - 1));
    WinPostMsg(m_hwnd, WM_MOUSEMOVE, MPFROM2SHORT(static_cast<USHORT>(x), static_cast<USHORT>(y)),
               nullptr);
    event->accept();
}

void SurfaceView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (m_is_client)
        WinPostMsg(m_hwnd, WM_MOUSELEAVE, nullptr, nullptr);
}

void SurfaceView::paintEvent(QPaintEvent* /*event*/) {
    auto surface = window_surface(m_hwnd);
    QPainter painter(this);
    if (!surface) {
        painter.fillRect(rect(), QColor::fromRgb(window_background_rgb()));
        return;
    }
    // Held until the image is drawn, because resize_surface replaces the image under the same
    // mutex.
    std::lock_guard lock(surface->mutex);
    // Filled even when there is a surface: the image can be smaller than the widget, and the
    // uncovered part would otherwise keep stale pixels.
    painter.fillRect(rect(), QColor::fromRgb(window_background_rgb()));
    painter.drawImage(0, 0, surface->image);
}

void SurfaceView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Other threads map coordinates from the recorded origins, so each move has to refresh them.
    refresh_desktop_origins();
}

void SurfaceView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refresh_desktop_origins();
    // Only the client takes its size from its widget, since the main window lays it out. Other
    // children get theirs from their layer rectangle through place_widget.
    if (m_is_client)
        client_resized(m_hwnd, event->oldSize().width(), event->oldSize().height(), width(),
                       height());
}

FrameView::FrameView(HWND frame) : m_frame(frame) {}

void FrameView::closeEvent(QCloseEvent* event) {
    // The program decides: the client's WM_CLOSE normally posts the quit message.
    event->ignore();
    WinPostMsg(m_frame, WM_CLOSE, nullptr, nullptr);
}

void FrameView::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    const bool was_minimized = change->oldState() & Qt::WindowMinimized;
    SWP swp{0, height(), width(), 0, x(), 0, m_frame};
    if (isMinimized())
        swp.fl = SWP_MINIMIZE;
    else if (isMaximized())
        swp.fl = SWP_MAXIMIZE;
    else
        swp.fl = SWP_RESTORE;
    // Sent, not posted: swp lives on this stack frame and must stay valid until the procedure has
    // returned.
    WinSendMsg(m_frame, WM_MINMAXFRAME, MPFROMP(&swp), MPFROMP(&swp));
    // client_resized does nothing while the frame is minimized, so the client is told its size
    // once more on the way back, with 0 by 0 as the old size.
    if (was_minimized && !isMinimized())
        if (auto frame = find_window(m_frame)) {
            HWND client;
            {
                std::lock_guard lock(frame->mutex);
                client = frame->frame_client;
            }
            if (auto view = find_window(client); view && view->widget)
                client_resized(client, 0, 0, view->widget->width(), view->widget->height());
        }
}

void FrameView::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    remember_geometry();
}

void FrameView::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    remember_geometry();
}

// Records the outer frame, borders included, with y counted from the bottom of the screen. On a
// screen 1080 high, a frame at y 100 with height 600 gets yBottom 380 and yTop 980.
void FrameView::remember_geometry() {
    auto frame = find_window(m_frame);
    if (!frame)
        return;
    const QRect g = frameGeometry();
    const int screen_height = screen_size_pels().height();
    {
        std::lock_guard lock(frame->mutex);
        frame->rect = RECTL{g.x(), screen_height - g.y() - g.height(), g.x() + g.width(),
                            screen_height - g.y()};
    }
    // Called after the lock is released, because it locks each window of the queue in turn, this
    // frame among them.
    refresh_desktop_origins();
}

// Brings the layer in line with a new client size. The order matters: the rectangle and surface
// are updated before WM_SIZE, so a client that queries its size or draws while handling it already
// works with the new one.
void client_resized(HWND client, int old_cx, int old_cy, int cx, int cy) {
    auto window = find_window(client);
    if (!window)
        return;
    if (auto frame = find_window(window->parent);
        frame && frame->widget && frame->widget->window()->isMinimized())
        return; // a minimized frame keeps its client's size
    {
        std::lock_guard lock(window->mutex);
        window->rect = RECTL{0, 0, cx, cy};
    }
    // The frame erases the client's background unless the client answers that it need not.
    RECTL area{0, 0, cx, cy};
    // A non-null answer makes resize_surface start from plain background; null keeps the old
    // picture. If size and pixel ratio are unchanged the surface is left as it is, whatever the
    // answer.
    const bool erase =
        window->proc.load()(client, WM_ERASEBACKGROUND, nullptr, MPFROMP(&area)) != nullptr;
    resize_surface(*window, cx, cy, !erase);
    if (window->surface && window->surface->on_changed)
        window->surface->on_changed(QRect(0, 0, cx, cy));
    window->proc.load()(client, WM_SIZE,
                        MPFROM2SHORT(static_cast<USHORT>(old_cx), static_cast<USHORT>(old_cy)),
                        MPFROM2SHORT(static_cast<USHORT>(cx), static_cast<USHORT>(cy)));
    // Children are placed from the bottom, so their widgets must move when the height changes
    // although their rectangles do not. A child with yTop 50 sits at widget row 490 in a client
    // 540 high, and at 550 in one 600 high.
    for (const auto& child : children_of(client))
        place_widget(*child);
    invalidate_window(*window, nullptr, false);
}

} // namespace platform::host

using namespace platform::host;

// Builds the frame first, then the client inside it, and shows nothing until the client has
// accepted WM_CREATE. The client's handle is cleared on entry, so each failure leaves it 0.
HWND WinCreateStdWindow(HWND /*hwndParent*/, ULONG flStyle, ULONG* pflCreateFlags, PCSZ clientClass,
                        PCSZ title, ULONG clientStyle, HMODULE /*hmod*/, ULONG idResources,
                        HWND* phwndClient) {
    if (phwndClient != nullptr)
        *phwndClient = 0;
    if (!is_gui_thread() || !current_queue() || clientClass == nullptr ||
        find_class(clientClass) == nullptr) {
        set_last_error(0x1001);
        return 0;
    }
    const ULONG create_flags = pflCreateFlags != nullptr ? *pflCreateFlags : 0;
    auto frame = make_window(WindowKind::Frame, "#frame", HWND_DESKTOP, 0, idResources, flStyle);
    frame->proc = frame_proc;
    frame->text = title != nullptr ? title : "";

    auto* view = new FrameView(frame->handle);
    frame->widget = view;
    view->setWindowTitle(QString::fromLocal8Bit(frame->text.c_str()));
    if (create_flags & FCF_MENU)
        frame->frame_menu = create_frame_menu(frame->handle, view, idResources);
    if (create_flags & FCF_ACCELTABLE)
        attach_accelerators(frame->handle, view, idResources);
    auto* help_key = new QShortcut(QKeySequence(Qt::Key_F1), view);
    // The shortcut captures the handle, not the window object, and so does not keep the frame
    // alive.
    const HWND frame_handle = frame->handle;
    QObject::connect(help_key, &QShortcut::activated,
                     [frame_handle] { frame_help_requested(frame_handle, 0); });

    auto client = make_window(WindowKind::Client, clientClass, frame->handle, frame->handle,
                              FID_CLIENT, clientStyle);
    // Set before WM_CREATE is delivered, so that messages the client sends to its frame while
    // being created can already come back to it.
    frame->frame_client = client->handle;
    auto* client_view = new SurfaceView(client->handle, true, view);
    client->widget = client_view;
    view->setCentralWidget(client_view);
    client->visible = (clientStyle & WS_VISIBLE) != 0;

    // A non-null answer refuses the creation, and the frame made for the client is destroyed
    // again.
    if (client->proc.load()(client->handle, WM_CREATE, nullptr, nullptr) != nullptr) {
        WinDestroyWindow(frame->handle);
        return 0;
    }
    // Stored only now, so code running inside WM_CREATE must use the handle it was passed, not the
    // caller's variable.
    if (phwndClient != nullptr)
        *phwndClient = client->handle;
    client_view->resize(kDefaultClientWidth, kDefaultClientHeight);
    // The shell's place, at a size the screen holds.
    view->resize(size_within_screen(
        view->sizeHint().expandedTo(QSize(kDefaultClientWidth, kDefaultClientHeight))));
    // Without WS_VISIBLE the window is complete but hidden until WinShowWindow or SWP_SHOW shows
    // it.
    if (flStyle & WS_VISIBLE) {
        frame->visible = true;
        view->show();
        client_view->setFocus(Qt::OtherFocusReason);
    }
    refresh_desktop_origins();
    return frame->handle;
}
