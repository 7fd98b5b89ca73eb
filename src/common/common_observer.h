#pragma once

#include <cstddef>
#include <list>
#include <mutex>

// The receiving side of an event: one Update per notification, on the notifying thread.
template <class T>
class IObserver
{
public:
    IObserver() = default;
    virtual void Update(const T& value) = 0;
    virtual ~IObserver() = default;

    IObserver(const IObserver&) = default;
    IObserver& operator=(const IObserver&) = default;
};

// The source side: calls its observers synchronously, in attach order, under a recursive lock.
// It never owns its observers; an observer detaches itself before it goes away.
template <class T>
class CSubject
{
public:
    CSubject() = default;
    virtual ~CSubject() { Clear(); }

    CSubject(const CSubject&) = delete;
    CSubject& operator=(const CSubject&) = delete;

    // 0 attached, 2 null, 7 already attached.
    int Attach(IObserver<T>* observer)
    {
        if (observer == nullptr) {
            return 2;
        }
        std::lock_guard<std::recursive_mutex> lock(m_oMutex);
        for (IObserver<T>* attached : m_oObservers) {
            if (attached == observer) {
                return 7;
            }
        }
        m_oObservers.push_back(observer);
        return 0;
    }

    // 0 detached, 2 null, 8 not attached.
    int Detach(IObserver<T>* observer)
    {
        if (observer == nullptr) {
            return 2;
        }
        std::lock_guard<std::recursive_mutex> lock(m_oMutex);
        for (auto it = m_oObservers.begin(); it != m_oObservers.end(); ++it) {
            if (*it == observer) {
                RemoveAt(it);
                return 0;
            }
        }
        return 8;
    }

    // Observers attached during the walk are not called by it; observers detached during the
    // walk are not called after their detach. Nodes are only erased once no walk is running.
    void Notify(const T& value)
    {
        std::lock_guard<std::recursive_mutex> lock(m_oMutex);
        ++m_nWalkDepth;
        const std::size_t count = m_oObservers.size();
        auto it = m_oObservers.begin();
        for (std::size_t i = 0; i < count; ++i, ++it) {
            if (*it != nullptr) {
                (*it)->Update(value);
            }
        }
        if (--m_nWalkDepth == 0 && m_bHasHoles) {
            m_oObservers.remove(nullptr);
            m_bHasHoles = false;
        }
    }

    void Clear()
    {
        std::lock_guard<std::recursive_mutex> lock(m_oMutex);
        if (m_nWalkDepth == 0) {
            m_oObservers.clear();
            return;
        }
        for (IObserver<T>*& attached : m_oObservers) {
            attached = nullptr;
        }
        m_bHasHoles = true;
    }

private:
    void RemoveAt(typename std::list<IObserver<T>*>::iterator it)
    {
        if (m_nWalkDepth == 0) {
            m_oObservers.erase(it);
        } else {
            *it = nullptr;
            m_bHasHoles = true;
        }
    }

    std::list<IObserver<T>*> m_oObservers;
    std::recursive_mutex m_oMutex;
    int m_nWalkDepth = 0;
    bool m_bHasHoles = false;
};
