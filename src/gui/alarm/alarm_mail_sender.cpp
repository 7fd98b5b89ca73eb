#include "gui/alarm/alarm_mail_sender.h"

#include "api/api_service.h"
#include "common/api_log.h"
#include "common/common_handover.h"
#include "records/api_data_config.h"

#include <QThread>

AlarmMailSender::AlarmMailSender(QObject* parent) : QObject(parent)
{
    m_fnSend = [](CEmailLetter& letter) { return CServiceManager::GetInstance()->SendMail(letter); };
    m_pThread = new QThread;
    m_pThread->setObjectName(QStringLiteral("AlarmMail"));
    m_pWorker = new QObject;
    m_pWorker->moveToThread(m_pThread);
    connect(m_pThread, &QThread::finished, m_pWorker, &QObject::deleteLater);
    m_pThread->start();
}

AlarmMailSender::~AlarmMailSender()
{
    // Letters still queued see the flag and go unsent; the one in progress ends by itself.
    m_bStopping.store(true);
    m_pThread->quit();
    m_pThread->wait();
    MarkTakenOver(this);
    delete m_pThread;
}

void AlarmMailSender::SetSendFunction(SendFunction send)
{
    m_fnSend = std::move(send);
}

void AlarmMailSender::Send(const CEmailLetter& letter)
{
    CEmailLetter copy(letter);
    QMetaObject::invokeMethod(m_pWorker, HandOver([this, copy]() mutable { SendNow(copy); }), Qt::QueuedConnection);
}

void AlarmMailSender::SendNow(CEmailLetter& letter)
{
    if (m_bStopping.load()) {
        return;
    }
    const int result = m_fnSend(letter);
    if (result != 0) {
        m_nFailed.fetch_add(1);
        VYM_WARN("alarm mail not sent(result:%d)", result);
    }
    m_nSent.fetch_add(1);
    Q_EMIT letter_done(result);
    // What the sending touched of this object is its owner's once the thread has ended.
    MarkHandedOver(this);
}
