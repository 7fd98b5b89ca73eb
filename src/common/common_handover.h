#pragma once

// Hand-overs that Qt orders with locks of its own, which a race checker cannot see in a Qt built
// without it: a posted event or queued call, a job given to Qt's pool, a QThread's end before its
// object goes. The giving side marks the object handed over after its last touch, the taking side
// marks it taken over before its first, and the thread-sanitizer build learns the same order. In
// every other build the marks compile to nothing.

#if defined(__SANITIZE_THREAD__)
#define VYM_MARK_HANDOVERS 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VYM_MARK_HANDOVERS 1
#endif
#endif

#if defined(VYM_MARK_HANDOVERS)
#include <sanitizer/tsan_interface.h>
#endif

#include <utility>

inline void MarkHandedOver(const void* object)
{
#if defined(VYM_MARK_HANDOVERS)
    __tsan_release(const_cast<void*>(object));
#else
    static_cast<void>(object);
#endif
}

inline void MarkTakenOver(const void* object)
{
#if defined(VYM_MARK_HANDOVERS)
    __tsan_acquire(const_cast<void*>(object));
#else
    static_cast<void>(object);
#endif
}

// A value that Qt copies to another thread by itself (a queued signal's argument, a functor in a
// queued call or a pool job): every copy or move marks itself handed over once it is made, and
// marks itself taken over before it is read or destroyed, wherever that happens.
template <class T>
class HandedOver
{
public:
    HandedOver() { MarkHandedOver(this); }
    explicit HandedOver(T value) : m_oValue(std::move(value)) { MarkHandedOver(this); }
    HandedOver(const HandedOver& other) : m_oValue(other.Get()) { MarkHandedOver(this); }
    HandedOver(HandedOver&& other) noexcept : m_oValue(std::move(other.Take())) { MarkHandedOver(this); }
    HandedOver& operator=(const HandedOver& other)
    {
        Take() = other.Get();
        MarkHandedOver(this);
        return *this;
    }
    HandedOver& operator=(HandedOver&& other) noexcept
    {
        Take() = std::move(other.Take());
        MarkHandedOver(this);
        return *this;
    }
    ~HandedOver() { MarkTakenOver(this); }

    const T& Get() const
    {
        MarkTakenOver(this);
        return m_oValue;
    }
    T& Take()
    {
        MarkTakenOver(this);
        return m_oValue;
    }

    // A functor's call, for queued calls, slots and pool jobs; callable with what the functor takes.
    // The functor is handed back once called: Qt may free it on the thread that queued it.
    template <class... A>
    auto operator()(A&&... args) -> decltype(std::declval<T&>()(std::forward<A>(args)...))
    {
        const HandBack back{this};
        return Take()(std::forward<A>(args)...);
    }

private:
    struct HandBack {
        const void* object;
        ~HandBack() { MarkHandedOver(object); }
    };

    T m_oValue;
};

// The functor wrapped for a queued call or a pool job that Qt hands to another thread.
template <class F>
HandedOver<std::decay_t<F>> HandOver(F&& functor)
{
    return HandedOver<std::decay_t<F>>(std::forward<F>(functor));
}
