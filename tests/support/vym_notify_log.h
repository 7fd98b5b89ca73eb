#pragma once

#include "common/common_observer.h"

#include <mutex>
#include <vector>

// An observer that subjects call on other threads. Each call runs under the subject's lock, a Qt
// lock the thread checker does not see, so a detach does not show it that the last call is over.
// Every call ends by passing through a lock of ours, and the owner calls Settle() once detached,
// before the observer goes: that orders the last call before the end in a way the checker sees.
template <class T>
class FencedObserver : public IObserver<T>
{
public:
    void Update(const T& item) final
    {
        OnUpdate(item);
        std::lock_guard<std::mutex> fence(m_oFenceMutex);
    }
    void Settle() const { std::lock_guard<std::mutex> fence(m_oFenceMutex); }

protected:
    virtual void OnUpdate(const T& item) = 0;

private:
    mutable std::mutex m_oFenceMutex;
};

// Keeps a copy of everything a subject notifies, from any thread.
template <class T>
class NotifyLog : public FencedObserver<T>
{
public:
    std::vector<T> Items() const
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        return m_oItems;
    }
    // The items heard so far, forgotten here.
    std::vector<T> TakeItems()
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        std::vector<T> out;
        out.swap(m_oItems);
        return out;
    }

protected:
    void OnUpdate(const T& item) override
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_oItems.push_back(item);
    }

private:
    mutable std::mutex m_oMutex;
    std::vector<T> m_oItems;
};
