#include "support/vym_service_env.h"

#include "api/api_service.h"
#include "common/common_log.h"
#include "common/common_pooljob.h"
#include "mc/db/mc_manager.h"
#include "mc/users/mc_customized.h"
#include "mc/users/mc_session.h"
#include "mc/users/mc_sysconfig.h"
#include "util/api_util.h"

#include <QDir>
#include <QThreadPool>

namespace {

// Pool jobs of the service (channel imports, device reports) are short; a bound keeps a stuck one
// from hanging the whole run.
constexpr int kPoolDrainMs = 20000;

void ForgetSettings()
{
    CSession::ClearCurrentUser();
    CSysConfig::ReleaseInstance();
    CCustomizedProduct::ReleaseInstance();
}

void DrainPool()
{
    if (!WaitForPool(QThreadPool::globalInstance(), ScaledBound(kPoolDrainMs))) {
        ADD_FAILURE() << "service jobs still running after " << kPoolDrainMs << " ms";
    }
}

}  // namespace

ServiceRun::~ServiceRun()
{
    Stop();
}

CServiceManager* ServiceRun::Service()
{
    return CServiceManager::GetInstance();
}

int ServiceRun::Start()
{
    Stop();
    ForgetSettings();
    const int result = Service()->StartupService();
    m_bStarted = true;
    // The log thread starts once per process; from here on its lines go to this folder.
    const QString logFolder = QString::fromStdString(CCommonUtil::GetModulePath()) + "log/";
    QDir().mkpath(logFolder);
    CLogThread::GetInstance()->SetLogParam(LOG_LEVEL_DEBUG, logFolder.toUtf8().constData());
    return result;
}

void ServiceRun::Stop()
{
    if (!m_bStarted) {
        return;
    }
    m_bStarted = false;
    DrainPool();
    Service()->CleanupService();
    DrainPool();
    ForgetSettings();
}

void ServiceTest::SetUp()
{
    AppDirTest::SetUp();
    CDbDriverManager::ReleaseConnection();
    ASSERT_EQ(m_oService.Start(), 0);
}

void ServiceTest::TearDown()
{
    m_oService.Stop();
    CDbDriverManager::ReleaseConnection();
    AppDirTest::TearDown();
}
