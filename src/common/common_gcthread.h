#pragma once

#include "common/common_export.h"
#include "common/common_threadgate.h"

#include <QEvent>
#include <QFuture>
#include <QThread>

#include <list>
#include <mutex>

class CRefObject;

// Deletes a collected object on a pool thread; 0.
VYM_SVC_EXPORT unsigned int ExitAliveThread(void* object);

// The collector of removed reference-counted objects. Hand-overs are delivered by the event loop
// of the creating thread; an object is deleted on Qt's global pool once its count is 0. An object
// still held at its hand-over is looked at again at the next hand-over. At the end, Collect
// deletes what is left on the calling thread.
class VYM_SVC_EXPORT CGcThread : public QThread
{
public:
    CGcThread();
    ~CGcThread() override;

    // Gives up the caller's reference; 1.
    int Put(CRefObject* object);
    int PostThreadEvent(QEvent::Type type, unsigned long long param1, long long param2);
    void AddRefObject(CRefObject* object);
    // Starts the deletion of every listed object nobody holds.
    void Clear();
    // Returns once every object handed over is deleted: the deletions under way on the pool are
    // waited for, and each listed object is deleted on the calling thread as soon as its last
    // holder lets go, within boundMs in all. The number of objects still held then (they stay
    // listed), 0 when all are gone.
    int Collect(int boundMs);
    void StopThread();

    // Objects handed over and not yet deleted.
    int Pending() const;

protected:
    bool event(QEvent* event) override;
    void run() override;

private:
    mutable std::recursive_mutex m_oListMutex;  // guards both lists
    std::list<CRefObject*> m_oObjects;
    std::list<QFuture<void>> m_oDeletions;  // started by Clear, finished ones dropped at the next
    CThreadGate m_oGate;
};
