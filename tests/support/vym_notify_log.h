#pragma once

#include "common/common_observer.h"

#include <mutex>
#include <vector>

// Keeps a copy of everything a subject notifies, from any thread.
template <class T>
class NotifyLog : public IObserver<T>
{
public:
    void Update(const T& item) override
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_oItems.push_back(item);
    }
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

private:
    mutable std::mutex m_oMutex;
    std::vector<T> m_oItems;
};
