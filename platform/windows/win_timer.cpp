// Window timers on the layer clock. A timer lives in its window's queue; the queue makes its
// WM_TIMER when read (win_queue.cpp), so a busy thread never finds a pile of timer messages.
#include "win_core.h"

#include "clock.h"

#include <algorithm>

using namespace platform::host;

ULONG WinStartTimer(HAB /*hab*/, HWND hwnd, ULONG id, ULONG periodMs) {
    auto window = find_window(hwnd);
    if (!window || !window->queue || id == 0)
        return 0;
    Queue& queue = *window->queue;
    {
        std::lock_guard lock(queue.mutex);
        const std::int64_t due = platform::clock::now_ms() + periodMs;
        auto it = std::find_if(queue.timers.begin(), queue.timers.end(),
                               [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
        if (it != queue.timers.end()) {
            it->period_ms = periodMs;
            it->due_ms = due;
        } else {
            queue.timers.push_back(Timer{hwnd, id, periodMs, due});
        }
    }
    wake_queue(queue);
    return id;
}

BOOL WinStopTimer(HAB /*hab*/, HWND hwnd, ULONG id) {
    auto window = find_window(hwnd);
    if (!window || !window->queue)
        return FALSE;
    Queue& queue = *window->queue;
    std::lock_guard lock(queue.mutex);
    auto it = std::find_if(queue.timers.begin(), queue.timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == queue.timers.end())
        return FALSE;
    queue.timers.erase(it);
    return TRUE;
}
