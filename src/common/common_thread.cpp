/*
 * Runs a CThreadBase's ThreadProc as a job on Qt's global pool. StartThread returns at once and
 * goes through ThreadEntry, which deletes an auto-delete object after the body. StartThreadEx goes
 * through ThreadEntryEx and blocks until the body ends. StopThread cancels a job the pool has not
 * begun and waits for one that has.
 */
#include "common/common_thread.h"

#include "common/api_log.h"

#include "common/common_pooljob.h"

#include <QThreadPool>

unsigned int ThreadEntry(void* object)
{
    if (object == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    auto* thread = static_cast<CThreadBase*>(object);
    const unsigned int result = thread->ThreadProc();
    {
        // Wait until StartThread has stored the future before the object may go.
        std::lock_guard<std::mutex> lock(thread->m_oStartMutex);
    }
    thread->Delete();
    return result;
}

unsigned int ThreadEntryEx(void* object)
{
    if (object == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    return static_cast<CThreadBase*>(object)->ThreadProc();
}

CThreadBase::CThreadBase() = default;

CThreadBase::~CThreadBase() = default;

int CThreadBase::InitThread(void* /*param*/)
{
    return 0;
}

void CThreadBase::UninitThread() {}

int CThreadBase::StartThread()
{
    std::lock_guard<std::mutex> lock(m_oStartMutex);
    m_bStarted = true;
    m_oFuture = RunPoolJob(QThreadPool::globalInstance(), [this] { ThreadEntry(this); });
    return 0;
}

int CThreadBase::StartThreadEx()
{
    m_bStarted = true;
    m_oFuture = RunPoolJob(QThreadPool::globalInstance(), [this] { ThreadEntryEx(this); });
    WaitForJob(m_oFuture);
    return 0;
}

void CThreadBase::StopThread()
{
    if (!m_bStarted) {
        VYM_WARN("the thread not startup yet");
        return;
    }
    if (!m_oFuture.isCanceled()) {
        m_oFuture.cancel();
    }
    WaitForJob(m_oFuture);
}

void CThreadBase::Delete()
{
    // Deletes only after SetAutoDelete(true), so such an object must have been made with new and
    // must not be used once its body has returned.
    if (m_bAutoDelete != 0) {
        delete this;
    }
}
