// The facade's alarm operations: manual alarms, alarm records, the linkage of an alarm source
// (one entry per linked camera here, one row list per kind of action in the store) and its copy
// to other devices as a batch task.

#include "api/api_service.h"
#include "api/api_service_private.h"

#include "api/api_service_rights.h"
#include "common/api_log.h"
#include "mc/alarm/mc_alarmlinkmanager.h"
#include "mc/alarm/mc_alarmlinkrecmanager.h"
#include "mc/alarm/mc_alarmrcdmanager.h"
#include "mc/device/mc_device.h"
#include "records/api_data_alarm.h"
#include "records/api_data_event.h"
#include "records/api_data_record.h"
#include "util/api_util.h"

#include <cstdint>
#include <mutex>

// Reads, writes and copies the alarm linkage of an alarm source, and raises, acknowledges and
// queries alarm records through the managers held in d. Linkage is kept as five lists of stored
// links, one per kind of action. MergeLinks marks those lists against the wanted per-camera map,
// and SetLink runs load, merge and store under gCopyAlarmCfgSecetion. CopyAlarmCfg checks rights
// and queues a request, then starts a worker that reaches CopySubAlarmCfg through
// CopyAlarmCfgEntry. The worker applies SetLink to each target and reports progress events.
std::recursive_mutex gCopyAlarmCfgSecetion;

namespace {

// Result codes returned by these operations; a zero result means success throughout.
constexpr int kNotSupported = 4;
constexpr int kNotStarted = 1;
constexpr int kNoBatchId = 8;
constexpr int kRightLinkage = 800;
constexpr int kRightAcknowledge = 801;
constexpr int kManualAlarm = 0x40005;
// Event kind for batch progress, followed by the stage codes carried in its fourth argument.
constexpr int kProgressEvent = 30;
constexpr int kCopyStarted = 4;
constexpr int kCopyDevice = 5;
constexpr int kCopyEnd = 7;

// Turns a pointer into the integer slot of an event, so a listener receives the object's address.
long long Address(const void* record)
{
    return static_cast<long long>(reinterpret_cast<intptr_t>(record));
}

// A stored link whose action is no longer wanted is deleted.
void MarkUnwanted(CLinkActBean& link, bool wanted)
{
    if (!wanted) {
        link.m_nState = CLinkActBean::STATE_DELETE;
    }
}

// Linear scan that counts links in any state, so a camera that already has a link of this kind
// never gets a second.
template <class Link>
bool HasLinkFor(const std::list<Link>& links, int cameraId)
{
    for (const Link& link : links) {
        if (link.m_nLinkDevId == cameraId) {
            return true;
        }
    }
    return false;
}

// Only the camera id and the ADD state are set, with both ids at -1; the caller fills the action
// fields.
template <class Link>
Link NewLink(int cameraId)
{
    Link link;
    link.m_nId = -1;
    link.m_nLinkId = -1;
    link.m_nLinkDevId = cameraId;
    link.m_nState = CLinkActBean::STATE_ADD;
    return link;
}

// Marks the stored links against the wanted configuration and appends the links it adds.
void MergeLinks(CAlarmLinkCfg& stored, CAlarmLinkActCfg& wanted)
{
    // For record and TV wall, the kind of action is an on/off flag, so a stored link is kept when
    // the camera's entry has a nonzero flag. It is deleted when the flag is zero or the camera has
    // no entry. A kept link keeps its loaded state.
    for (CLinkStoreBean& link : stored.m_oStoreList) {
        const CAlarmLinkActBean* act = wanted.GetLinkAct(link.m_nLinkDevId, 0);
        MarkUnwanted(link, act != nullptr && act->m_nRecord != 0);
    }
    for (CLinkTvwallBean& link : stored.m_oTvwallList) {
        const CAlarmLinkActBean* act = wanted.GetLinkAct(link.m_nLinkDevId, 0);
        MarkUnwanted(link, act != nullptr && act->m_nTvwall != 0);
    }
    for (CLinkLiveBean& link : stored.m_oLiveList) {
        const CAlarmLinkActBean* act = wanted.GetLinkAct(link.m_nLinkDevId, 0);
        // Example: a stored live link for camera 5 shows window 2. If the wanted window is 3, the
        // link becomes MODIFY with window 3. If it is -1, or camera 5 has no entry, the link is
        // deleted. If it is 2, the link is left as loaded.
        if (act == nullptr || act->m_nLiveWnd == -1) {
            link.m_nState = CLinkActBean::STATE_DELETE;
        } else if (act->m_nLiveWnd != link.m_nLiveWnd) {
            link.m_nState = CLinkActBean::STATE_MODIFY;
            link.m_nLiveWnd = act->m_nLiveWnd;
        }
    }
    for (CLinkPresetBean& link : stored.m_oPresetList) {
        const CAlarmLinkActBean* act = wanted.GetLinkAct(link.m_nLinkDevId, 0);
        if (act == nullptr || act->m_nPresetId == -1) {
            link.m_nState = CLinkActBean::STATE_DELETE;
        } else if (act->m_nPresetId != link.m_nPresetId) {
            link.m_nState = CLinkActBean::STATE_MODIFY;
            link.m_nPresetId = act->m_nPresetId;
            link.m_strPresetName = act->m_strPresetName;
        }
    }
    for (CLinkSwitchBean& link : stored.m_oSwitchList) {
        const CAlarmLinkActBean* act = wanted.GetLinkAct(link.m_nLinkDevId, 0);
        if (act == nullptr || act->m_nAlarmOutId == -1) {
            link.m_nState = CLinkActBean::STATE_DELETE;
        } else if (act->m_nAlarmOutId != link.m_nSwitchId) {
            link.m_nState = CLinkActBean::STATE_MODIFY;
            link.m_nSwitchId = act->m_nAlarmOutId;
            link.m_strSwitchName = act->m_strAlarmOutName;
        }
    }
    // The map walks in ascending camera id.
    for (const auto& entry : wanted.m_oLinkActMap) {
        const int cameraId = entry.first;
        const CAlarmLinkActBean& act = entry.second;
        if (act.m_nRecord == 1 && !HasLinkFor(stored.m_oStoreList, cameraId)) {
            stored.m_oStoreList.push_back(NewLink<CLinkStoreBean>(cameraId));
        }
        if (act.m_nTvwall == 1 && !HasLinkFor(stored.m_oTvwallList, cameraId)) {
            stored.m_oTvwallList.push_back(NewLink<CLinkTvwallBean>(cameraId));
        }
        if (act.m_nLiveWnd != -1 && !HasLinkFor(stored.m_oLiveList, cameraId)) {
            CLinkLiveBean link = NewLink<CLinkLiveBean>(cameraId);
            link.m_nLiveWnd = act.m_nLiveWnd;
            stored.m_oLiveList.push_back(link);
        }
        if (act.m_nPresetId != -1 && !HasLinkFor(stored.m_oPresetList, cameraId)) {
            CLinkPresetBean link = NewLink<CLinkPresetBean>(cameraId);
            link.m_nPresetId = act.m_nPresetId;
            link.m_strPresetName = act.m_strPresetName;
            stored.m_oPresetList.push_back(link);
        }
        if (act.m_nAlarmOutId != -1 && !HasLinkFor(stored.m_oSwitchList, cameraId)) {
            CLinkSwitchBean link = NewLink<CLinkSwitchBean>(cameraId);
            link.m_nSwitchId = act.m_nAlarmOutId;
            link.m_strSwitchName = act.m_strAlarmOutName;
            stored.m_oSwitchList.push_back(link);
        }
    }
    // Mail is a single setting, not a per-camera link, so it is overwritten rather than merged.
    stored.m_nMail = wanted.m_nMail;
}

// The write without the rights check, for the copy worker (its targets were checked at the start).
int SetLink(int devId, int alarmType, const std::string& inputName, CAlarmLinkActCfg& cfg)
{
    // Load, compare and store as one step: a copy and a save of the same source would both add.
    std::scoped_lock lock(gCopyAlarmCfgSecetion);
    CAlarmLinkManager manager(devId);
    manager.SetAlarmType(alarmType, inputName);
    CAlarmLinkCfg stored;
    // A failed load returns the manager's code before anything is merged or written.
    if (const int result = manager.GetAlarmLinkCfg(stored)) {
        return result;
    }
    MergeLinks(stored, cfg);
    // All or nothing: the manager's answer is the caller's.
    return manager.SetAlarmLinkCfg(stored);
}

}  // namespace

// Only logs the request; every call reports the operation as unsupported.
int CServiceManager::TvwallAlarmPlay(unsigned long long cameraId, int alarmId)
{
    VYM_DEBUG("call CServiceManager::TvwallAlarmPlay[camera:%llu alarm:%d]", cameraId, alarmId);
    return kNotSupported;
}

// Builds a manual alarm stamped with the current system time and hands it to device alarm
// handling. There is no rights check, and the result is always 0.
int CServiceManager::AlarmTriggerEmergency(int devId) const
{
    CAlarmTrapBean trap;
    trap.m_llStreamHandle = 0;
    trap.m_nDevId = devId;
    trap.m_nAlarmType = kManualAlarm;
    trap.m_nAlarmLevel = 0;
    trap.m_strTime = CCommonUtil::GetSystemTimeString(0);
    CDevice::HandleAlarm(trap);
    return 0;
}

// The rights check comes before the manager lookup, so a refused caller gets the rights code even
// when the service is stopped.
int CServiceManager::AlarmCheck(std::list<int>& ids, const char* remark) const
{
    if (const int refused = CFacadeRights::CheckShared(kRightAcknowledge, "AlarmCheck")) {
        return refused;
    }
    // The local shared_ptr copy keeps the manager alive for the whole call even if d's pointer is
    // reset meanwhile.
    const std::shared_ptr<CAlarmRcdManager> manager = d->alarmRcdManager;
    if (!manager) {
        VYM_ERROR("service not started");
        return kNotStarted;
    }
    std::string user;
    // The acknowledgement is recorded under the current session's user name along with the
    // caller's remark.
    SessionGetCurrentUsername(user);
    return manager->CheckAlarmRcd(ids, user.c_str(), remark);
}

int CServiceManager::AlarmQueryElement(const char* condition, unsigned int* count)
{
    // The manager runs the caller's condition under the read-only authorizer of tbl_alarm.
    const std::shared_ptr<CAlarmRcdManager> manager = d->alarmRcdManager;
    if (!manager) {
        VYM_ERROR("service not started");
        return kNotStarted;
    }
    return manager->Query(condition, count);
}

int CServiceManager::AlarmGetElement(int first, unsigned int count, std::list<CAlarmBean>& rows)
{
    const std::shared_ptr<CAlarmRcdManager> manager = d->alarmRcdManager;
    if (!manager) {
        VYM_ERROR("service not started");
        return kNotStarted;
    }
    return manager->GetItems(first, count, rows);
}

// Folds the five stored lists into one entry per camera. For example, camera 7 with a store link
// and a preset link yields one entry with m_nRecord 1 and that preset. There is no rights check
// here.
int CServiceManager::AlarmGetLink(int devId, int alarmType, std::string inputName, CAlarmLinkActCfg& cfg) const
{
    CAlarmLinkManager manager(devId);
    manager.SetAlarmType(alarmType, inputName);
    CAlarmLinkCfg stored;
    if (const int result = manager.GetAlarmLinkCfg(stored)) {
        return result;
    }
    // Cleared first so the result holds only what is stored, not what the caller passed in.
    cfg.m_oLinkActMap.clear();
    for (const CLinkStoreBean& link : stored.m_oStoreList) {
        cfg.GetLinkAct(link.m_nLinkDevId, 1)->m_nRecord = 1;
    }
    for (const CLinkLiveBean& link : stored.m_oLiveList) {
        cfg.GetLinkAct(link.m_nLinkDevId, 1)->m_nLiveWnd = link.m_nLiveWnd;
    }
    for (const CLinkPresetBean& link : stored.m_oPresetList) {
        CAlarmLinkActBean* act = cfg.GetLinkAct(link.m_nLinkDevId, 1);
        act->m_nPresetId = link.m_nPresetId;
        act->m_strPresetName = link.m_strPresetName;
    }
    for (const CLinkSwitchBean& link : stored.m_oSwitchList) {
        CAlarmLinkActBean* act = cfg.GetLinkAct(link.m_nLinkDevId, 1);
        act->m_nAlarmOutId = link.m_nSwitchId;
        act->m_strAlarmOutName = link.m_strSwitchName;
    }
    for (const CLinkTvwallBean& link : stored.m_oTvwallList) {
        cfg.GetLinkAct(link.m_nLinkDevId, 1)->m_nTvwall = 1;
    }
    cfg.m_nMail = stored.m_nMail;
    return 0;
}

int CServiceManager::AlarmSetLink(int devId, int alarmType, std::string inputName, CAlarmLinkActCfg& cfg) const
{
    // Only the source device is checked; SetLink itself never checks rights.
    if (const int refused = CFacadeRights::CheckDeviceCamera(kRightLinkage, devId, "AlarmSetLink")) {
        return refused;
    }
    return SetLink(devId, alarmType, inputName, cfg);
}

int CServiceManager::AlarmGetLinkRec(int alarmId, std::list<CLinkRecBean>& records)
{
    const std::shared_ptr<CAlarmLinkRecManager> manager = d->linkRecManager;
    if (!manager) {
        VYM_ERROR("service not started");
        return kNotStarted;
    }
    return manager->QueryAlarmLinkRcd(alarmId, records);
}

// An empty target list passes the checks and still starts a task, whose worker then reports 0
// succeeded and 0 failed.
int CServiceManager::CopyAlarmCfg(std::list<int>& devIds, int alarmType, std::string inputName, CAlarmLinkActCfg& cfg)
{
    // Refused whole when one target lacks the right.
    for (const int devId : devIds) {
        if (const int refused = CFacadeRights::CheckDeviceCamera(kRightLinkage, devId, "CopyAlarmCfg")) {
            return refused;
        }
    }
    unsigned int taskId = 0;
    if (GetBatchTaskId(taskId) != 0) {
        VYM_DEBUG("GetBatchTaskId failed in CServiceManager::CopyAlarmCfg");
        return kNoBatchId;
    }
    Private::AlarmCfgRequest request;
    request.devIds = devIds;
    request.alarmType = alarmType;
    request.inputName = std::move(inputName);
    request.cfg = cfg;
    request.taskId = taskId;
    request.start = d->CopyStart();
    // Kept aside because the request is moved into the queue before the worker is started with it.
    const unsigned int start = request.start;
    // The started event goes out before the request is queued and the worker starts, so listeners
    // see it first.
    d->serviceEvents.Notify(CEventBean(kProgressEvent, taskId, Address(&request.devIds), kCopyStarted, -1));
    {
        std::scoped_lock lock(gCopyRecplanSecetion);
        d->alarmCfgRequests.push_back(std::move(request));
    }
    d->StartCopyWorker(taskId, start, CopyAlarmCfgEntry, this);
    return 0;
}

void CServiceManager::CopySubAlarmCfg()
{
    Private::AlarmCfgRequest request;
    {
        std::scoped_lock lock(gCopyRecplanSecetion);
        if (d->alarmCfgRequests.empty()) {
            return;
        }
        // Takes the oldest queued request. When the queue is empty, the worker returns without
        // sending any event or ending the copy.
        request = std::move(d->alarmCfgRequests.front());
        d->alarmCfgRequests.pop_front();
    }
    const int total = static_cast<int>(request.devIds.size());
    int succeeded = 0;
    // A failing device does not stop the loop; each target gets its own SetLink, and the lock is
    // released between devices.
    for (const int devId : request.devIds) {
        const int result = SetLink(devId, request.alarmType, request.inputName, request.cfg);
        if (result == 0) {
            ++succeeded;
        }
        CNewCopySubAlarmCfgBean report;
        report.m_nTaskId = static_cast<int>(request.taskId);
        report.m_nDevId = devId;
        report.m_nResult = result;
        // The report is local to this iteration, so its address in the event is valid only while
        // Notify runs.
        d->serviceEvents.Notify(CEventBean(kProgressEvent, request.taskId, Address(&report), kCopyDevice, -1));
    }
    // End event carries the counts. For example, with 3 targets and 2 successes it carries 2 and
    // 1.
    d->serviceEvents.Notify(CEventBean(kProgressEvent, succeeded, total - succeeded, kCopyEnd, -1));
    d->EndCopy(this, request.taskId, request.start);
}

unsigned int CopyAlarmCfgEntry(void* facade)
{
    // Worker entry point: the facade arrives as an untyped pointer, and a null one returns 2
    // without touching any queue.
    if (facade == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    static_cast<CServiceManager*>(facade)->CopySubAlarmCfg();
    return 0;
}
