#pragma once

#include <atomic>
#include <mutex>

// The process-wide instances: created by the first caller on any thread, exactly once. A creation
// that answers null is tried again by the next caller.
template <class T, class Mutex, class Create>
T* CreateOnce(std::atomic<T*>& instance, Mutex& mutex, Create&& create)
{
    T* current = instance.load(std::memory_order_acquire);
    if (current != nullptr) {
        return current;
    }
    std::lock_guard<Mutex> lock(mutex);
    // Acquire here too: the creation lock is not one a race checker sees.
    current = instance.load(std::memory_order_acquire);
    if (current == nullptr) {
        current = create();
        instance.store(current, std::memory_order_release);
    }
    return current;
}
