#pragma once

#include "common/common_export.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

// Base of objects shared between threads. The creator holds the first reference. Dropping a
// reference never deletes: a removed object is handed to the collector (CGcThread), which
// deletes it once nobody holds it any more.
class VYM_SVC_EXPORT CRefObject
{
public:
    CRefObject();
    virtual ~CRefObject();

    CRefObject(const CRefObject&) = delete;
    CRefObject& operator=(const CRefObject&) = delete;

    void AddRef();
    void ReleaseRef();
    int GetRefCount() const;
    // Waits until nobody holds the object (count 0) or the deadline passes; true when nobody does.
    // Woken by the release that drops the count to 0.
    bool WaitUntilUnheld(std::chrono::steady_clock::time_point deadline) const;

private:
    int m_nRefCount = 1;
    mutable std::mutex m_oMutex;  // guards m_nRefCount
    mutable std::condition_variable m_oUnheld;
};

// Holds one reference for as long as it lives.
template <class T>
class CRefAutoPtr
{
public:
    explicit CRefAutoPtr(T* pointer = nullptr) : m_pObject(pointer)
    {
        if (m_pObject != nullptr) {
            m_pObject->AddRef();
        }
    }

    CRefAutoPtr(const CRefAutoPtr& other) : CRefAutoPtr(other.m_pObject) {}

    virtual ~CRefAutoPtr()
    {
        if (m_pObject != nullptr) {
            m_pObject->ReleaseRef();
        }
    }

    CRefAutoPtr& operator=(const CRefAutoPtr& other)
    {
        if (this == std::addressof(other)) {
            return *this;
        }
        if (other.m_pObject != nullptr) {
            other.m_pObject->AddRef();
        }
        if (m_pObject != nullptr) {
            m_pObject->ReleaseRef();
        }
        m_pObject = other.m_pObject;
        return *this;
    }

    // Null test after a lookup.
    operator void*() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    // The held pointer, for casts to a concrete class.
    T* operator&() const { return m_pObject; }
    T* Get() const { return m_pObject; }

private:
    T* m_pObject;
};
