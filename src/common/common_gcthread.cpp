/*
 * Gathers reference-counted objects that are handed over through posted events and deletes the
 * ones nobody holds. Put posts the object's address as a WUX_EVENT_RECORD event. event() then
 * lists the object, gives up the caller's reference, and has Clear start pool deletions for every
 * listed object whose count is 0. Both lists share m_oListMutex. Collect swaps them out under that
 * lock, then waits outside it until they drain or its deadline passes. run only waits at the gate
 * until StopThread opens it.
 */
#include "common/common_gcthread.h"

#include "common/api_log.h"
#include "common/common_event.h"
#include "common/common_handover.h"
#include "common/common_pooljob.h"
#include "common/common_ref.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <chrono>

unsigned int ExitAliveThread(void* object)
{
    delete static_cast<CRefObject*>(object);
    return 0;
}

CGcThread::CGcThread() = default;

// Objects still listed are not deleted: their holders may be running. The thread has ended.
CGcThread::~CGcThread()
{
    // Pairs with the MarkHandedOver at the end of run, so whatever the thread wrote is ordered
    // before its destruction.
    MarkTakenOver(this);
}

int CGcThread::Put(CRefObject* object)
{
    // The address travels in the signed second parameter. event() reads it back with EventPayload.
    PostThreadEvent(static_cast<QEvent::Type>(WUX_EVENT_RECORD), 0,
                    static_cast<long long>(reinterpret_cast<quintptr>(object)));
    return 1;
}

int CGcThread::PostThreadEvent(QEvent::Type type, unsigned long long param1, long long param2)
{
    PostCommonEvent(this, new CCommonEvent(type, param1, param2));
    return 1;
}

void CGcThread::AddRefObject(CRefObject* object)
{
    if (object == nullptr) {
        VYM_ERROR("invalid param");
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_oListMutex);
    // The count drops here, once the object is already under the list's lock.
    object->ReleaseRef();
    m_oObjects.push_back(object);
}

void CGcThread::Clear()
{
    std::lock_guard<std::recursive_mutex> lock(m_oListMutex);
    // Finished deletions are dropped so the list holds only deletions still under way.
    m_oDeletions.remove_if([](const QFuture<void>& deletion) { return deletion.isFinished(); });
    for (auto it = m_oObjects.begin(); it != m_oObjects.end();) {
        if ((*it)->GetRefCount() == 0) {
            m_oDeletions.push_back(
                RunPoolJob(QThreadPool::globalInstance(), [object = *it] { ExitAliveThread(object); }));
            // The entry leaves the list in the same locked step that starts its deletion, so no
            // object is scheduled twice.
            it = m_oObjects.erase(it);
        } else {
            ++it;
        }
    }
}

int CGcThread::Collect(int boundMs)
{
    // One deadline is shared by all rounds and objects. With boundMs 500, every wait together gets
    // at most 500 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    for (;;) {
        std::list<QFuture<void>> deletions;
        std::list<CRefObject*> objects;
        {
            std::lock_guard<std::recursive_mutex> lock(m_oListMutex);
            deletions.swap(m_oDeletions);
            objects.swap(m_oObjects);
        }
        // The loop repeats because deletions waited for in a round may have handed over new
        // objects.
        if (deletions.empty() && objects.empty()) {
            return 0;
        }
        // Nothing waits under the list's lock: a deletion stops its object's threads, which may
        // hand objects over meanwhile (they are looked at in the next round).
        for (QFuture<void>& deletion : deletions) {
            WaitForJob(deletion);
        }
        std::list<CRefObject*> held;
        for (CRefObject* object : objects) {
            if (object->WaitUntilUnheld(deadline)) {
                ExitAliveThread(object);
            } else {
                held.push_back(object);
            }
        }
        if (!held.empty()) {
            std::lock_guard<std::recursive_mutex> lock(m_oListMutex);
            // The still-held objects go back under the lock. The count returned also includes any
            // objects handed over while the lists were swapped out.
            m_oObjects.splice(m_oObjects.begin(), held);
            return static_cast<int>(m_oObjects.size());
        }
    }
}

int CGcThread::Pending() const
{
    std::lock_guard<std::recursive_mutex> lock(m_oListMutex);
    return static_cast<int>(m_oObjects.size());
}

void CGcThread::StopThread()
{
    m_oGate.Open();
}

void CGcThread::run()
{
    VYM_DEBUG("gc thread running");
    // Blocks until StopThread opens the gate. The thread does nothing else.
    m_oGate.Wait();
    VYM_DEBUG("gc thread quit normally");
    MarkHandedOver(this);
}

bool CGcThread::event(QEvent* event)
{
    // Marked before the type is read, as CCommonEvent requires.
    MarkTakenOver(event);
    if (event->type() != static_cast<QEvent::Type>(WUX_EVENT_RECORD)) {
        // Returning false leaves other event types to the caller.
        return false;
    }
    AddRefObject(EventPayload<CRefObject>(event));
    Clear();
    return true;
}
