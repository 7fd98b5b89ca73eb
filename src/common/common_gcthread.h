#pragma once

#include "common/common_export.h"
#include "common/common_threadgate.h"

#include <QEvent>
#include <QThread>

#include <list>
#include <mutex>

class CRefObject;

// Deletes a collected object on a pool thread; 0.
VYM_SVC_EXPORT unsigned int ExitAliveThread(void* object);

// The collector of removed reference-counted objects. Hand-overs are delivered by the event loop
// of the creating thread; an object is deleted on Qt's global pool once its count is 0. An object
// still held at its hand-over is looked at again at the next hand-over.
class VYM_SVC_EXPORT CGcThread : public QThread
{
public:
    CGcThread();
    ~CGcThread() override;

    // Gives up the caller's reference; 1.
    int Put(CRefObject* object);
    int PostThreadEvent(QEvent::Type type, unsigned long long param1, long long param2);
    void AddRefObject(CRefObject* object);
    void Clear();
    void StopThread();

    // Objects handed over and not yet deleted.
    int Pending() const;

protected:
    bool event(QEvent* event) override;
    void run() override;

private:
    mutable std::recursive_mutex m_oListMutex;
    std::list<CRefObject*> m_oObjects;
    CThreadGate m_oGate;
};
