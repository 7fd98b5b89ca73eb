#pragma once

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

// Hand-overs that Qt orders with locks of its own (a job given to its pool, a QThread's end before
// the object goes), which a race checker cannot see in a Qt built without it: the giving side marks
// the object handed over after its last touch, the taking side marks it taken over before its
// first, and the thread-sanitizer build learns the same order. Nothing in other builds.
inline void MarkHandedOver(const void* object)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void*>(object));
#else
    static_cast<void>(object);
#endif
}

inline void MarkTakenOver(const void* object)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void*>(object));
#else
    static_cast<void>(object);
#endif
}
