// The facade's session, operation-log, small-settings and user operations.

#include "api/api_service.h"
#include "api/api_service_private.h"

#include "common/api_log.h"
#include "mc/alarm/mc_alarmlinkrecmanager.h"
#include "mc/alarm/mc_alarmrcdmanager.h"
#include "mc/groups/mc_plantemplatemanager.h"
#include "mc/users/mc_login.h"
#include "mc/users/mc_logmanager.h"
#include "mc/users/mc_session.h"
#include "mc/users/mc_sysconfig.h"
#include "mc/users/mc_sysinfo.h"
#include "mc/users/mc_usermanager.h"
#include "records/api_data_device.h"
#include "records/api_data_tables.h"
#include "records/api_data_user.h"

namespace {

// Used as the initial delay of both retention timers that ScheduleUserTimers starts.
constexpr int kRetentionDelayMs = 10000;
constexpr int kRetentionPeriodMs = 864000000;  // ten days
// Fixed channel limits handed out by GetSoftwareParam whatever the configuration or session.
constexpr int kMaxDirectChannels = 256;
constexpr int kMaxCloudChannels = 128;
// Returned by SetAutoRun, SetAutoWinLogon and SetGpuMode, which never read their arguments.
constexpr int kNotSupported = 4;
// Returned when the manager a call needs was never created by CreateUserManagers.
constexpr int kNotStarted = 1;

}  // namespace

// Builds a fresh set of managers and reloads the two stored video flags; ScheduleUserTimers must
// follow, since it hands the new log and alarm-record managers to the timer thread.
void CServiceManager::Private::CreateUserManagers(CTaskThread* timers)
{
    // A second start-up replaces the objects of the first; its retention timer goes first.
    for (int* id : {&logTimerId, &alarmRcdTimerId}) {
        // An id of -1 means no timer is running. With a null timer thread the ids are only
        // forgotten and nothing is cancelled.
        if (timers != nullptr && *id != -1) {
            timers->Cancel(*id);
        }
        *id = -1;
    }
    // The managers are shared pointers because each facade call copies one into a local first. A
    // call still in progress on another thread keeps the old object alive while this assignment
    // replaces it.
    userManager = std::make_shared<CUserManager>();
    logManager = std::make_shared<CLogManager>();
    alarmRcdManager = std::make_shared<CAlarmRcdManager>();
    // The link records, after the alarm records they belong to.
    linkRecManager = std::make_shared<CAlarmLinkRecManager>();
    planTemplateManager.reset();  // its cache is static: the old one clears it before the new loads
    planTemplateManager = std::make_shared<CPlanTemplateManager>();
    systemInfo = std::make_shared<CSystemInfo>();

    // The analysis overlay and the priority mode start from the stored video settings.
    if (CSysConfig* config = CSysConfig::GetInstance()) {
        // Both values go into atomics. SetIvaState and SetPriorityMode overwrite them later
        // without writing the configuration back.
        ivaState.store(config->GetSysConfigItem("StartIVA"));
        priorityMode.store(config->GetSysConfigItem("Fluency"));
    }
}

// Dereferences timers without a check, so the caller must pass a live timer thread.
void CServiceManager::Private::ScheduleUserTimers(CTaskThread* timers)
{
    // The first purge comes one delay after start, then every ten days.
    const int id = timers->Schedule(logManager.get(), kRetentionDelayMs, kRetentionPeriodMs, 0);
    // A non-positive id counts as a failed schedule and is stored as -1, so a later
    // CreateUserManagers has nothing to cancel.
    logTimerId = id > 0 ? id : -1;
    const int alarmId = timers->Schedule(alarmRcdManager.get(), kRetentionDelayMs, kRetentionPeriodMs, 0);
    alarmRcdTimerId = alarmId > 0 ? alarmId : -1;
}

int CServiceManager::SessionLogin(const char* user, const char* password, int relogin)
{
    return CLogin::Login(user, password, relogin);
}

int CServiceManager::SessionLogout()
{
    CLogin::Logout();
    return 0;
}

int CServiceManager::SessionQueryUserPermission(int right, unsigned long long resource) const
{
    return CSession::QueryUserPermission(right, resource);
}

int CServiceManager::SessionGetCurrentUsertype(int* level) const
{
    // Returns 2 for a null out-parameter and leaves the session untouched.
    if (level == nullptr) {
        VYM_ERROR("invalid param, pParam is null");
        return 2;
    }
    *level = CSession::GetCurrentUserType();
    return 0;
}

int CServiceManager::SessionGetCurrentUsername(std::string& name) const
{
    name = CSession::GetCurrentUserName();
    return 0;
}

int CServiceManager::LogQueryElement(const char* condition, unsigned* count)
{
    if (count == nullptr) {
        VYM_ERROR("invalid param, pParam is null");
        return 2;
    }
    // The local copy holds the manager for the whole query, even if a second start-up swaps
    // d->logManager meanwhile.
    const std::shared_ptr<CLogManager> manager = d->logManager;
    if (!manager) {
        VYM_ERROR("service not started");
        return kNotStarted;
    }
    return manager->Query(condition, count);
}

int CServiceManager::LogGetElement(int offset, unsigned count, std::list<CLogBean>& rows)
{
    const std::shared_ptr<CLogManager> manager = d->logManager;
    if (!manager) {
        VYM_ERROR("service not started");
        // The list is emptied, so on failure the caller never sees rows from an earlier page.
        rows.clear();
        return kNotStarted;
    }
    return manager->GetItems(offset, count, rows);
}

int CServiceManager::QueryCpuUtilization(int* out)
{
    if (out == nullptr) {
        VYM_ERROR("invalid param, pParam is null");
        return 2;
    }
    const std::shared_ptr<CSystemInfo> info = d->systemInfo;
    if (!info) {
        VYM_ERROR("service not started");
        return kNotStarted;
    }
    *out = info->QueryCpuUtilization();
    return 0;
}

int CServiceManager::ClearAutoLockCnt()
{
    // An atomic store, so no lock is taken against the threads that count towards the auto-lock.
    d->autoLockCount.store(0);
    return 0;
}

void CServiceManager::GetSoftwareParam(CSoftwareParam& param) const
{
    param.m_nMaxDirectChannels = kMaxDirectChannels;
    param.m_nMaxCloudChannels = kMaxCloudChannels;
}

void CServiceManager::SetIvaState(int state)
{
    d->ivaState.store(state);
}

void CServiceManager::GetIvaState(int& state)
{
    state = d->ivaState.load();
}

void CServiceManager::SetPriorityMode(int mode)
{
    d->priorityMode.store(mode);
}

void CServiceManager::GetPriorityMode(int& mode)
{
    mode = d->priorityMode.load();
}

int CServiceManager::SetAutoRun(int /*autoRun*/)
{
    return kNotSupported;
}

int CServiceManager::SetAutoWinLogon(int /*autoLogon*/, const char* /*user*/, const char* /*password*/) const
{
    return kNotSupported;
}

int CServiceManager::SetGpuMode(int /*gpuMode*/)
{
    return kNotSupported;
}

int CServiceManager::UserQueryElement(std::list<CUserBean>& users) const
{
    users.clear();
    // When the service has not started, the caller gets an empty list and still sees success,
    // unlike the other user calls.
    if (const std::shared_ptr<CUserManager> manager = d->userManager) {
        manager->GetAllUsers(users);
    }
    return 0;
}

int CServiceManager::UserGetElement(int id, CUserBean& user)
{
    const std::shared_ptr<CUserManager> manager = d->userManager;
    // Returns 8 when no manager exists, not kNotStarted as its neighbours do.
    return manager ? manager->GetUser(id, user) : 8;
}

int CServiceManager::UserAddElement(CUserBean& user)
{
    const std::shared_ptr<CUserManager> manager = d->userManager;
    if (!manager) {
        VYM_ERROR("service not started");
        return kNotStarted;
    }
    return manager->AddElement(user);
}

int CServiceManager::UserModifyElement(CUserBean& user)
{
    const std::shared_ptr<CUserManager> manager = d->userManager;
    if (!manager) {
        VYM_ERROR("service not started");
        return kNotStarted;
    }
    // The id of the user to change comes from the bean itself, not from a separate argument.
    return manager->ModifyElement(user.m_nUserId, user);
}

int CServiceManager::UserDelElement(int id)
{
    const std::shared_ptr<CUserManager> manager = d->userManager;
    if (!manager) {
        VYM_ERROR("service not started");
        return kNotStarted;
    }
    return manager->DelElement(id);
}

int CServiceManager::UserDelElements(std::list<int>& ids)
{
    const std::shared_ptr<CUserManager> manager = d->userManager;
    if (!manager) {
        VYM_ERROR("service not started");
        return kNotStarted;
    }
    return manager->DelElements(ids);
}

int CServiceManager::UserGetPermission(int id, std::map<int, CUserPermissionParam>& rights) const
{
    // A static query that does not go through d->userManager, so it answers even before start-up.
    return CUserManager::QueryUserPermission(id, rights);
}
