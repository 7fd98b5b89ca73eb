#include "api/api_service.h"

#include "api/api_log.h"
#include "common/common_log.h"
#include "common/common_taskthread.h"
#include "common/common_utf8.h"

#include <QThreadPool>

#include <cstdarg>
#include <new>

namespace {

// Qt's global pool carries the service's short jobs; its threads are kept for the whole run.
constexpr int kPoolThreads = 60;

}  // namespace

struct CServiceManager::Private {
    bool started = false;  // StartupService runs once per process
};

std::atomic<CServiceManager*> CServiceManager::sm_pInstance{nullptr};
QMutex CServiceManager::sm_oInstanceMutex;

CServiceManager::CServiceManager() : d(std::make_unique<Private>()) {}

CServiceManager::~CServiceManager() = default;

CServiceManager* CServiceManager::GetInstance()
{
    CServiceManager* instance = sm_pInstance.load(std::memory_order_acquire);
    if (instance != nullptr) {
        return instance;
    }
    QMutexLocker lock(&sm_oInstanceMutex);
    instance = sm_pInstance.load(std::memory_order_relaxed);
    if (instance == nullptr) {
        instance = new CServiceManager();
        sm_pInstance.store(instance, std::memory_order_release);
    }
    return instance;
}

void CServiceManager::SysLog(unsigned long pid, unsigned long tid, unsigned int level, const char* file,
                             unsigned int line, const char* format, ...)
{
    if (format == nullptr) {
        return;
    }
    char text[1024];
    va_list args;
    va_start(args, format);
    FormatLogText(text, format, args);
    va_end(args);
    CLogThread::SysLog(pid, tid, static_cast<tagLogLevel>(level), file, line, "%s", text);
}

int CServiceManager::StartupService()
{
    VYM_DEBUG("call CServiceManager::StartupService");
    if (d->started) {
        return 0;
    }
    CLogThread::GetInstance()->StartLogThread();

    CTaskThread* timers = CTaskThread::GetInstance();
    if (timers != nullptr && !timers->isRunning()) {
        timers->start(QThread::InheritPriority);
    }

    QThreadPool::globalInstance()->setMaxThreadCount(kPoolThreads);
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    d->started = true;
    VYM_INFO("service started");
    return 0;
}

void CServiceManager::CleanupService()
{
    VYM_DEBUG("call CServiceManager::CleanupService");
    d->started = false;
}

int CServiceManager::CustomSplitGetInfo(CCustomSplitInfo& /*info*/)
{
    // The layouts live in the local database, which this build does not open yet.
    VYM_ERROR("GetConnection faild");
    return 1000;
}
