#pragma once

#include "common/common_export.h"
#include "common/common_taskthread.h"

#include <QMutex>

#include <atomic>
#include <memory>

class CCustomSplitInfo;

// The one object through which the program reaches every service.
class VYM_SVC_EXPORT CServiceManager : public ITimerTask
{
public:
    static CServiceManager* GetInstance();

    // The one logging call of the library and the program; callable on any thread. The message
    // is formatted here once (at most 1023 bytes) and queued for the log thread.
    static void SysLog(unsigned long pid, unsigned long tid, unsigned int level, const char* file, unsigned int line,
                       const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(6, 7);

    // Brings the service up on the main thread: 0, or 1 when a required part cannot start.
    int StartupService();
    // Stops the service's workers at exit.
    void CleanupService();

    // Reads the custom split layout whose id the record carries: 0, 8 when no layout has the id,
    // or a database result code.
    int CustomSplitGetInfo(CCustomSplitInfo& info);

    // The facade's timers: the hourly database backup and the 30-second health check.
    void Run(int timerId, int param) override;
    // Restores the database when the health check confirms it is damaged.
    void DbDetectHandler();

    // Ids of the facade's timers, -1 while not scheduled.
    int GetBackupTimerId() const;
    int GetDbCheckTimerId() const;

    // @@USERS_API@@

    // @@CONFIG_API@@

    CServiceManager(const CServiceManager&) = delete;
    CServiceManager& operator=(const CServiceManager&) = delete;

private:
    CServiceManager();
    ~CServiceManager() override;

    struct Private;
    std::unique_ptr<Private> d;

    static std::atomic<CServiceManager*> sm_pInstance;
    static QMutex sm_oInstanceMutex;
};
