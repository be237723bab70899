/*
 * Gives a test an image to draw on through a device context, and counts the change reports that
 * drawing causes. The image is read and filled under the surface's mutex, while the report counter
 * and the lock flag are atomics that need no lock. The constructor fills the image and installs
 * the callback before it opens the device context; the destructor removes that context.
 */
#include "test_surface.h"

#include "gpi_device.h"
#include "window_surface.h"

#include <algorithm>
#include <atomic>

namespace testkit {

struct Surface::State {
    std::shared_ptr<platform::host::WindowSurface> surface =
        std::make_shared<platform::host::WindowSurface>();
    std::atomic<int> changes{0};
    std::atomic<bool> is_locked_report{false};
};

Surface::Surface(int width, int height, unsigned int rgb) : m_state(std::make_shared<State>()) {
    m_state->surface->image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    // The image has an alpha channel, so the top byte is forced to opaque; the readers mask it off
    // again.
    m_state->surface->image.fill(QColor::fromRgb(rgb | 0xFF000000u));
    // The state owns the surface and the surface owns the callback, so a strong pointer here would
    // form a cycle that is never freed.
    std::weak_ptr<State> weak = m_state;
    m_state->surface->on_changed = [weak](const QRect&) {
        auto state = weak.lock();
        if (!state)
            return;
        // One failed try marks the whole run: the flag is never reset. The report is counted
        // either way.
        std::unique_lock lock(state->surface->mutex, std::try_to_lock);
        if (!lock.owns_lock())
            state->is_locked_report = true;
        ++state->changes;
    };
    m_hdc = platform::host::open_surface_dc(m_state->surface, 0);
}

Surface::~Surface() {
    platform::host::remove_device_context(m_hdc);
}

int Surface::width() const {
    std::lock_guard lock(m_state->surface->mutex);
    return m_state->surface->image.width();
}

int Surface::height() const {
    std::lock_guard lock(m_state->surface->mutex);
    return m_state->surface->image.height();
}

unsigned int Surface::pixel(int x, int row) const {
    std::lock_guard lock(m_state->surface->mutex);
    return m_state->surface->image.pixel(x, row) & 0xFFFFFFu;
}

std::vector<unsigned int> Surface::pixels() const {
    std::lock_guard lock(m_state->surface->mutex);
    const QImage& image = m_state->surface->image;
    std::vector<unsigned int> result;
    result.reserve(static_cast<std::size_t>(image.width() * image.height()));
    for (int row = 0; row < image.height(); ++row)
        for (int x = 0; x < image.width(); ++x)
            result.push_back(image.pixel(x, row) & 0xFFFFFFu);
    return result;
}

std::size_t Surface::count(unsigned int rgb) const {
    // Counts in a copy, so the mutex is held only while the pels are copied.
    const auto all = pixels();
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), rgb & 0xFFFFFFu));
}

void Surface::fill(unsigned int rgb) {
    std::lock_guard lock(m_state->surface->mutex);
    m_state->surface->image.fill(QColor::fromRgb(rgb | 0xFF000000u));
}

int Surface::change_count() const {
    return m_state->changes.load();
}

bool Surface::were_changes_reported_unlocked() const {
    return !m_state->is_locked_report.load();
}

unsigned int Surface::background_rgb() {
    return platform::host::window_background_rgb() & 0xFFFFFFu;
}

} // namespace testkit
