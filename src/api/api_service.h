#pragma once

#include "common/common_export.h"

#include <QMutex>

#include <atomic>
#include <memory>

class CCustomSplitInfo;

// The one object through which the program reaches every service.
class VYM_SVC_EXPORT CServiceManager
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

    // Reads the custom split layout whose id the record carries: 0, or a database result code.
    int CustomSplitGetInfo(CCustomSplitInfo& info);

    CServiceManager(const CServiceManager&) = delete;
    CServiceManager& operator=(const CServiceManager&) = delete;

private:
    CServiceManager();
    ~CServiceManager();

    struct Private;
    std::unique_ptr<Private> d;

    static std::atomic<CServiceManager*> sm_pInstance;
    static QMutex sm_oInstanceMutex;
};
