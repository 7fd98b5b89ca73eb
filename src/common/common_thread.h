#pragma once

#include "common/common_export.h"

#include <QFuture>

#include <mutex>

// Thread bodies given the object as void*: ThreadEntry deletes an auto-delete object after its
// body; ThreadEntryEx never deletes. A null object: 2.
VYM_SVC_EXPORT unsigned int ThreadEntry(void* object);
VYM_SVC_EXPORT unsigned int ThreadEntryEx(void* object);

// A worker whose body (ThreadProc) runs on Qt's global pool.
class VYM_SVC_EXPORT CThreadBase
{
public:
    CThreadBase();
    virtual ~CThreadBase();

    CThreadBase(const CThreadBase&) = delete;
    CThreadBase& operator=(const CThreadBase&) = delete;

    virtual int InitThread(void* param);
    virtual void UninitThread();
    // Starts the body and returns at once; 0.
    virtual int StartThread();
    // Runs the body on the pool and returns when it has finished; 0.
    virtual int StartThreadEx();
    // Cancels a body not yet started and waits for a running one.
    virtual void StopThread();
    virtual unsigned int ThreadProc() = 0;

    void Delete();
    void SetAutoDelete(bool autoDelete) { m_bAutoDelete = autoDelete ? 1 : 0; }

private:
    friend unsigned int ThreadEntry(void* object);

    QFuture<void> m_oFuture;
    int m_bAutoDelete = 0;
    bool m_bStarted = false;
    // Held while StartThread stores the future, so an auto-delete body cannot free the object
    // under it.
    std::mutex m_oStartMutex;
};
