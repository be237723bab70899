// The registry of windows and window classes.
#include "win_core.h"

#include "handle_table.h"

namespace platform::host {
namespace {

// Guards both tables below. It is not recursive, so code that holds it must not call another
// function here that locks it, such as find_window.
std::mutex g_registry_mutex;
std::map<HWND, std::shared_ptr<Window>>& registry() {
    static std::map<HWND, std::shared_ptr<Window>> windows;
    return windows;
}
std::map<std::string, WindowClass>& classes() {
    static std::map<std::string, WindowClass> table;
    return table;
}

} // namespace

std::shared_ptr<Window> find_window(HWND hwnd) {
    std::lock_guard lock(g_registry_mutex);
    auto it = registry().find(hwnd);
    return it == registry().end() ? nullptr : it->second;
}

// The handle is assigned before the window enters the map, so a lookup never meets a record
// without one.
HWND add_window(std::shared_ptr<Window> window) {
    window->handle = next_handle_value();
    std::lock_guard lock(g_registry_mutex);
    registry()[window->handle] = window;
    return window->handle;
}

// Drops only the map's reference: a caller still holding the shared_ptr keeps the record alive. An
// unknown handle is ignored.
void remove_window(HWND hwnd) {
    std::lock_guard lock(g_registry_mutex);
    registry().erase(hwnd);
}

std::vector<std::shared_ptr<Window>> windows_of_queue(const Queue* queue) {
    std::lock_guard lock(g_registry_mutex);
    // Copies are collected under the lock, so callers can walk the result while windows come and
    // go.
    std::vector<std::shared_ptr<Window>> result;
    for (const auto& [handle, window] : registry())
        if (window->queue.get() == queue)
            result.push_back(window);
    return result;
}

std::vector<std::shared_ptr<Window>> children_of(HWND parent) {
    std::lock_guard lock(g_registry_mutex);
    std::vector<std::shared_ptr<Window>> result;
    for (const auto& [handle, window] : registry())
        if (window->parent == parent && window->kind != WindowKind::Menu)
            result.push_back(window);
    return result;
}

// The pointer outlives the lock because map entries keep their address and nothing here erases a
// class.
const WindowClass* find_class(const std::string& name) {
    std::lock_guard lock(g_registry_mutex);
    auto it = classes().find(name);
    return it == classes().end() ? nullptr : &it->second;
}

std::shared_ptr<WindowSurface> window_surface(HWND hwnd) {
    auto window = find_window(hwnd);
    return window ? window->surface : nullptr;
}

} // namespace platform::host

using namespace platform::host;

BOOL WinRegisterClass(HAB /*hab*/, PCSZ className, PFNWP proc, ULONG style, ULONG cbWindowData) {
    if (className == nullptr || proc == nullptr)
        return FALSE;
    std::lock_guard lock(g_registry_mutex);
    // Registering a name again overwrites its entry; windows already made keep the procedure and
    // style that make_window copied.
    classes()[className] = WindowClass{className, proc, style, cbWindowData};
    return TRUE;
}
