#include "gui_user.h"

#include "help_access.h"
#include "menu_access.h"
#include "resources.h"
#include "win_core.h"

#include <QApplication>
#include <QScreen>
#include <QShortcut>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <thread>

namespace testkit {
namespace {

bool g_quit_seen = false;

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
        std::lock_guard lock(window->mutex);
        client = window->frame_client;
    }
    auto view = platform::host::find_window(client);
    return view ? view->widget.data() : nullptr;
}

void serve_once() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QMSG msg;
    bool took = false;
    while (WinPeekMsg(0, &msg, 0, 0, 0, PM_REMOVE)) {
        took = true;
        if (msg.msg == WM_QUIT) {
            g_quit_seen = true;
            continue;
        }
        WinDispatchMsg(0, &msg);
    }
    if (!took)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

bool pump_until(const std::function<bool()>& done, int timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        serve_once();
    }
    return true;
}

void pump_for(int ms) {
    pump_until([] { return false; }, ms);
}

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
    if (is_virtual_key)
        qt_key = static_cast<Qt::Key>(Qt::Key_F1 + (key - VK_F1));
    else
        qt_key = static_cast<Qt::Key>(QChar(key).toUpper().unicode());
    top->activateWindow();
    QApplication::setActiveWindow(top);
    QWidget* target = client_of(frame) != nullptr ? client_of(frame) : top;
    target->setFocus();
    QTest::keyClick(target, qt_key, qt_modifiers);
}

MenuItemState menu_item(HWND frame, USHORT id) {
    platform::host::MenuItemInfo info;
    MenuItemState state;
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

void resize_client(HWND frame, int cx, int cy) {
    QWidget* top = top_of(frame);
    QWidget* client = client_of(frame);
    if (top == nullptr || client == nullptr)
        return;
    top->resize(top->width() + cx - client->width(), top->height() + cy - client->height());
    pump_until([&] { return client->width() == cx && client->height() == cy; }, 2000);
}

void minimize(HWND frame) {
    if (QWidget* top = top_of(frame)) {
        top->showMinimized();
        pump_until([top] { return top->isMinimized(); }, 2000);
    }
}

void restore(HWND frame) {
    if (QWidget* top = top_of(frame)) {
        top->showNormal();
        pump_until([top] { return !top->isMinimized(); }, 2000);
    }
}

void close_frame(HWND frame) {
    if (QWidget* top = top_of(frame))
        top->close();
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
