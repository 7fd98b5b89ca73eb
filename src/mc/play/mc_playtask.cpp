/*
 * Runs pane starts, stops, stream changes, synchronised seeks, record playbacks and record
 * searches away from the caller's thread. The list tasks collect window or parameter entries, and
 * in run most hand each entry to its own task object, created with new and started with StartTask,
 * so panes proceed in parallel. Stop and search tasks run pool jobs instead and wait for all of
 * them. The live start task counts each queued pane on a shared latch, which every pane start
 * counts down once. Panes are found or created through CPlayManager, and sync and record play
 * outcomes are published on CDevice::sm_oPlayerSubject.
 */
#include "mc/play/mc_playtask.h"

#include "common/common_countlatch.h"
#include "common/common_event.h"
#include "common/common_pooljob.h"

#include "common/api_log.h"
#include "mc/device/mc_camdevice.h"
#include "mc/device/mc_devmanager.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "records/api_data_event.h"
#include "util/api_util.h"

#include <QCoreApplication>
#include <QFuture>
#include <QThreadPool>

#include <mutex>
#include <utility>

std::recursive_mutex gTaskCriticalSecetion;

namespace {

// Published after a successful sync, carrying the window handle; kRecordPlayStartedEvent carries
// the slot and result of a record play.
constexpr int kPaneSyncedEvent = 35;
constexpr int kRecordPlayStartedEvent = 36;

// Starts live view in one pane: the camera must still exist; the window gets a play control
// when it has none. The outcome reaches the program through the monitor's own event.
void StartPane(const CPlayParam& param)
{
    const int devId = CCommonUtil::DevIdOfCameraId(param.m_ullCameraKey);
    CRefAutoPtr<CDevice> device = CDevManager::GetDevice(devId);
    // A device that is not a camera is treated as missing; no pane is touched and no event is
    // sent.
    if (dynamic_cast<CCamDevice*>(device.Get()) == nullptr) {
        VYM_ERROR("device(id:%d) not found", devId);
        return;
    }
    // One atomic get-or-create: two starts of a new window must not bind two panes.
    CPlayCtrl* pane = CPlayManager::GetInstance()->GetOrCreatePlayCtrl(param.m_hWnd);
    // Group and device ids both come from the camera key. A failure is only logged.
    if (pane->StartMonitor(CCommonUtil::GroupIdOfCameraId(param.m_ullCameraKey), devId, param.m_hWnd, param.m_nPlayType,
                           param.m_nStreamId, param.m_bManualStream) != 0) {
        VYM_ERROR("StartMonitor failed");
    }
}

std::mutex& SearchFunctionMutex()
{
    // Function-local statics are built on first use with thread-safe initialisation, so
    // SetSearchFunction can run before any search task exists.
    static std::mutex mutex;
    return mutex;
}

CMTSearchRecTaskThread::SearchFunction& SearchFunctionSlot()
{
    static CMTSearchRecTaskThread::SearchFunction function;
    return function;
}

}  // namespace

CPlayParam::CPlayParam(unsigned long long cameraKey, void* window, int playType, int streamId, int manualStream)
    : m_ullCameraKey(cameraKey),
      m_hWnd(window),
      m_nPlayType(playType),
      m_nStreamId(streamId),
      m_bManualStream(manualStream)
{}

CRecoverPlayParam::CRecoverPlayParam(unsigned long long cameraKey, void* window, int playType, int streamId,
                                     int manualStream, int ivaState)
    : m_ullCameraKey(cameraKey),
      m_hWnd(window),
      m_nPlayType(playType),
      m_nStreamId(streamId),
      m_bManualStream(manualStream),
      m_nIvaState(ivaState)
{}

// ---- live start of a list of panes

CMTPlayTaskThread::CMTPlayTaskThread(int streamId)
    : m_nStreamId(streamId), m_pStartLatch(std::make_shared<CCountLatch>())
{}

// SetStartList counts the latch up once per entry. run clears the list after handing each entry to
// a pane task that counts down itself, so this loop counts down only for entries that never ran:
// three queued and never run give three countdowns.
CMTPlayTaskThread::~CMTPlayTaskThread()
{
    // Panes queued but never handed on (the task was dropped unrun) count as done.
    for (size_t n = 0; n < m_lstParam.size(); ++n) {
        m_pStartLatch->CountDown();
    }
}

void CMTPlayTaskThread::SetStartList(const CPlayParam& param)
{
    m_lstParam.push_back(param);
    // Counting up with each push means a wait on the latch covers every pane queued so far.
    m_pStartLatch->CountUp();
}

std::shared_ptr<CCountLatch> CMTPlayTaskThread::GetStartLatch() const
{
    return m_pStartLatch;
}

void CMTPlayTaskThread::run()
{
    for (const CPlayParam& param : m_lstParam) {
        // The third argument is 0 here, while CRecoverPlayTaskThread passes the manual-stream
        // flag.
        auto* pane = new CMTPlayThread(param, m_nStreamId, 0);
        // Each pane counts the shared latch down exactly once, in run or, if run never happens, in
        // its destructor.
        pane->SetDoneLatch(m_pStartLatch);
        pane->StartTask();
    }
    // Clearing the list makes the destructor count down nothing for entries already handed on.
    m_lstParam.clear();
}

CMTPlayThread::CMTPlayThread(const CPlayParam& param, int streamId, int reserved)
    : m_oParam(param), m_nStreamId(streamId), m_nReserved(reserved)
{}

CMTPlayThread::~CMTPlayThread()
{
    // run resets the pointer after its countdown, so this counts down only for a pane task whose
    // run never happened.
    if (m_pDoneLatch) {
        m_pDoneLatch->CountDown();
    }
}

void CMTPlayThread::SetDoneLatch(std::shared_ptr<CCountLatch> latch)
{
    m_pDoneLatch = std::move(latch);
}

void CMTPlayThread::run()
{
    VYM_INFO("CQPlayStartTaskThread::DoRealplay camid:%d, hwnd:%p",
             CCommonUtil::DevIdOfCameraId(m_oParam.m_ullCameraKey), m_oParam.m_hWnd);
    StartPane(m_oParam);
    if (m_pDoneLatch) {
        m_pDoneLatch->CountDown();
        m_pDoneLatch.reset();
    }
}

// ---- stop of a list of panes

int StopPlayThread(void* window)
{
    CPlayCtrl* pane = CPlayManager::GetInstance()->GetPlayCtrl(window);
    if (pane != nullptr) {
        pane->StopPlay(1);
    }
    // A window without a pane is not an error: the result is always 0.
    return 0;
}

CMTStopTaskThread::CMTStopTaskThread() = default;

CMTStopTaskThread::~CMTStopTaskThread()
{
    // wait blocks until run returns. The lock taken next orders run's last unlock before the
    // members are destroyed.
    wait();
    std::lock_guard<std::mutex> lock(m_oMutex);
}

void CMTStopTaskThread::SetStopList(void* window)
{
    std::lock_guard<std::mutex> lock(m_oMutex);
    m_lstWindow.push_back(window);
}

void CMTStopTaskThread::run()
{
    std::list<void*> windows;
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        // The swap lets SetStopList go on adding while stops run; windows added after the swap are
        // not stopped by this run.
        windows.swap(m_lstWindow);
    }
    std::list<QFuture<void>> futures;
    for (void* window : windows) {
        // One pool job per window, all waited for, so run returns only after every pane has
        // stopped.
        futures.push_back(RunPoolJob(QThreadPool::globalInstance(), [window] { StopPlayThread(window); }));
    }
    for (QFuture<void>& future : futures) {
        WaitForJob(future);
    }
}

// ---- stream change of a list of panes

CMTChangeTaskThread::CMTChangeTaskThread(int streamId) : m_nStreamId(streamId) {}

CMTChangeTaskThread::~CMTChangeTaskThread() = default;

void CMTChangeTaskThread::SetChangeList(void* window)
{
    m_lstWindow.push_back(window);
}

void CMTChangeTaskThread::run()
{
    // SetChangeList and run use the list without a lock, so every window must be added before the
    // thread starts.
    for (void* window : m_lstWindow) {
        (new CMTChangeThread(window, m_nStreamId))->StartTask();
    }
    m_lstWindow.clear();
}

CMTChangeThread::CMTChangeThread(void* window, int streamId) : m_hWnd(window), m_nStreamId(streamId) {}

CMTChangeThread::~CMTChangeThread() = default;

void CMTChangeThread::run()
{
    VYM_INFO("CMTStopThread::run hwnd:%p", m_hWnd);
    CPlayCtrl* pane = CPlayManager::GetInstance()->GetPlayCtrl(m_hWnd);
    if (pane != nullptr) {
        pane->ChangeStream(m_nStreamId);
    }
}

// ---- restore of saved live panes

CRecoverPlayTaskThread::CRecoverPlayTaskThread() = default;

CRecoverPlayTaskThread::~CRecoverPlayTaskThread() = default;

void CRecoverPlayTaskThread::SetStartList(const CRecoverPlayParam& param)
{
    m_lstParam.push_back(param);
}

void CRecoverPlayTaskThread::run()
{
    for (const CRecoverPlayParam& entry : m_lstParam) {
        const CPlayParam param(entry.m_ullCameraKey, entry.m_hWnd, entry.m_nPlayType, entry.m_nStreamId,
                               entry.m_bManualStream);
        (new CMTPlayThread(param, entry.m_nStreamId, entry.m_bManualStream))->StartTask();
    }
    m_lstParam.clear();
}

// ---- synchronised playback

CSyncTimeTaskThread::CSyncTimeTaskThread() = default;

CSyncTimeTaskThread::~CSyncTimeTaskThread() = default;

void CSyncTimeTaskThread::SetStartList(CSyncTime entry)
{
    m_lstSync.push_back(entry);
}

void CSyncTimeTaskThread::run()
{
    for (const CSyncTime& entry : m_lstSync) {
        (new CSyncTimeThread(entry.m_hWnd, entry.m_nTime, entry.m_nMode))->StartTask();
    }
    m_lstSync.clear();
}

CSyncTimeThread::CSyncTimeThread(void* const& window, const int& time, const int& mode)
    : m_hWnd(window), m_nTime(time), m_nMode(mode)
{}

CSyncTimeThread::~CSyncTimeThread() = default;

void CSyncTimeThread::run()
{
    VYM_INFO("CSyncTimeThread::run hwnd:%p", m_hWnd);
    CPlayCtrl* pane = CPlayManager::GetInstance()->GetPlayCtrl(m_hWnd);
    if (pane == nullptr) {
        return;
    }
    int paused = 0;
    pane->GetPauseStatus(&paused);
    int result = 0;
    // Mode 0 pauses a playing pane and skips an already paused one, which then sends no event.
    // Other modes first resume a paused pane (PausePlay on a paused pane resumes it, as in
    // CMTRecordThread) and then seek to the time.
    if (m_nMode == 0) {
        if (paused != 0) {
            return;
        }
        result = pane->PausePlay();
    } else {
        if (paused != 0) {
            pane->PausePlay();
        }
        result = pane->SetPlayedTime(m_nTime);
    }
    // The event is sent only on success. In seek mode that is the seek's result; a failed resume
    // is not counted.
    if (result == 0) {
        CDevice::sm_oPlayerSubject.Notify(CEventBean(kPaneSyncedEvent, reinterpret_cast<qintptr>(m_hWnd), 0, -1, -1));
    }
}

// ---- record playback started in several panes

CRecordPlayParam::CRecordPlayParam() = default;

CRecordPlayParam::CRecordPlayParam(int groupId, int devId, int slot, void* window, const CVideoRecordParam& param)
    : m_nGroupId(groupId), m_nDevId(devId), m_nSlot(slot), m_hWnd(window), m_oParam(param)
{}

CRecordPlayParam::CRecordPlayParam(const CRecordPlayParam& other) = default;

CRecordPlayParam& CRecordPlayParam::operator=(const CRecordPlayParam& other) = default;

CRecordPlayParam::~CRecordPlayParam() = default;

CMTRecordTaskThread::CMTRecordTaskThread() = default;

CMTRecordTaskThread::~CMTRecordTaskThread() = default;

void CMTRecordTaskThread::SetStartList(int groupId, int devId, int slot, void* window, const CVideoRecordParam& param)
{
    m_lstParam.emplace_back(groupId, devId, slot, window, param);
}

void CMTRecordTaskThread::run()
{
    for (const CRecordPlayParam& param : m_lstParam) {
        (new CMTRecordThread(param))->StartTask();
    }
    m_lstParam.clear();
}

CMTRecordThread::CMTRecordThread(const CRecordPlayParam& param) : m_oParam(param) {}

CMTRecordThread::~CMTRecordThread() = default;

void CMTRecordThread::run()
{
    const CRecordPlayParam& param = m_oParam;
    VYM_DEBUG("call CMTRecordThread::run[groupid:%d, devid:%d, slot:%d, hwnd:%p, starttime:%d]", param.m_nGroupId,
              param.m_nDevId, param.m_nSlot, param.m_hWnd, param.m_oParam.m_nStartTime);
    if (param.m_hWnd == nullptr) {
        // No pane is bound to a null window: that binding would catch every later caller without one.
        VYM_ERROR("record play of camera(groupid:%d, devid:%d) without a window", param.m_nGroupId, param.m_nDevId);
        // Result 2 is reported for the slot, so the caller still hears back for a record play
        // without a window.
        CDevice::sm_oPlayerSubject.Notify(CEventBean(kRecordPlayStartedEvent, param.m_nSlot, 2, -1, -1));
        return;
    }
    // One atomic get-or-create: a pane start of the same window elsewhere must not bind a second pane.
    CPlayCtrl* pane = CPlayManager::GetInstance()->GetOrCreatePlayCtrl(param.m_hWnd);
    int result = 0;
    // A pane that already plays this camera's recordings keeps its sections and only moves; one
    // that plays another camera's gets the new sections, or it would go on showing the wrong camera.
    if (pane->GetPlayType() == MURV_PLAY_REMOTE_RECORD && pane->GetCurrentGroupId() == param.m_nGroupId &&
        pane->GetCurrentDevId() == param.m_nDevId) {
        int paused = 0;
        pane->GetPauseStatus(&paused);
        // Only a paused pane is resumed; resumed stays 0 for one already playing.
        const int resumed = paused != 0 ? pane->PausePlay() : 0;
        if (resumed != 0) {
            VYM_ERROR("resume of hwnd:%p failed(%d)", param.m_hWnd, resumed);
        }
        result = pane->SetPlayedTime(param.m_oParam.m_nStartTime);
        // A pane left paused reports that, even when the move succeeded.
        if (result == 0) {
            result = resumed;
        }
    } else {
        result = pane->StartPlay(param.m_nGroupId, param.m_nDevId, param.m_hWnd, param.m_oParam);
    }
    if (result != 0) {
        VYM_ERROR("record play of camera(groupid:%d, devid:%d) in hwnd:%p failed(%d)", param.m_nGroupId, param.m_nDevId,
                  param.m_hWnd, result);
    }
    // Sent in every case that reaches here, with the slot and the result, so each queued slot gets
    // one answer.
    CDevice::sm_oPlayerSubject.Notify(CEventBean(kRecordPlayStartedEvent, param.m_nSlot, result, -1, -1));
}

// ---- record search of several cameras

int SearchRecThread(void* parameter)
{
    // A null parameter is ignored and still returns 0.
    if (parameter != nullptr) {
        CMTSearchRecTaskThread::SearchRemote(*static_cast<const CSearchRecParam*>(parameter));
    }
    return 0;
}

CMTSearchRecTaskThread::CMTSearchRecTaskThread(const std::list<unsigned long long>& cameraKeys, int begin, int end,
                                               unsigned int recordType, unsigned int searchId)
    : m_lstCameraKey(cameraKeys), m_nBegin(begin), m_nEnd(end), m_nRecordType(recordType), m_uSearchId(searchId)
{}

CMTSearchRecTaskThread::~CMTSearchRecTaskThread() = default;

void CMTSearchRecTaskThread::SetSearchFunction(SearchFunction function)
{
    // One function serves every search task in the process. SearchRemote copies it under this
    // mutex and calls it without the lock, so a replacement does not affect searches already
    // running.
    std::lock_guard<std::mutex> lock(SearchFunctionMutex());
    SearchFunctionSlot() = std::move(function);
}

int CMTSearchRecTaskThread::SearchRemote(const CSearchRecParam& param)
{
    SearchFunction function;
    {
        std::lock_guard<std::mutex> lock(SearchFunctionMutex());
        function = SearchFunctionSlot();
    }
    if (!function) {
        VYM_ERROR("record search unavailable(camid:%d)", CCommonUtil::DevIdOfCameraId(param.m_ullCameraKey));
        // No function set: the camera is logged and 8 returned without searching.
        return 8;
    }
    return function(param.m_ullCameraKey, param.m_nBegin, param.m_nEnd, param.m_nRecordType, param.m_uSearchId);
}

void CMTSearchRecTaskThread::run()
{
    // Every camera is searched; the parameter array holds one batch, which must finish before
    // its entries are filled again.
    auto it = m_lstCameraKey.begin();
    while (it != m_lstCameraKey.end()) {
        std::list<QFuture<void>> futures;
        // Each round fills at most kBatch slots: ten cameras with a batch of 4 run as rounds of 4,
        // 4 and 2.
        for (int slot = 0; slot < kBatch && it != m_lstCameraKey.end(); ++slot, ++it) {
            CSearchRecParam& param = m_aParam[static_cast<size_t>(slot)];
            param.m_ullCameraKey = *it;
            param.m_nBegin = m_nBegin;
            param.m_nEnd = m_nEnd;
            param.m_nRecordType = m_nRecordType;
            param.m_uSearchId = m_uSearchId;
            // The job captures the slot by reference, so the wait below must finish before the
            // slot is filled again in the next round.
            futures.push_back(RunPoolJob(QThreadPool::globalInstance(), [&param] { SearchRecThread(&param); }));
        }
        for (QFuture<void>& future : futures) {
            WaitForJob(future);
        }
    }
}

// ---- request-driven pane starts and stops

CPlayTaskThread::CPlayTaskThread() = default;

CPlayTaskThread::~CPlayTaskThread()
{
    // Ends a run still waiting; taking the mutex after the wait orders the end of this object after
    // the run's last touch in a way a thread checker sees too (QThread::wait orders it only inside Qt).
    Wake();
    wait();
    std::lock_guard<std::mutex> lock(m_oMutex);
}

void CPlayTaskThread::StartPlay(const CPlayParam& param)
{
    VYM_INFO("CPlayTaskThread::StartPlay");
    // Without an application object no event can be posted; the request is logged and dropped.
    if (QCoreApplication::instance() == nullptr) {
        VYM_ERROR("CPlayTaskThread::StartPlay post failed");
        return;
    }
    // The copy belongs to the event and goes with it.
    PostCommonEvent(this, new CPayloadEvent<CPlayParam>(static_cast<QEvent::Type>(kStartPlayEvent),
                                                        std::make_unique<CPlayParam>(param)));
}

void CPlayTaskThread::StopPlay(void* window)
{
    VYM_INFO("CPlayTaskThread::StopPlay");
    if (QCoreApplication::instance() == nullptr) {
        VYM_ERROR("CPlayTaskThread::StopPlay post failed");
        return;
    }
    PostCommonEvent(this, new CCommonEvent(static_cast<QEvent::Type>(kStopPlayEvent), 0,
                                           static_cast<long long>(reinterpret_cast<quintptr>(window))));
}

bool CPlayTaskThread::event(QEvent* e)
{
    MarkTakenOver(e);
    if (e->type() == static_cast<QEvent::Type>(kStartPlayEvent)) {
        const CPlayParam* param = EventPayload<CPlayParam>(e);
        // A missing payload is skipped, but the event is still reported as handled.
        if (param != nullptr) {
            DoRealplay(*param);
        }
        return true;
    }
    if (e->type() == static_cast<QEvent::Type>(kStopPlayEvent)) {
        DoStopPlay(EventPayload<void>(e));
        return true;
    }
    // Any other event type goes on to QThread's own handling.
    return QThread::event(e);
}

void CPlayTaskThread::DoRealplay(const CPlayParam& param)
{
    VYM_INFO("CPlayTaskThread::DoRealplay camid:%d, hwnd:%p", CCommonUtil::DevIdOfCameraId(param.m_ullCameraKey),
             param.m_hWnd);
    StartPane(param);
}

void CPlayTaskThread::DoStopPlay(void* window)
{
    VYM_INFO("CPlayTaskThread::DoStopPlay hwnd:%p", window);
    CPlayCtrl* pane = CPlayManager::GetInstance()->GetPlayCtrl(window);
    if (pane == nullptr) {
        return;
    }
    // The pane is stopped for the device it is showing now, not for one named by the request.
    if (pane->StopMonitor(pane->GetCurrentDevId()) != 0) {
        VYM_ERROR("StopMonitor failed");
    }
}

void CPlayTaskThread::Wake()
{
    std::lock_guard<std::mutex> lock(m_oMutex);
    // The flag is set under the mutex, so a run that has not reached its wait yet still sees it
    // through the predicate and does not block.
    m_bWoken = true;
    m_oCondition.notify_all();
}

void CPlayTaskThread::run()
{
    VYM_INFO("play task thread running");
    std::unique_lock<std::mutex> lock(m_oMutex);
    // The predicate guards against spurious wakeups and against a Wake that came before the wait.
    // The flag is then cleared so a later run waits again.
    m_oCondition.wait(lock, [this] { return m_bWoken; });
    m_bWoken = false;
    VYM_INFO("play task thread exit normally");
}
