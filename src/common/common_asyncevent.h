#pragma once

#include "api/api_data_event.h"
#include "common/common_export.h"
#include "common/common_observer.h"
#include "common/common_threadgate.h"

#include <QEvent>
#include <QThread>

// Moves service events onto the thread that created the relay (the main thread): each observed
// event is copied and posted; OnEvent receives the copies there, in posting order.
class VYM_SVC_EXPORT CAsyncEvent : public QThread, public IObserver<CEventBean>
{
public:
    CAsyncEvent();
    ~CAsyncEvent() override;

    virtual void PostEvent(const CEventBean& bean);
    virtual void OnEvent(const CEventBean& bean);
    void Update(const CEventBean& bean) override;

    int PostThreadEvent(QEvent::Type type, unsigned long long param1, long long param2);
    void StopThread();

protected:
    bool event(QEvent* event) override;
    void run() override;

private:
    CThreadGate m_oGate;
};
