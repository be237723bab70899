// System values and the task list.
#include "win_core.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace platform::host {

// Falls back to 1024 by 768 when there is no GUI or no primary screen, so callers need no case of
// their own for that.
QSize screen_size_pels() {
    if (has_gui())
        if (QScreen* screen = QGuiApplication::primaryScreen())
            return screen->size();
    return QSize(1024, 768);
}

double surface_pixel_ratio() {
    // The cast gives null when the instance is a plain QCoreApplication, and the ratio is then
    // 1.0. A ratio below 1 is raised to 1.
    if (has_gui())
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return std::max(1.0, app->devicePixelRatio());
    return 1.0;
}

namespace {

// 0 means no pin. It is atomic because it is read without a lock.
std::atomic<long> g_pinned_dpi{0};

enum class Dpi { logical, physical };

// The screen's dots per inch (the pinned value in tests, 96 without a screen); a value no
// screen has counts as 96.
void screen_dpi(Dpi kind, double* x, double* y) {
    *x = *y = 96.0;
    // A pin wins over the real screen for both kinds of resolution, but still passes the range
    // check below: a pin of 5 ends up as 96.
    if (const long pinned = g_pinned_dpi.load(); pinned > 0)
        *x = *y = static_cast<double>(pinned);
    else if (has_gui())
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const bool is_logical = kind == Dpi::logical;
            *x = is_logical ? screen->logicalDotsPerInchX() : screen->physicalDotsPerInchX();
            *y = is_logical ? screen->logicalDotsPerInchY() : screen->physicalDotsPerInchY();
        }
    // Each axis is checked on its own, so one bad reading does not discard the other.
    if (*x < 10.0 || *x > 2000.0)
        *x = 96.0;
    if (*y < 10.0 || *y > 2000.0)
        *y = 96.0;
}

} // namespace

void pin_screen_resolution_dpi(long dpi) {
    // Zero or a negative value removes the pin.
    g_pinned_dpi = dpi > 0 ? dpi : 0;
}

void screen_font_dpi(long* horizontal, long* vertical) {
    double dpi_x = 0, dpi_y = 0;
    screen_dpi(Dpi::logical, &dpi_x, &dpi_y);
    *horizontal = std::lround(dpi_x);
    *vertical = std::lround(dpi_y);
}

void screen_resolution_ppm(long* horizontal, long* vertical) {
    double dpi_x = 0, dpi_y = 0;
    screen_dpi(Dpi::physical, &dpi_x, &dpi_y);
    // An inch is 0.0254 m, and adding 0.5 rounds to the nearest whole number: 96 dpi gives
    // 3779.53, stored as 3780. Either pointer may be null when that axis is not wanted.
    if (horizontal != nullptr)
        *horizontal = static_cast<long>(dpi_x / 0.0254 + 0.5);
    if (vertical != nullptr)
        *vertical = static_cast<long>(dpi_y / 0.0254 + 0.5);
}

unsigned int window_background_rgb() {
    return 0xFFFFFF;
}

} // namespace platform::host

using namespace platform::host;

LONG WinQuerySysValue(HWND /*hwndDesktop*/, LONG id) {
    const QSize screen = screen_size_pels();
    switch (id) {
    case SV_CXSCREEN:
        return screen.width();
    case SV_CYSCREEN:
        return screen.height();
    default:
        return 0;
    }
}

HSWITCH WinAddSwitchEntry(const SWCNTRL* pswctl) {
    if (pswctl == nullptr || !find_window(pswctl->hwnd))
        return 0;
    // The desktop names a program in its task list by the application name.
    const QString title = QString::fromLocal8Bit(pswctl->szSwtitle);
    // The title is captured by value, so the call does not depend on the caller's SWCNTRL still
    // being there when it runs.
    run_on_gui([title] { QCoreApplication::setApplicationName(title); });
    return pswctl->hwnd;
}
