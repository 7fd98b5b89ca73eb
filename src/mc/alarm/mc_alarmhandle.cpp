/*
 * Handles one alarm on a pool thread. InitThread copies the trap, and run() calls AlarmHandler.
 * For a stream-off alarm it stops the stream; otherwise it stores the alarm record. It then reads
 * the link settings for the device and alarm type and runs the storage, live-view, preset and
 * switch links, commits their deferred log rows and link records, notifies the alarm observers,
 * and finally runs the mail and TV-wall links with a second commit. m_pRows and m_pRecord point at
 * AlarmHandler's locals only while it runs, and Announce commits pending rows before every device
 * event. A static count of live handler objects lets WaitForAllThreadDone wait at shutdown;
 * CAlarmRingThread only posts the alarm sound.
 */
#include "mc/alarm/mc_alarmhandle.h"

#include "common/api_log.h"
#include "common/common_pooljob.h"
#include "common/common_servicehost.h"
#include "mc/alarm/mc_alarmlinkmanager.h"
#include "mc/alarm/mc_alarmlinkrecmanager.h"
#include "mc/alarm/mc_alarmrcdmanager.h"
#include "mc/alarm/mc_alarmsound.h"
#include "mc/db/mc_dblogdeferral.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/db/mc_groupcommit.h"
#include "mc/db/mc_logcodes.h"
#include "mc/device/mc_camdevice.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_vodreldevice.h"
#include "mc/groups/mc_groupmanager.h"
#include "mc/users/mc_session.h"
#include "mc/users/mc_sysconfig.h"
#include "records/api_data_event.h"
#include "util/api_util.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QList>
#include <QThreadPool>

namespace {

constexpr int kStreamOff = 0x80004;
constexpr int kEventStreamOff = 6;
constexpr int kEventLiveView = 9;
constexpr int kEventMail = 10;
constexpr int kEventStoreFailed = 13;
constexpr int kEventPresetFailed = 14;
constexpr int kEventSwitchFailed = 15;
constexpr int kEventTvwall = 34;
constexpr int kStreamOffCode = 2005;
constexpr int kWaitSliceMs = 10;

// The registered device of that id when it is of kind K, held for the caller's use.
template <class K>
CRefAutoPtr<K> FindDevice(int devId)
{
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(devId);
    // A device registered under another kind fails the cast, so the caller gets an empty pointer.
    return CRefAutoPtr<K>(dynamic_cast<K*>(&device));
}

// The camera a link names; its absence is logged.
CRefAutoPtr<CCamDevice> LinkedCamera(int devId)
{
    CRefAutoPtr<CCamDevice> camera = FindDevice<CCamDevice>(devId);
    if (!camera) {
        VYM_ERROR("device(id:%d) not found", devId);
    }
    return camera;
}

long long AddressOf(const void* pointer)
{
    // The pointer becomes an integer so it fits an event's long long parameters. The pointee must
    // outlive every use of that number; the callers pass locals or members that live until their
    // own method returns.
    return static_cast<long long>(reinterpret_cast<quintptr>(pointer));
}

// The operation-log row of a link action the handler ran.
void LogAction(int result, MURV_LOGMSG_E message, const std::string& devName)
{
    CDbManager::DbLog(DBLOG_TYPE_CONFIG, DBLOG_MODULE_ALARM, CSession::GetCurrentUserName(), result, message, devName,
                      "");
}

}  // namespace

CSubject<CAlarmBean> CAlarmHandleThread::sm_oSubject;
CSubject<CAlarmTrapBean> CAlarmHandleThread::sm_oAlarmTrapSubject;
// The constructor raises this count and the destructor lowers it. A handler object therefore
// counts from its creation, whether it is still queued or already running, until it is destroyed.
std::atomic<int> CAlarmHandleThread::sm_lThreadRefCount{0};
std::atomic<int> CAlarmHandleThread::sm_bCleanup{0};

CAlarmHandleThread::CAlarmHandleThread()
{
    ++sm_lThreadRefCount;
}

CAlarmHandleThread::~CAlarmHandleThread()
{
    --sm_lThreadRefCount;
}

int CAlarmHandleThread::InitThread(void* lpParam)
{
    if (lpParam == nullptr) {
        VYM_ERROR("lpParam == NULL");
        // A null parameter leaves the trap unset; the caller gets 2 and should not run the
        // handler.
        return 2;
    }
    // The trap is copied, so the caller's bean may end as soon as InitThread returns.
    m_oTrap = *static_cast<const CAlarmTrapBean*>(lpParam);
    m_bFilled.store(true, std::memory_order_release);
    return 0;
}

void CAlarmHandleThread::run()
{
    m_bFilled.load(std::memory_order_acquire);
    VYM_DEBUG("alarm handle thread running");
    AlarmHandler();
    VYM_INFO("alarm handle thread quit normally");
}

int CAlarmHandleThread::RunningCount()
{
    return sm_lThreadRefCount.load();
}

int CAlarmHandleThread::WaitForAllThreadDone(int timeoutMs)
{
    sm_bCleanup = 1;
    // Each pass delivers queued events for up to 10 ms and then waits on the global pool for up to
    // 10 ms, until no handler remains or the deadline passes. The returned count is 0 when every
    // handler finished; one handler stuck past a 3000 ms limit gives 1 after about 3 s.
    QDeadlineTimer deadline(timeoutMs);
    while (sm_lThreadRefCount.load() > 0 && !deadline.hasExpired()) {
        // Handlers may wait for nothing here, but their queued results (sound passes, device
        // events) are delivered on this thread meanwhile.
        QCoreApplication::processEvents(QEventLoop::AllEvents, kWaitSliceMs);
        if (sm_lThreadRefCount.load() > 0) {
            WaitForPool(QThreadPool::globalInstance(), kWaitSliceMs);
        }
    }
    return sm_lThreadRefCount.load();
}

int CAlarmHandleThread::StopStream() const
{
    const CRefAutoPtr<CCamDevice> camera = LinkedCamera(m_oTrap.m_nDevId);
    if (!camera) {
        // The camera is missing, so AlarmHandler returns 8 before storing a record or running any
        // link.
        return 8;
    }
    VYM_DEBUG("Kovplay report stream off!(DevId:%d Stmhdl:%lld)", m_oTrap.m_nDevId, m_oTrap.m_llStreamHandle);
    // Both the live and the playback stream are stopped for the same handle, so it does not matter
    // which kind the handle belongs to.
    camera->StopRealplay(m_oTrap.m_llStreamHandle);
    camera->StopVodStream(m_oTrap.m_llStreamHandle);
    CDevice::sm_oPlayerSubject.Notify(CEventBean(kEventStreamOff, m_oTrap.m_llStreamHandle, kStreamOffCode, -1, -1));
    return 0;
}

int CAlarmHandleThread::AlarmHandler()
{
    CAlarmBean record;
    record.m_nAlarmType = m_oTrap.m_nAlarmType;
    record.m_nAlarmLevel = m_oTrap.m_nAlarmLevel;
    record.m_strTime = m_oTrap.m_strTime;
    record.m_strDesc = m_oTrap.m_strInputName;
    record.m_nDevId = m_oTrap.m_nDevId;

    // A stream-off alarm still runs its links, but it stores no alarm record and reaches none of
    // the alarm observers.
    const bool streamOff = m_oTrap.m_nAlarmType == kStreamOff;
    if (streamOff) {
        const int result = StopStream();
        if (result != 0) {
            return result;
        }
    }

    // The trap's own source wins; otherwise the device name is used, and with neither the source
    // stays empty.
    if (!m_oTrap.m_strSource.empty()) {
        record.m_strSource = m_oTrap.m_strSource;
    } else if (const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(m_oTrap.m_nDevId)) {
        record.m_strSource = device->GetName();
    }

    if (!streamOff) {
        // Committed with the other alarms arriving now; the id is known before any link acts.
        const int result = CAlarmRcdManager::AddAlarmRcd(record);
        if (result != 0) {
            VYM_ERROR("AddAlarmRcd failed");
            return result;
        }
    }

    CAlarmLinkCfg config;
    {
        // The link manager lives only inside this block, so it is gone before any link acts.
        CAlarmLinkManager links(m_oTrap.m_nDevId);
        int result = links.SetAlarmType(record.m_nAlarmType, record.m_strDesc);
        if (result != 0) {
            VYM_ERROR("SetAlarmType failed");
            return result;
        }
        result = links.GetAlarmLinkCfg(config);
        if (result != 0) {
            VYM_ERROR("GetAlarmLinkCfg failed");
            return result;
        }
    }

    // The rows the links write wait here and are committed in one unit (with other alarms' units)
    // before anything about them is announced; the device calls run outside any transaction.
    CDbLogDeferral rows;
    // Every early return comes before these assignments, and both pointers are cleared at the end.
    // CommitRows therefore sees them only while rows and record are alive.
    m_pRows = &rows;
    m_pRecord = &record;
    RunStoreLinks(record, config);
    RunLiveLinks(record, config);
    RunPresetLinks(config);
    RunSwitchLinks(config);
    // The first commit stores the link rows before the observers hear of the alarm.
    CommitRows();

    // Observers read local time (of the time stored); the stored row and the live-view report keep UTC.
    const std::string local = CCommonUtil::AscSysTime2LocalTime(record.m_strTime.c_str());
    record.m_strTime = local;
    m_oTrap.m_strTime = local;
    if (!streamOff) {
        // Observers now get local time, while the live-view report sent earlier kept UTC.
        sm_oSubject.Notify(record);
        sm_oAlarmTrapSubject.Notify(m_oTrap);
    }

    // The mail event carries m_oTrap, whose time is already local at this point.
    RunMailLink(config);
    RunTvwallLink(record, config);
    // The second commit stores the rows of the mail and TV-wall links.
    CommitRows();
    m_pRows = nullptr;
    m_pRecord = nullptr;
    return 0;
}

int CAlarmHandleThread::CommitRows()
{
    // With no rows, no spans and no pending mark there is nothing to store, so no unit is run.
    if (m_pRows == nullptr || (m_pRows->Empty() && m_oSpans.empty() && !m_bMarkRecorded)) {
        return 0;
    }
    CDbGroupCommit::Unit unit;
    // Take empties the deferral, so no row is committed twice.
    unit.logs = m_pRows->Take();
    // Without a record the alarm id is -1; it is used only in the mark and the error log.
    const int alarmId = m_pRecord != nullptr ? m_pRecord->m_nAlarmId : -1;
    const bool mark = m_bMarkRecorded;
    std::vector<CLinkRecBean>& spans = m_oSpans;
    if (mark || !spans.empty()) {
        // The unit marks the alarm as recorded and then inserts each span while the results stay
        // 0. The first failure skips the remaining inserts and becomes the result. The lambda
        // holds m_oSpans by reference, and that list is cleared only after Run returns.
        unit.write = [alarmId, mark, &spans] {
            int result = mark ? CAlarmRcdManager::MarkRecorded(alarmId) : 0;
            for (CLinkRecBean& span : spans) {
                if (result == 0) {
                    result = CAlarmLinkRecManager::InsertRecord(span);
                }
            }
            return result;
        };
    }
    const int result = CDbGroupCommit::Run(unit);
    if (result != 0) {
        // Nothing of the unit is stored: neither the mark, nor a link record, nor a log row.
        VYM_ERROR("alarm(id:%d) link rows not stored(retcode:%d)", alarmId, result);
        if (mark && m_pRecord != nullptr) {
            // Observers notified after this commit then see the alarm as not recorded.
            m_pRecord->m_nRecorded = 0;
        }
    }
    // Spans and mark are dropped whether or not the unit was stored, so a failed unit is never
    // retried.
    m_oSpans.clear();
    m_bMarkRecorded = false;
    return result;
}

void CAlarmHandleThread::Announce(CDevice* device, int type, long long id, long long p1, long long p2)
{
    // What the alarm wrote before the event is stored before the event is heard.
    CommitRows();
    device->GetEventSubject().Notify(CEventBean(type, id, p1, p2, -1));
}

void CAlarmHandleThread::RunStoreLinks(CAlarmBean& record, const CAlarmLinkCfg& config)
{
    if (config.m_oStoreList.empty()) {
        return;
    }
    CSysConfig* settings = CSysConfig::GetInstance();
    // The record duration comes from AlarmRecordDur and is 0 when there are no settings.
    const int duration = settings != nullptr ? settings->GetSysConfigItem("AlarmRecordDur") : 0;
    for (const CLinkStoreBean& link : config.m_oStoreList) {
        const CRefAutoPtr<CCamDevice> camera = LinkedCamera(link.m_nLinkDevId);
        if (!camera) {
            continue;
        }
        const std::string name = camera->GetName();
        const int result = camera->AlarmStore(duration);
        LogAction(result, LOGMSG_LINK_RUN_STORAGE, name);
        if (result != 0) {
            VYM_ERROR("device(%s) AlarmStore failed", name.c_str());
            Announce(&camera, kEventStoreFailed, link.m_nLinkDevId, result);
            continue;
        }
        // The mark is raised only on the first successful store, so each alarm is marked once.
        if (record.m_nRecorded != 1) {
            m_bMarkRecorded = true;
            record.m_nRecorded = 1;
        }
        CLinkRecBean span;
        span.m_nAlarmId = record.m_nAlarmId;
        span.m_nDevId = link.m_nLinkDevId;
        // Begin is the current second since the epoch and end lies duration seconds later; a
        // duration of 30 gives a 30 s span.
        span.m_nBeginTime = static_cast<int>(QDateTime::currentMSecsSinceEpoch() / 1000);
        span.m_nEndTime = span.m_nBeginTime + duration;
        m_oSpans.push_back(span);
        // The link record's own row; it is stored only with the record.
        CDbManager::DbLog(DBLOG_TYPE_CONFIG, DBLOG_MODULE_ALARM, CSession::GetCurrentUserName(), 0, LOGMSG_LINKREC_ADD,
                          std::string(), std::string());
    }
}

void CAlarmHandleThread::RunLiveLinks(const CAlarmBean& record, const CAlarmLinkCfg& config)
{
    if (config.m_oLiveList.empty()) {
        return;
    }
    QList<CLinkLiveViewBean> views;
    for (const CLinkLiveBean& link : config.m_oLiveList) {
        CLinkLiveViewBean view;
        // A device without a group leaves the view's group id as the bean sets it.
        CGroupManager::FindDeviceGroup(link.m_nLinkDevId, view.m_nGroupId);
        view.m_nDevId = link.m_nLinkDevId;
        view.m_nLiveWnd = link.m_nLiveWnd;
        views.append(view);
    }
    CAlarmTrapBean report;
    report.m_nAlarmType = m_oTrap.m_nAlarmType;
    report.m_strTime = record.m_strTime;  // UTC, as stored
    report.m_strSource = record.m_strSource;
    report.m_nDevId = m_oTrap.m_nDevId;
    report.m_strInputName = m_oTrap.m_strInputName;
    // The event goes out on the last entry's camera; without it only this event is skipped.
    const int lastDevId = config.m_oLiveList.back().m_nLinkDevId;
    const CRefAutoPtr<CCamDevice> camera = LinkedCamera(lastDevId);
    if (!camera) {
        return;
    }
    // Report and views are locals of this method, so their addresses are valid only until it
    // returns.
    Announce(&camera, kEventLiveView, AddressOf(&report), AddressOf(&views));
}

void CAlarmHandleThread::RunPresetLinks(const CAlarmLinkCfg& config)
{
    for (const CLinkPresetBean& link : config.m_oPresetList) {
        const CRefAutoPtr<CCamDevice> camera = LinkedCamera(link.m_nLinkDevId);
        if (!camera) {
            continue;
        }
        const std::string name = camera->GetName();
        // Each preset link is logged with the device's result, and only a failure raises an event.
        const int result = camera->GotoPtzPreset(link.m_nPresetId);
        LogAction(result, LOGMSG_LINK_RUN_PRESET, name);
        if (result != 0) {
            VYM_ERROR("alarm link device(%s) GotoPtzPreset failed", name.c_str());
            Announce(&camera, kEventPresetFailed, link.m_nLinkDevId, result);
        }
    }
}

void CAlarmHandleThread::RunSwitchLinks(const CAlarmLinkCfg& config)
{
    for (const CLinkSwitchBean& link : config.m_oSwitchList) {
        // One look-up: the output is switched through a camera or a recorder.
        const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(link.m_nLinkDevId);
        int result = 0;
        // A camera is tried first, then a recorder. Any other kind, or no device at all, is logged
        // as not found and gets no operation-log row.
        if (auto* camera = dynamic_cast<CCamDevice*>(&device)) {
            result = camera->SwitchOut(link.m_nSwitchId, link.m_strSwitchName);
        } else if (auto* recorder = dynamic_cast<CVodrelDevice*>(&device)) {
            result = recorder->SwitchOut(link.m_nSwitchId, link.m_strSwitchName);
        } else {
            VYM_ERROR("device(id:%d) not found", link.m_nLinkDevId);
            continue;
        }
        const std::string name = device->GetName();
        LogAction(result, LOGMSG_LINK_RUN_OUTPUT, name);
        if (result != 0) {
            VYM_ERROR("alarm link device(%s) SwitchOutStateOperate failed", name.c_str());
            Announce(&device, kEventSwitchFailed, link.m_nLinkDevId, result);
        }
    }
}

void CAlarmHandleThread::RunMailLink(const CAlarmLinkCfg& config)
{
    if (config.m_nMail == 0) {
        return;
    }
    // The mail goes out for any kind of device the alarm came from.
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(m_oTrap.m_nDevId);
    if (!device) {
        VYM_ERROR("device(id:%d) not found", m_oTrap.m_nDevId);
        return;
    }
    // Announce runs before LogAction, so the mail row waits for the final commit. The row is
    // written with result 0 because no sending happens here.
    Announce(&device, kEventMail, m_oTrap.m_nDevId, AddressOf(&m_oTrap));
    LogAction(0, LOGMSG_LINK_RUN_MAIL, device->GetName());
}

void CAlarmHandleThread::RunTvwallLink(const CAlarmBean& record, const CAlarmLinkCfg& config)
{
    if (config.m_oTvwallList.empty()) {
        return;
    }
    // Only the first TV-wall entry is used.
    const int devId = config.m_oTvwallList.front().m_nLinkDevId;
    const CRefAutoPtr<CCamDevice> camera = FindDevice<CCamDevice>(devId);
    if (!camera) {
        // Unlike the other links, a missing camera here returns without a log entry.
        return;
    }
    // groupId starts at -1 and keeps that value unless the lookup sets it.
    int groupId = -1;
    CGroupManager::FindDeviceGroup(devId, groupId);
    const unsigned long long cameraId = CCommonUtil::MakeCameraId(groupId, devId);
    const int result = VymServiceHost()->TvwallAlarmPlay(cameraId, record.m_nAlarmId);
    // The event carries 1 and the play result, and its log row is committed only at the final
    // CommitRows.
    Announce(&camera, kEventTvwall, devId, 1, result);
    LogAction(result, LOGMSG_LINK_RUN_TVWALL, camera->GetName());
}

int CAlarmHandleThread::AttachObserver(IObserver<CAlarmBean>* observer)
{
    // The subjects are static, so every observer hears the alarms of all handlers.
    return sm_oSubject.Attach(observer);
}

int CAlarmHandleThread::DetachObserver(IObserver<CAlarmBean>* observer)
{
    return sm_oSubject.Detach(observer);
}

int CAlarmHandleThread::AttachAlarmTrapObserver(IObserver<CAlarmTrapBean>* observer)
{
    return sm_oAlarmTrapSubject.Attach(observer);
}

int CAlarmHandleThread::DetachAlarmTrapObserver(IObserver<CAlarmTrapBean>* observer)
{
    return sm_oAlarmTrapSubject.Detach(observer);
}

CAlarmRingThread::CAlarmRingThread() = default;

CAlarmRingThread::~CAlarmRingThread() = default;

int CAlarmRingThread::InitThread(void* lpParam)
{
    if (lpParam == nullptr) {
        VYM_ERROR("lpParam == NULL");
        return 2;
    }
    // The trap is copied, so the caller's bean may end once InitThread returns.
    m_oTrap = *static_cast<const CAlarmTrapBean*>(lpParam);
    m_bFilled.store(true, std::memory_order_release);
    return 0;
}

void CAlarmRingThread::run()
{
    m_bFilled.load(std::memory_order_acquire);
    // The passes are paced on the main thread's event loop; this pool thread is free at once.
    CSysConfig* config = CSysConfig::GetInstance();
    // The sound duration comes from AlarmDuration and is 0 when there are no settings.
    const int duration = config != nullptr ? config->GetSysConfigItem("AlarmDuration") : 0;
    CAlarmSound::Post(m_oTrap.m_nAlarmType, duration);
}
