// A thread-safe table that hands out 32-bit handles for layer objects and finds them again.
// Handles are unique across every table of the process and never 0 or one of the reserved
// desktop values, so a handle of one kind never names an object of another.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform::host {

std::uint32_t next_handle_value();

template <class T> class HandleTable {
  public:
    std::uint32_t add(std::shared_ptr<T> object) {
        const std::uint32_t handle = next_handle_value();
        std::lock_guard lock(m_mutex);
        m_objects.emplace(handle, std::move(object));
        return handle;
    }
    std::shared_ptr<T> get(std::uint32_t handle) const {
        std::lock_guard lock(m_mutex);
        auto it = m_objects.find(handle);
        return it == m_objects.end() ? nullptr : it->second;
    }
    std::shared_ptr<T> remove(std::uint32_t handle) {
        std::lock_guard lock(m_mutex);
        auto it = m_objects.find(handle);
        if (it == m_objects.end())
            return nullptr;
        auto object = std::move(it->second);
        m_objects.erase(it);
        return object;
    }
    std::vector<std::uint32_t> handles() const {
        std::lock_guard lock(m_mutex);
        std::vector<std::uint32_t> result;
        result.reserve(m_objects.size());
        for (const auto& entry : m_objects)
            result.push_back(entry.first);
        return result;
    }

  private:
    mutable std::mutex m_mutex;
    std::unordered_map<std::uint32_t, std::shared_ptr<T>> m_objects;
};

} // namespace platform::host
