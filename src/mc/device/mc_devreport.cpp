/*
 * Turns the recorder SDK's exception and alarm callbacks into reports that are handled off the SDK
 * thread. Each callback filters the alarm, copies the login handle into a fixed-size block, and
 * copies the alarm data and switch name into a heap CDevReportCbParam. PostReport then queues that
 * record under the login handle. The singleton dispatcher keeps one FIFO per key under a mutex and
 * runs at most one drain per key on Qt's global pool, so reports from one login are handled in
 * order. EnvrAnsycEventEntry takes ownership of each record, finds the target recorder, other
 * device, or play-control-linked recorder, and delivers an event report or an alarm trap to the
 * recorder or one of its cameras.
 */
#include "mc/device/mc_devreport.h"

#include "common/api_log.h"
#include "common/common_utf8.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_ipcdevice.h"
#include "mc/device/mc_unknowdevice.h"
#include "mc/device/mc_vodreldevice.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "records/api_data_alarm.h"
#include "util/api_util.h"

#include <QThreadPool>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <utility>

namespace {

// This is the kind that both callbacks stamp on a record; DuplicateHandle copies the block only
// for kinds 0, 48, 97 and 98.
constexpr int kKindReport = 48;
// These are the results of EnvrAnsycEventEntry; the pool ignores them, so they matter only to
// direct callers.
constexpr unsigned int kResultDelivered = 0;
constexpr unsigned int kResultInvalid = 2;
constexpr unsigned int kResultNotFound = 8;

// Alarm-input (switch) alarms: their channel comes from the input's name.
constexpr int kAlarmSwitchIn = 4;
constexpr int kAlarmSwitchInClear = 1004;

// This is a whitelist: the alarm callback drops any other type before it allocates anything.
bool IsAcceptedAlarmType(int type)
{
    switch (type) {
        case 1:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 11:
        case 12:
        case 100:
        case 101:
        case 106:
        case 200:
        case 201:
        case 202:
        case 203:
        case 204:
        case 205:
        case 401:
        case 402:
        case 1001:
        case 1003:
        case 1004:
        case 1005:
        case 1007:
        case 1201:
        case 1202:
            return true;
        default:
            return false;
    }
}

bool IsSwitchAlarm(int type)
{
    return type == kAlarmSwitchIn || type == kAlarmSwitchInClear;
}

// Alarm types the recorder treats as state reports rather than alarms.
bool IsEventAlarm(int type)
{
    // These types get their own type as m_nEventType and go to OnEventReport; every other accepted
    // type gets -1 and becomes an alarm trap.
    return type == 100 || type == 101 || type == 106;
}

// At most maxBytes of text, never ending inside a UTF-8 sequence. At most one byte past the bound
// is read (it tells whether the text goes on there).
std::string BoundedCopy(const char* text, std::size_t maxBytes)
{
    if (text == nullptr) {
        return std::string();
    }
    // The length is capped at maxBytes + 1; for example, with a bound of 8 and a 20-byte name,
    // strnlen returns 9 and Utf8CutLength trims that to the bound.
    const std::size_t length = strnlen(text, maxBytes + 1);
    return std::string(text, Utf8CutLength(text, length, maxBytes));
}

// A handle block as the SDK's login gives it: the SDK user handle first, zeros after it.
struct tagReportHandleBlock {
    void* pUserHandle;
    // The padding fills the block out to kHandleBlockSize, which the static_assert below pins, so
    // DuplicateHandle's fixed-size memcpy never reads past a block made here.
    unsigned char szRest[CDevReportCbParam::kHandleBlockSize - sizeof(void*)];
};
static_assert(sizeof(tagReportHandleBlock) == CDevReportCbParam::kHandleBlockSize, "report handle block size");

tagReportHandleBlock MakeHandleBlock(void* loginHandle)
{
    tagReportHandleBlock block;
    // The whole block, padding included, is zeroed first because it is later copied byte for byte.
    std::memset(&block, 0, sizeof(block));
    block.pUserHandle = loginHandle;
    return block;
}

void* UserHandleOf(const void* handleBlock)
{
    if (handleBlock == nullptr) {
        return nullptr;
    }
    void* handle = nullptr;
    // memcpy reads the leading pointer-sized bytes without assuming the void* block is typed or
    // aligned as a pointer.
    std::memcpy(&handle, handleBlock, sizeof(handle));
    return handle;
}

// Hands a report to its device's queue; the queue is keyed by the SDK handle the report came with.
void PostReport(void* loginHandle, CDevReportCbParam* param)
{
    // The lambda holds the raw record; the record's ownership passes to EnvrAnsycEventEntry, which
    // deletes it.
    CDevReportDispatcher::Instance().Post(loginHandle, [param]() { EnvrAnsycEventEntry(param); });
}

}  // namespace

// ---------------------------------------------------------------------------- CDevReportCbParam

CDevReportCbParam::CDevReportCbParam(int kind, void* handleBlock) : m_nKind(kind)
{
    DuplicateHandle(handleBlock);
}

CDevReportCbParam::CDevReportCbParam(const CDevReportCbParam& other)
    : m_nKind(other.m_nKind),
      m_nChannel(other.m_nChannel),
      m_nEventType(other.m_nEventType),
      m_pAlarmInfo(other.m_pAlarmInfo),
      m_strSwitchName(other.m_strSwitchName)
{
    // The block is duplicated whether or not the other record owns its own, so this record
    // always owns (and frees) its copy.
    DuplicateHandle(other.m_pHandleBlock);
}

CDevReportCbParam::~CDevReportCbParam()
{
    // Only a block this record allocated itself is freed.
    if (m_bOwnsCopy != 0 && m_pHandleBlock != nullptr) {
        std::free(m_pHandleBlock);
    }
    m_pHandleBlock = nullptr;
}

void CDevReportCbParam::DuplicateHandle(void* source)
{
    // For any other kind, no copy is made and m_bOwnsCopy is not set here.
    if (m_nKind != 0 && m_nKind != kKindReport && m_nKind != 97 && m_nKind != 98) {
        return;
    }
    // A block owned from an earlier call is released first, so a repeated call does not leak.
    if (m_bOwnsCopy != 0 && m_pHandleBlock != nullptr) {
        std::free(m_pHandleBlock);
    }
    m_pHandleBlock = nullptr;
    m_bOwnsCopy = 1;
    if (source == nullptr) {
        // Nothing to copy (an earlier copy failed): the report finds no device.
        return;
    }
    m_pHandleBlock = std::malloc(kHandleBlockSize);
    // On failure the record stays with a null block; the worker then finds neither recorder nor
    // play control and returns kResultNotFound.
    if (m_pHandleBlock == nullptr) {
        VYM_ERROR("malloc(size:%d) failed", kHandleBlockSize);
        return;
    }
    std::memcpy(m_pHandleBlock, source, kHandleBlockSize);
}

// ---------------------------------------------------------------------------- CDevReportDispatcher

CDevReportDispatcher& CDevReportDispatcher::Instance()
{
    // Never destroyed: pool tasks still draining at process exit keep a valid dispatcher.
    static CDevReportDispatcher* const instance = new CDevReportDispatcher();
    return *instance;
}

void CDevReportDispatcher::Post(void* key, std::function<void()> job)
{
    // An empty job is dropped, so it never creates a queue that nothing would schedule a drain
    // for.
    if (!job) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        const auto it = m_oQueues.find(key);
        if (it != m_oQueues.end()) {
            // A drain of this key runs; it takes the job before it can find the queue empty.
            it->second.push_back(std::move(job));
            return;
        }
        // The queue's existence is the marker that a drain is pending or running, so later Posts
        // for this key only append to it.
        m_oQueues[key].push_back(std::move(job));
    }
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool == nullptr) {
        // The pool is gone at the very end of the process: run the reports here, in order.
        Drain(key);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        // Pool tasks carry no key; each start pushes one key, and each DrainNext pops the oldest
        // one, which keeps starts and keys paired.
        m_oStarting.push_back(key);
    }
    pool->start(&CDevReportDispatcher::DrainNext);
}

void CDevReportDispatcher::DrainNext()
{
    CDevReportDispatcher& dispatcher = Instance();
    void* key = nullptr;
    {
        std::lock_guard<std::mutex> lock(dispatcher.m_oMutex);
        // This guards against a task finding no pending key, for example after a drain already ran
        // the key inline.
        if (dispatcher.m_oStarting.empty()) {
            return;
        }
        key = dispatcher.m_oStarting.front();
        dispatcher.m_oStarting.pop_front();
    }
    dispatcher.Drain(key);
}

int CDevReportDispatcher::IsIdle() const
{
    std::lock_guard<std::mutex> lock(m_oMutex);
    // Returns 1 only when no key has a queue, meaning no drain is pending or running.
    return m_oQueues.empty() ? 1 : 0;
}

int CDevReportDispatcher::QueuedCount(void* key) const
{
    std::lock_guard<std::mutex> lock(m_oMutex);
    const auto it = m_oQueues.find(key);
    // The count covers waiting jobs only; a job already taken by Drain is no longer in the queue.
    return it != m_oQueues.end() ? static_cast<int>(it->second.size()) : 0;
}

void CDevReportDispatcher::Drain(void* key)
{
    std::unique_lock<std::mutex> lock(m_oMutex);
    for (;;) {
        const auto it = m_oQueues.find(key);
        if (it == m_oQueues.end()) {
            return;
        }
        if (it->second.empty()) {
            // Ends under the lock that Post takes: a job posted from here on starts a new drain.
            m_oQueues.erase(it);
            return;
        }
        // The job is taken under the lock and run without it, so a job that itself Posts does not
        // deadlock and other keys are not blocked.
        std::function<void()> job = std::move(it->second.front());
        it->second.pop_front();
        lock.unlock();
        // Catching everything keeps the loop alive; an escaped exception would leave the queue
        // entry in place, and no new drain would ever start for that key.
        try {
            job();
        } catch (const std::exception& error) {
            VYM_ERROR("device report(key:%p) failed: %s", key, error.what());
        } catch (...) {
            VYM_ERROR("device report(key:%p) failed", key);
        }
        // The job's captured state is destroyed before the lock is taken again.
        job = nullptr;
        lock.lock();
    }
}

// ---------------------------------------------------------------------------- SDK report handlers

void _VodrelExceptionMessCallback(void* loginHandle, int type, void* exceptionHandle, void* userData)
{
    VYM_DEBUG("_VodrelExceptionMessCallback[lpUserID:%p dwType:%d lpExpHandle:%p lpUserData:%p]", loginHandle, type,
              exceptionHandle, userData);
    tagReportHandleBlock block = MakeHandleBlock(loginHandle);
    auto* param = new (std::nothrow) CDevReportCbParam(kKindReport, &block);
    if (param == nullptr) {
        VYM_ERROR("malloc(size:%d) failed", static_cast<int>(sizeof(CDevReportCbParam)));
        return;
    }
    // Channel 0 together with the exception type as the event type routes this record to
    // OnEventReport in the worker.
    param->m_nChannel = 0;
    param->m_nEventType = type;
    PostReport(loginHandle, param);
}

void _VodrelAlarmMessCallBack(void* loginHandle, int channel, tagVODRELAlarmInfo info, void* /*buffer*/,
                              int /*bufferLength*/, void* userData)
{
    VYM_DEBUG("_VodrelAlarmMessCallBack[lpUserID:%p dwChannelID:%d type:%d lpUserData:%p]", loginHandle, channel,
              info.nType, userData);
    if (!IsAcceptedAlarmType(info.nType)) {
        return;
    }
    // The name lives in the SDK's memory only while this callback runs.
    std::string switchName;
    // The name is copied only for switch alarms, and it is bounded to kMaxSwitchNameBytes.
    if (IsSwitchAlarm(info.nType)) {
        switchName = BoundedCopy(info.pszSwitchName, CDevReportCbParam::kMaxSwitchNameBytes);
        // The parse may overwrite channel with the input number from the name; the alarm is
        // dropped only when '_' directly follows 'D'.
        if (ParseSwitchInInfo(switchName.c_str(), channel) == 0) {
            VYM_DEBUG("_VodrelAlarmMessCallBack[lpUserID:%p dwChannelID:%d type:%d ,parse switch name failed]",
                      loginHandle, channel, info.nType);
            return;
        }
    }

    tagReportHandleBlock block = MakeHandleBlock(loginHandle);
    auto* param = new (std::nothrow) CDevReportCbParam(kKindReport, &block);
    auto* alarm = new (std::nothrow) tagVODRELAlarmInfo;
    // If either allocation fails, both are released; deleting a null pointer does nothing.
    if (param == nullptr || alarm == nullptr) {
        VYM_ERROR("malloc(size:%d) failed", static_cast<int>(sizeof(tagVODRELAlarmInfo)));
        delete param;
        delete alarm;
        return;
    }
    std::memset(alarm, 0, sizeof(*alarm));
    std::memcpy(alarm, &info, sizeof(*alarm));
    alarm->pszSwitchName = nullptr;  // the worker reads the copy in the parameter record
    param->m_nChannel = channel;
    // -1 marks the record as an alarm rather than an event report.
    param->m_nEventType = IsEventAlarm(info.nType) ? info.nType : -1;
    param->m_pAlarmInfo = alarm;
    param->m_strSwitchName = std::move(switchName);
    PostReport(loginHandle, param);
}

// Takes the first 'D' and the last '_' in the name. For "AlarmD3_x", d is 5 and u is 7, so "3"
// gives channel 3. For "D_1", it returns 0. With neither character present, channel becomes 0 and
// it returns 1. For "a_D12", the '_' comes before the 'D', so the rest "12" is read; a non-numeric
// part gives 0 through atoi.
int ParseSwitchInInfo(const char* name, int& channel)
{
    const std::string text = name != nullptr ? std::string(name) : std::string();
    const std::size_t d = text.find('D');
    const std::size_t u = text.rfind('_');
    if (d == std::string::npos || u == std::string::npos) {
        channel = 0;
        return 1;
    }
    if (u == d + 1) {
        return 0;
    }
    const std::size_t end = u > d ? u : text.size();
    const std::string number = text.substr(d + 1, end - (d + 1));
    channel = std::atoi(number.c_str());
    return 1;
}

// ---------------------------------------------------------------------------- worker

namespace {

CVodrelDevice* FindRecorder(void* handleBlock, CRefAutoPtr<CDevice>& holder)
{
    // The holder keeps the reference alive for as long as the returned raw pointer is used.
    holder = CDevManager::GetRecorder(handleBlock);
    return dynamic_cast<CVodrelDevice*>(holder.Get());
}

}  // namespace

unsigned int EnvrAnsycEventEntry(void* param)
{
    if (param == nullptr) {
        VYM_ERROR("invalid param");
        return kResultInvalid;
    }
    auto* given = static_cast<CDevReportCbParam*>(param);
    // The copy duplicates the handle block, so it stays valid after the given record is deleted;
    // the alarm pointer is shared and is freed just below.
    const CDevReportCbParam report(*given);
    delete given;
    tagVODRELAlarmInfo alarm;
    std::memset(&alarm, 0, sizeof(alarm));
    if (report.m_pAlarmInfo != nullptr) {
        std::memcpy(&alarm, report.m_pAlarmInfo, sizeof(alarm));
        delete report.m_pAlarmInfo;
    }
    // The name pointer is cleared; a switch name is read only from m_strSwitchName.
    alarm.pszSwitchName = nullptr;

    void* const handle = UserHandleOf(report.m_pHandleBlock);
    int channel = report.m_nChannel;
    long long streamHandle = 0;

    CRefAutoPtr<CDevice> recorderHolder;
    CVodrelDevice* recorder =
        report.m_pHandleBlock != nullptr ? FindRecorder(report.m_pHandleBlock, recorderHolder) : nullptr;
    // This path is tried only for event reports (m_nEventType not -1); alarms from an unknown
    // handle go straight to the play-control lookup.
    if (recorder == nullptr && report.m_pHandleBlock != nullptr && report.m_nEventType != -1) {
        // A decoder, storage device or media server keeps its own login: its state reports are its own.
        const CRefAutoPtr<CDevice> holder = CDevManager::GetDevice(report.m_pHandleBlock);
        if (auto* own = dynamic_cast<CUnknowDevice*>(holder.Get())) {
            own->OnEventReport(static_cast<unsigned int>(report.m_nEventType), channel);
            return kResultDelivered;
        }
    }
    if (recorder == nullptr) {
        VYM_ERROR("(userid:%p chn:%d) is not onvif Loginhandle", handle, channel);
        CPlayManager* playManager = CDevReportDispatcher::Instance().GetPlayManager();
        // The SDK handle is reused as the stream handle for finding a play control; that control's
        // device gives the login block that leads to the recorder.
        const auto asStream = static_cast<long long>(reinterpret_cast<std::intptr_t>(handle));
        CPlayCtrl* playCtrl =
            (playManager != nullptr && handle != nullptr) ? playManager->GetPlayCtrl(asStream) : nullptr;
        if (playCtrl == nullptr) {
            VYM_ERROR("GetPlayCtrl(%p) not found", handle);
            return kResultNotFound;
        }
        const int devId = playCtrl->GetCurrentDevId();
        const CRefAutoPtr<CDevice> player = CDevManager::GetDevice(devId);
        if (player.Get() == nullptr) {
            VYM_ERROR("Onvif device(userid:%p) not found", handle);
            return kResultNotFound;
        }
        // streamHandle stays 0 on the direct path and is set only here, so the trap records which
        // stream reported.
        streamHandle = asStream;
        VYM_DEBUG("Onvif report StreamHandle(DevId:%d Stmhdl:%p)", devId, handle);
        void* const loginBlock = player->GetLoginHandle();
        if (loginBlock == nullptr) {
            VYM_ERROR("Onvif OnvifLoginInfo(userid:%p) not found", handle);
            return kResultNotFound;
        }
        recorder = FindRecorder(loginBlock, recorderHolder);
        if (recorder == nullptr) {
            VYM_ERROR("Onvif device(userid:%p) not found", UserHandleOf(loginBlock));
            return kResultNotFound;
        }
    }

    if (report.m_nEventType != -1) {
        // An event report from the play-control path also goes to the recorder found there.
        recorder->OnEventReport(static_cast<unsigned int>(report.m_nEventType), &channel);
        return kResultDelivered;
    }

    CAlarmTrapBean trap;
    trap.m_llStreamHandle = streamHandle;
    trap.m_nAlarmType = alarm.nType;
    trap.m_nDevId = -1;
    trap.m_nAlarmLevel = -1;
    // nTime is copied from the SDK alarm and formatted here as UTC text.
    trap.m_strTime = CCommonUtil::UtcTimeText(alarm.nTime);
    if (IsSwitchAlarm(alarm.nType)) {
        trap.m_strInputName = report.m_strSwitchName;
    }

    // Channel 0 addresses the recorder itself. Any other channel is combined with the recorder's
    // id in decimal text to build a camera code; for example, channel 3 gives MakeCamCode(id,
    // "3").
    if (channel == 0) {
        recorder->OnAlarmReport(trap);
        return kResultDelivered;
    }
    const std::string code =
        CDevice::MakeCamCode(recorder->GetDevId(), std::to_string(static_cast<unsigned int>(channel)));
    const CRefAutoPtr<CDevice> cameraHolder = CDevManager::GetDevice(code.c_str());
    auto* camera = dynamic_cast<CVodrelCamera*>(cameraHolder.Get());
    if (camera == nullptr) {
        VYM_ERROR("device(camcode:%s) not found", code.c_str());
        return kResultNotFound;
    }
    camera->OnAlarmReport(trap);
    return kResultDelivered;
}
