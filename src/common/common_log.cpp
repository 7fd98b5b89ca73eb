/*
 * Runs a singleton log thread whose records are written by an event handler on the main thread.
 * SysLog formats into a 1024-byte buffer. PostLine then copies the text into a heap tagLogRecord,
 * which a CPayloadEvent owns, and posts it to the instance. event() writes that record through
 * m_oSysLog. The QThread itself only waits at a gate: StartLogThread sets the directory and level,
 * then starts it. ExitInstance delivers pending events, opens the gate, waits for the thread and
 * deletes the instance, all under the instance mutex.
 */
#include "common/common_log.h"

#include "common/api_log.h"
#include "common/common_event.h"
#include "common/common_handover.h"
#include "common/common_singleton.h"
#include "common/common_utf8.h"
#include "util/api_util.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

std::atomic<CLogThread*> CLogThread::sm_pInstance{nullptr};
std::mutex CLogThread::sm_oInstanceMutex;

CLogThread::CLogThread() = default;

// The thread has ended.
CLogThread::~CLogThread()
{
    MarkTakenOver(this);
}

CLogThread* CLogThread::GetInstance()
{
    // The lambda builds the instance. When allocation fails it yields null, which PostLine answers
    // with 3.
    return CreateOnce(sm_pInstance, sm_oInstanceMutex, [] {
        auto* instance = new (std::nothrow) CLogThread();
        if (instance == nullptr) {
            VYM_ERROR("new CLogThread failed");
            return instance;
        }
        // Its events are handled by the main thread's loop, whoever asks first.
        QCoreApplication* app = QCoreApplication::instance();
        // Moving the object to the main thread makes the main thread's loop deliver the posted
        // records, even when a worker thread asks first.
        if (app != nullptr && app->thread() != QThread::currentThread()) {
            instance->moveToThread(app->thread());
        }
        return instance;
    });
}

void CLogThread::ExitInstance()
{
    std::scoped_lock lock(sm_oInstanceMutex);
    CLogThread* instance = sm_pInstance.load(std::memory_order_relaxed);
    if (instance == nullptr) {
        return;
    }
    // Event type 0 delivers every queued event now, on the calling thread. Records posted before
    // shutdown are therefore written before the instance goes.
    QCoreApplication::sendPostedEvents(instance, 0);
    instance->StopThread();
    // Waiting for run to return lets the destructor's MarkTakenOver pair with run's
    // MarkHandedOver.
    instance->wait();
    // The pointer is cleared before the delete, so a later load sees null rather than a freed
    // object.
    sm_pInstance.store(nullptr, std::memory_order_release);
    delete instance;
}

int CLogThread::StartLogThread() const
{
    // The log thread is a singleton; start-up configures the one instance.
    auto* self = const_cast<CLogThread*>(this);
    const std::string directory = self->GetDefaultLog();
    // The result of mkdir is not checked; a folder that already exists is left as it is.
    QDir().mkdir(QString::fromStdString(directory));
    self->SetLogParam(LOG_LEVEL_DEBUG, directory.c_str());
    self->InitInstance();
    return 0;
}

std::string CLogThread::GetDefaultLog()
{
    // The path is built only on the first call and then cached.
    if (m_strDefaultLog.empty()) {
        m_strDefaultLog = CCommonUtil::GetModulePath() + "log/";
    }
    return m_strDefaultLog;
}

void CLogThread::SetLogParam(tagLogLevel level, const char* directory)
{
    m_oSysLog.SetLevel(level);
    m_oSysLog.SetPath(directory);
}

int CLogThread::InitInstance()
{
    constexpr int kStartCheckMs = 1000;
    m_oGate.Reset();
    start(QThread::InheritPriority);
    // A thread that ends within the first second failed to start. Once it waits at its gate it runs
    // until stopped, so the caller need not sit out the whole second to know.
    if (!m_oGate.WaitForWaiter(kStartCheckMs) && wait(kStartCheckMs)) {
        VYM_INFO("start log thread failed");
        return 1;
    }
    VYM_INFO("log thread started");
    return 0;
}

void CLogThread::StopThread()
{
    m_oGate.Open();
}

void CLogThread::run()
{
    m_oGate.Wait();
    VYM_INFO("Log Thread exit normally");
    MarkHandedOver(this);
}

int CLogThread::PostThreadEvent(QEvent::Type type, unsigned long long param1, long long param2)
{
    PostCommonEvent(this, new CCommonEvent(type, param1, param2));
    return 1;
}

int CLogThread::SysLog(unsigned long pid, unsigned long tid, tagLogLevel level, const char* file, unsigned int line,
                       const char* format, ...)
{
    // The formatted text is limited to this buffer. FormatLogText's returned length is what gets
    // passed on.
    char message[1024] = {};
    std::size_t length = 0;
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        length = FormatLogText(message, format, args);
        va_end(args);
    }
    return PostLine(pid, tid, level, file, line, message, length);
}

int CLogThread::PostLine(unsigned long pid, unsigned long tid, tagLogLevel level, const char* file, unsigned int line,
                         const char* message, std::size_t length)
{
    CLogThread* instance = GetInstance();
    if (instance == nullptr) {
        return 3;
    }
    std::unique_ptr<tagLogRecord> record(new (std::nothrow) tagLogRecord);
    if (!record) {
        return 3;
    }
    record->pid = pid;
    record->tid = tid;
    record->level = level;
    record->line = line;
    constexpr std::size_t kFileMax = 259;
    // A null file name is treated as "" so GetFileName always gets a string.
    const char* name = CCommonUtil::GetFileName(file != nullptr ? file : "");
    // The name is cut to at most 259 bytes without splitting a UTF-8 character.
    record->file.assign(name, Utf8CutLength(name, std::strlen(name), kFileMax));
    if (message != nullptr) {
        record->message.assign(message, Utf8CutLength(message, length, LOG_LINE_MAX));
    }
    // The record now belongs to the event and is freed with it, whether or not the event is
    // delivered.
    PostCommonEvent(instance,
                    new CPayloadEvent<tagLogRecord>(static_cast<QEvent::Type>(WUX_EVENT_RECORD), std::move(record)));
    return 0;
}

int CLogThread::WriteSysLog(unsigned long pid, unsigned long tid, tagLogLevel level, const char* file,
                            unsigned int line, const char* message)
{
    return m_oSysLog.Log(pid, tid, level, file, line, message);
}

bool CLogThread::event(QEvent* event)
{
    // Marked before anything of the event is read, its type included.
    MarkTakenOver(event);
    if (event->type() != static_cast<QEvent::Type>(WUX_EVENT_RECORD)) {
        return false;
    }
    // The record belongs to the event and goes with it.
    const tagLogRecord* record = EventPayload<tagLogRecord>(event);
    // An event without a payload is accepted but writes nothing.
    if (record != nullptr) {
        m_oSysLog.Log(record->pid, record->tid, static_cast<tagLogLevel>(record->level), record->file.c_str(),
                      record->line, record->message.c_str());
    }
    return true;
}
