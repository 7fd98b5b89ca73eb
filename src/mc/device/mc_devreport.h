#pragma once

#include "common/common_export.h"

#include "vodrel_sdk.h"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

class CPlayManager;

// One SDK report (an exception or an alarm) on its way from the SDK's thread to the device it
// concerns. The intake copies everything the report points to, so that nothing of the SDK's
// memory is read after its callback has returned.
class VYM_SVC_EXPORT CDevReportCbParam
{
public:
    static constexpr int kHandleBlockSize = 48;
    // The longest switch-input name kept from an alarm; longer names are cut.
    static constexpr int kMaxSwitchNameBytes = 256;

    CDevReportCbParam(int kind, void* handleBlock);
    CDevReportCbParam(const CDevReportCbParam& other);
    CDevReportCbParam& operator=(const CDevReportCbParam&) = delete;
    virtual ~CDevReportCbParam();

    // Copies kHandleBlockSize bytes of the block for the kinds 0, 48, 97 and 98; other kinds keep
    // no copy. A failed allocation is logged and leaves the copy null.
    void DuplicateHandle(void* source);

    int m_nKind;
    void* m_pHandleBlock = nullptr;  // malloc'd copy; its first field is the SDK login handle
    int m_nChannel = -1;
    int m_nEventType = -1;  // exception type, or alarm type 100/101/106; -1 for other alarms
    // Heap copy of the alarm record, owned by the worker that consumes it. Its switch-name pointer
    // is null: the name is in m_strSwitchName.
    tagVODRELAlarmInfo* m_pAlarmInfo = nullptr;
    int m_bOwnsCopy = 1;
    std::string m_strSwitchName;  // the alarm's switch-input name, copied at intake
};

// Runs the reports of one device one after another, in the order they were posted, on Qt's
// global thread pool; reports of different devices run in parallel. Each key (the SDK handle a
// report came with) has a queue; the first post to an idle key starts one drain task, which runs
// the key's jobs in order and ends once it finds the queue empty.
class VYM_SVC_EXPORT CDevReportDispatcher
{
public:
    // The process-wide dispatcher; never destroyed, so drains may still run at process exit.
    static CDevReportDispatcher& Instance();

    CDevReportDispatcher(const CDevReportDispatcher&) = delete;
    CDevReportDispatcher& operator=(const CDevReportDispatcher&) = delete;

    // Appends the job to the key's queue; starts the key's drain when none runs. Never blocks on
    // a running job.
    void Post(void* key, std::function<void()> job);
    // 1 when no key has a queued or running job.
    int IsIdle() const;
    // Jobs of the key that wait for their turn (the one running is not counted).
    int QueuedCount(void* key) const;
    // The play controls behind stream reports: handed in at the service's start-up; until then
    // a report on a stream handle finds no pane.
    void SetPlayManager(CPlayManager* playManager) { m_pPlayManager.store(playManager); }
    CPlayManager* GetPlayManager() const { return m_pPlayManager.load(); }

private:
    // Only the process-wide instance exists: a dispatcher must outlive every drain it started.
    CDevReportDispatcher() = default;
    // A pool task: takes the next key whose drain was asked for and drains it.
    static void DrainNext();
    void Drain(void* key);

    mutable std::mutex m_oMutex;  // guards m_oQueues and m_oStarting
    // A key is present exactly while its drain task is queued or running.
    std::unordered_map<void*, std::deque<std::function<void()>>> m_oQueues;
    // Keys whose drain task was started but has not taken its key yet. The pool task carries no
    // data of its own: everything it needs passes through this lock.
    std::deque<void*> m_oStarting;
    std::atomic<CPlayManager*> m_pPlayManager{nullptr};
};

// Installed by the device manager in gfnVodrelExceptionMessCallback / gfnVodrelAlarmMessCallBack.
VYM_SVC_EXPORT void _VodrelExceptionMessCallback(void* loginHandle, int type, void* exceptionHandle, void* userData);
VYM_SVC_EXPORT void _VodrelAlarmMessCallBack(void* loginHandle, int channel, tagVODRELAlarmInfo info, void* buffer,
                                             int bufferLength, void* userData);

// The channel number of an alarm input's name ("AlarmIn_D3_x" gives 3): 1 with channel set, or
// 0 (channel unchanged) when nothing stands between the 'D' and the last '_'. A name without 'D'
// or '_' gives channel 0. A null name counts as empty.
VYM_SVC_EXPORT int ParseSwitchInInfo(const char* name, int& channel);

// Delivers one report to its device (runs on a pool thread; takes ownership of param): 0
// delivered, 2 no parameter, 8 no receiver found.
VYM_SVC_EXPORT unsigned int EnvrAnsycEventEntry(void* param);
