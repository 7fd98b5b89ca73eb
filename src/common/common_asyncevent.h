#pragma once

#include "common/common_export.h"
#include "common/common_observer.h"
#include "common/common_threadgate.h"
#include "records/api_data_event.h"

#include <QEvent>
#include <QThread>

#include <mutex>

// Moves service events onto the thread that created the relay (the main thread): each observed
// event is copied and posted; OnEvent receives the copies there, in posting order.
class VYM_SVC_EXPORT CAsyncEvent : public QThread, public IObserver<CEventBean>
{
public:
    CAsyncEvent();
    ~CAsyncEvent() override;

    virtual void PostEvent(const CEventBean& bean);
    virtual void OnEvent(const CEventBean& bean);
    // Posts the event unless the relay is closed.
    void Update(const CEventBean& bean) override;

    int PostThreadEvent(QEvent::Type type, unsigned long long param1, long long param2);
    void StopThread();
    // Posts nothing more; returns once an Update under way on another thread has posted. The owner
    // calls it before it goes, so its end follows every notifier's last touch of it through its
    // own lock, not only through the lock of whichever subject notified it.
    void CloseRelay();

protected:
    bool event(QEvent* event) override;
    void run() override;

private:
    CThreadGate m_oGate;
    std::mutex m_oRelayMutex;  // guards m_bRelayClosed; held while Update posts
    bool m_bRelayClosed = false;
};
