/*
 * Drives sequence displays: one timer thread per display steps panes through a list of cameras or
 * views every interval. CSeqDisplay holds the timer. Its run waits on a condition variable until
 * the interval has passed since m_llWaitFrom, then calls the virtual SeqDisplayControl with the
 * next command. Manual steps, stops and clock moves wake that wait through the same condition
 * under m_oWaitMutex. CSingleSeqDisplay cycles one window through a group's cameras,
 * CMultiSeqDisplay fills the panes of a screen with a page of cameras through a CMTPlayTaskThread,
 * and CCustomViewSeqDisplay shows one custom view after another. A process-wide manual clock can
 * replace the steady clock, and moving it wakes every registered timer.
 */
#include "mc/play/mc_seqdisplay.h"

#include "common/api_log.h"
#include "common/common_servicehost.h"
#include "mc/device/mc_device.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playtask.h"
#include "mc/users/mc_session.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "records/api_data_misc.h"
#include "records/api_data_user.h"
#include "util/api_util.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <list>
#include <mutex>
#include <set>
#include <utility>

namespace {

// Event id notified on the player subject when a single display's group has no cameras; its id is
// the window handle.
constexpr int kEventEmptyGroup = 28;
// Layout code kept when the facade's AvGetLayout leaves the value unchanged.
constexpr int kDefaultLayout = 2;
// Stream id meaning no stream chosen yet; ChooseStreamType resolves it.
constexpr int kAutoStream = 255;
// Stream taken when the layout leaves the stream unresolved.
constexpr int kSubStream = 1;
// Sort order passed to the facade's group and view queries.
constexpr int kNameOrder = 1;
// Only views of this type enter a custom view sequence.
constexpr int kCustomViewType = 1;

// A camera is skipped by every step unless the session grants live view on it.
bool MayWatch(unsigned long long camera)
{
    return CSession::QueryUserPermission(CSingleSeqDisplay::kRightLiveView, camera) != 0;
}

// Nonzero while the manual clock replaces the steady clock; g_llManualNowMs is then the current
// time in milliseconds.
std::atomic<int> g_nManualClock{0};
std::atomic<long long> g_llManualNowMs{0};

long long SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Every deadline and wait start is measured with this, so both clocks are never mixed within one
// reading.
long long ClockMs()
{
    return g_nManualClock.load() != 0 ? g_llManualNowMs.load() : SteadyMs();
}

// The running timers, so a clock change can wake them; and the step hook.
std::mutex& TimerMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Guarded by TimerMutex; each run inserts its display on entry and erases it before it ends, so
// AdvanceClock reaches only displays whose run is inside its loop.
std::set<CSeqDisplay*>& RunningTimers()
{
    static std::set<CSeqDisplay*> timers;
    return timers;
}

// Called by BeforeStepStart just before a step starts panes; also guarded by TimerMutex.
std::function<void()>& StepHook()
{
    static std::function<void()> hook;
    return hook;
}

}  // namespace

CSeqDisplay::CSeqDisplay() : m_pListMutex(std::make_unique<std::recursive_mutex>()) {}

CSeqDisplay::~CSeqDisplay() = default;

// Returns 2 and keeps the old interval for values below one second; a new value applies from the
// next wait, since run reads it as each wait begins.
int CSeqDisplay::SetInterval(int seconds)
{
    // A zero or negative interval would make the thread spin.
    if (seconds < 1) {
        VYM_WARN("invalid interval(%d)", seconds);
        return 2;
    }
    m_nInterval = seconds;
    return 0;
}

int CSeqDisplay::GetInterval()
{
    return m_nInterval.load();
}

int CSeqDisplay::IsPausing()
{
    return m_bPausing.load();
}

// Toggles the flag; a paused run keeps waiting its intervals but skips the step, while manual
// steps still go through.
int CSeqDisplay::PlayPause()
{
    m_bPausing = m_bPausing.load() == 0 ? 1 : 0;
    return 0;
}

int CSeqDisplay::PlayNext()
{
    return ManualStep(kCmdNext);
}

int CSeqDisplay::PlayPrev()
{
    return ManualStep(kCmdPrev);
}

// Steps at once on the caller's thread, then sets the skip flag and restarts the wait from now, so
// the next automatic step comes a full interval after the manual one. Returns the result the step
// stored through NotifyResult.
int CSeqDisplay::ManualStep(int command)
{
    SeqDisplayControl(command, -1);
    {
        std::lock_guard<std::mutex> skipLock(m_oSkipMutex);
        m_bSkipWait = 1;
        m_llWaitFrom = ClockMs();
    }
    // Notified under the wait mutex so the waiting thread either sees the flag before it waits or
    // is woken by this call.
    std::scoped_lock waitLock(m_oWaitMutex);
    m_oWaitCond.notify_all();
    return m_nResult.load();
}

int CSeqDisplay::InitThread(void* /*param*/)
{
    return 0;
}

// The wait counts from here, so the first automatic step comes one interval after the start.
int CSeqDisplay::StartThread()
{
    {
        std::lock_guard<std::mutex> skipLock(m_oSkipMutex);
        m_llWaitFrom = ClockMs();
    }
    start(QThread::InheritPriority);
    return 0;
}

void CSeqDisplay::RequestStop()
{
    // Under the wait mutex, so the thread cannot miss the request between its test and its wait.
    std::scoped_lock waitLock(m_oWaitMutex);
    m_bStop = 1;
    m_oWaitCond.notify_all();
}

// A retired display opens no further camera or view; the stop request also ends the timer.
void CSeqDisplay::Retire()
{
    m_bRetired = 1;
    RequestStop();
}

int CSeqDisplay::StopThread()
{
    RequestStop();
    wait();
    // Pairs with the store at the end of run: whoever frees the display after this sees every
    // write of its thread (the wait alone is invisible to the race checker).
    m_bRunEnded.load(std::memory_order_acquire);
    return 0;
}

void CSeqDisplay::NotifyResult(int result)
{
    m_nResult = result;
}

int CSeqDisplay::IsRetired() const
{
    return m_bRetired.load();
}

int CSeqDisplay::SetManualClock(int manual)
{
    // The manual clock starts at the current steady time, so switching it on does not jump the
    // deadlines; AdvanceClock(0) then wakes every timer to re-evaluate its wait.
    g_llManualNowMs = SteadyMs();
    g_nManualClock = manual != 0 ? 1 : 0;
    return AdvanceClock(0);
}

// Negative steps count as zero. Example: a 5-second interval begun at manual time T becomes due
// once the clock has moved 5000 ms past T, in one call or several.
int CSeqDisplay::AdvanceClock(int ms)
{
    g_llManualNowMs += std::max(ms, 0);
    // The time moves before the wake, under each timer's wait mutex, so no timer misses it.
    std::lock_guard<std::mutex> lock(TimerMutex());
    for (CSeqDisplay* timer : RunningTimers()) {
        std::scoped_lock waitLock(timer->m_oWaitMutex);
        timer->m_oWaitCond.notify_all();
    }
    return 0;
}

int CSeqDisplay::SetStepHook(std::function<void()> hook)
{
    std::lock_guard<std::mutex> lock(TimerMutex());
    StepHook() = std::move(hook);
    return 0;
}

// The hook is copied out under the lock and called without it, so it may itself call SetStepHook
// or AdvanceClock without deadlocking on TimerMutex.
void CSeqDisplay::BeforeStepStart()
{
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> lock(TimerMutex());
        hook = StepHook();
    }
    if (hook) {
        hook();
    }
}

// Returns true only once the deadline m_llWaitFrom plus seconds has passed; false on a stop or on
// a manual step's skip flag, which run then clears. Example: a wait begun at 10000 ms with 5
// seconds is due at 15000 ms.
bool CSeqDisplay::WaitInterval(int seconds)
{
    // Holding the wait mutex across the tests closes the gap with RequestStop, ManualStep and
    // AdvanceClock, which all notify under it.
    std::unique_lock waitLock(m_oWaitMutex);
    long long deadline = 0;
    {
        std::lock_guard<std::mutex> skipLock(m_oSkipMutex);
        deadline = m_llWaitFrom + static_cast<long long>(seconds) * 1000LL;
    }
    for (;;) {
        if (m_bStop.load() != 0) {
            return false;
        }
        {
            std::lock_guard<std::mutex> skipLock(m_oSkipMutex);
            if (m_bSkipWait != 0) {
                return false;
            }
        }
        const long long now = ClockMs();
        if (now >= deadline) {
            return true;
        }
        // A manual clock wakes its timers when it moves.
        if (g_nManualClock.load() != 0) {
            m_oWaitCond.wait(waitLock);
        } else {
            // A timed wait on the steady clock; early or spurious wakes loop back to the stop,
            // skip and deadline tests.
            m_oWaitCond.wait_for(waitLock, std::chrono::milliseconds(deadline - now));
        }
    }
}

// Registers for clock wakes, then loops wait, step and restart until a stop. A manual step leaves
// the skip flag set, which restarts the wait from the step's time without a second step.
void CSeqDisplay::run()
{
    VYM_INFO("sequence display thread running");
    {
        std::lock_guard<std::mutex> lock(TimerMutex());
        RunningTimers().insert(this);
    }
    for (;;) {
        {
            std::lock_guard<std::mutex> skipLock(m_oSkipMutex);
            if (m_bSkipWait != 0) {
                m_bSkipWait = 0;
                continue;
            }
        }
        // The interval is read on each pass, so SetInterval takes effect from the next wait.
        const bool due = WaitInterval(m_nInterval.load());
        if (m_bStop.load() != 0) {
            break;
        }
        if (!due) {
            continue;
        }
        if (m_bPausing.load() == 0) {
            SeqDisplayControl(kCmdNext, -1);
        }
        // The next interval counts from the end of the step, so a slow start does not shorten it.
        std::lock_guard<std::mutex> skipLock(m_oSkipMutex);
        m_llWaitFrom = ClockMs();
    }
    {
        std::lock_guard<std::mutex> lock(TimerMutex());
        RunningTimers().erase(this);
    }
    VYM_INFO("sequence display thread exit normally");
    m_bRunEnded.store(1, std::memory_order_release);
}

CSingleSeqDisplay::CSingleSeqDisplay(CPlayCtrl* playCtrl, int groupId, void* window, int screenId)
    : m_hWnd(window), m_nGroupId(groupId), m_pPlayCtrl(playCtrl), m_nScreenId(screenId)
{}

// Stops the timer whether it was started through StartPlay or is otherwise still running, before
// the list is cleared.
CSingleSeqDisplay::~CSingleSeqDisplay()
{
    if (m_bStarted == 1) {
        StopThread();
    } else if (isRunning()) {
        StopThread();
    }
    std::scoped_lock lock(*m_pListMutex);
    m_vecCamera.clear();
    m_hWnd = nullptr;
}

// Restarts the timer and opens the camera at index when it is in range and watchable. An
// out-of-range index begins the search from -1, so the first watchable camera plays; an
// unwatchable one begins it from 0, so the search starts at camera 1. A failed first step is
// logged and returned, yet the display still counts as started.
int CSingleSeqDisplay::StartPlay(int streamType, int index)
{
    VYM_DEBUG("CSingleSeqDisplay::StartPlay");
    if (m_bStarted == 1) {
        StopThread();
    }
    InitThread(nullptr);
    StartThread();
    {
        std::scoped_lock lock(*m_pListMutex);
        m_nCurIndex = -1;
    }
    m_nStreamType = streamType;
    const int result = SeqDisplayControl(kCmdNext, index);
    if (result != 0) {
        VYM_ERROR("SeqDisplayControl failed");
    }
    m_bStarted = 1;
    return result;
}

// Only a started display stops its pane and timer; the stop step runs before the thread ends.
int CSingleSeqDisplay::StopPlay()
{
    if (m_bStarted == 1) {
        SeqDisplayControl(kCmdStop, -1);
        StopThread();
        m_bStarted = 0;
    }
    return 0;
}

// Steps the cursor back one so the following next step reopens the current camera with the new
// stream. Example: four cameras at cursor 2 go back to 1, and the step plays 2 again; a cursor of
// -1 counts as camera 3.
int CSingleSeqDisplay::SetStreamType(int streamType)
{
    m_nStreamType = streamType;
    {
        std::scoped_lock lock(*m_pListMutex);
        const int count = static_cast<int>(m_vecCamera.size());
        // An empty list keeps the position; the step reports the empty group.
        if (count > 0) {
            const int current = ((m_nCurIndex % count) + count) % count;
            m_nCurIndex = (current - 1 + count) % count;
        }
    }
    return SeqDisplayControl(kCmdNext, -1);
}

int CSingleSeqDisplay::GetGroupId() const
{
    return m_nGroupId;
}

// Returns 1 with the output untouched before the first step or after the list has shrunk past the
// cursor.
int CSingleSeqDisplay::GetCurrentCamera(unsigned long long& camera) const
{
    std::scoped_lock lock(*m_pListMutex);
    if (m_nCurIndex < 0 || m_nCurIndex >= static_cast<int>(m_vecCamera.size())) {
        return 1;
    }
    camera = m_vecCamera[static_cast<size_t>(m_nCurIndex)];
    return 0;
}

// Rebuilt from the facade before each step, in name order, so cameras added to or removed from the
// group take effect at the next step.
int CSingleSeqDisplay::UpdatePlayList()
{
    std::list<CCameraBean> cameras;
    VymServiceHost()->GroupGetCameraList(m_nGroupId, cameras, kNameOrder);

    std::scoped_lock lock(*m_pListMutex);
    m_vecCamera.clear();
    for (const CCameraBean& camera : cameras) {
        m_vecCamera.push_back(camera.m_ullCameraId);
    }
    return 0;
}

// Checks only that the pane's decoder channel has a wall window and a screen index; returns the
// lookup's code, 1 without a play control or screen, else 0.
int CSingleSeqDisplay::SaveTvwallSeqInfo(int /*position*/) const
{
    if (m_pPlayCtrl == nullptr) {
        return 1;
    }
    unsigned long long channel = 0;
    m_pPlayCtrl->GetDcChlId(channel);
    // The wall window of the pane's decoder channel is the facade's to find.
    CTvwallWndBean window;
    window.m_llCameraKey = static_cast<long long>(channel);
    const int found = VymServiceHost()->TvwallGetTvwallWndByChlId(window);
    if (found != 0) {
        return found;
    }
    if (m_pPlayCtrl->GetDcScreenIndex() == -1) {
        return 1;
    }
    // The wall keeps the step itself; nothing is written to the program folder's "tvwall_seq.ini".
    return 0;
}

int CSingleSeqDisplay::ScreenLayoutCode(int screenId)
{
    int layout = kDefaultLayout;
    VymServiceHost()->AvGetLayout(screenId, layout);
    return layout;
}

// Resolves an automatic stream once: on non-decoder output from the screen layout through
// SwitchStreamId, then kSubStream if still automatic. The result replaces m_nStreamType, so later
// steps reuse it until SetStreamType sets it again.
int CSingleSeqDisplay::ChooseStreamType()
{
    const bool decoderOutput = m_pPlayCtrl != nullptr && m_pPlayCtrl->GetOutputKind() == 1;
    if (!decoderOutput && m_nStreamType == kAutoStream) {
        int stream = kAutoStream;
        CCommonUtil::SwitchStreamId(ScreenLayoutCode(m_nScreenId), stream);
        m_nStreamType = stream;
    }
    if (m_nStreamType == kAutoStream) {
        m_nStreamType = kSubStream;
    }
    return m_nStreamType;
}

// Next and prev refresh the list and move the cursor to the nearest camera the user may watch,
// trying each camera at most once; stop stops the pane's step. The result is stored for ManualStep
// and also returned.
int CSingleSeqDisplay::SeqDisplayControl(int command, int index)
{
    if (command == kCmdNone) {
        return 0;
    }
    if (command != kCmdStop && command != kCmdNext && command != kCmdPrev) {
        VYM_WARN("invalid command type(%d)", command);
        return 2;
    }
    const int streamType = ChooseStreamType();
    int result = 0;
    bool chosen = false;
    unsigned long long camera = 0;
    int position = -1;

    if (command == kCmdNext || command == kCmdPrev) {
        // A display being retired opens no further camera; the pane checks again under its lock.
        if (m_bRetired.load() != 0) {
            NotifyResult(0);
            return 0;
        }
        UpdatePlayList();
        std::unique_lock lock(*m_pListMutex);
        const int count = static_cast<int>(m_vecCamera.size());
        // An empty group is announced outside the list lock and counts as success.
        if (count == 0) {
            lock.unlock();
            const auto window = static_cast<long long>(reinterpret_cast<std::intptr_t>(m_hWnd));
            CDevice::sm_oPlayerSubject.Notify(CEventBean(kEventEmptyGroup, window, 0, -1, -1));
            NotifyResult(0);
            return 0;
        }
        if (command == kCmdNext && index >= 0 && index < count) {
            m_nCurIndex = index;
            if (MayWatch(m_vecCamera[static_cast<size_t>(index)])) {
                chosen = true;
            } else {
                m_nCurIndex = 0;
            }
        } else if (m_nCurIndex >= count) {
            m_nCurIndex %= count;
        }
        const int before = m_nCurIndex;
        // Example: three cameras, cursor 0, camera 1 not watchable: next tries 1, then 2, and
        // plays 2.
        for (int attempt = 0; !chosen && attempt < count; ++attempt) {
            m_nCurIndex = command == kCmdNext ? (m_nCurIndex + 1) % count : (m_nCurIndex + count - 1) % count;
            chosen = MayWatch(m_vecCamera[static_cast<size_t>(m_nCurIndex)]);
        }
        if (chosen) {
            camera = m_vecCamera[static_cast<size_t>(m_nCurIndex)];
            position = m_nCurIndex;
        } else {
            // No camera may be watched: the position stays where the step found it.
            m_nCurIndex = before;
        }
    }

    if (chosen && m_pPlayCtrl != nullptr) {
        // The camera key carries the group id in its high 32 bits and the device id in its low 32.
        const int groupId = static_cast<int>(camera >> 32);
        const int devId = static_cast<int>(camera & 0xFFFFFFFFULL);
        VYM_DEBUG("CSingleSeqDisplay::SeqDisplayControl camid:%d, hwnd:%p", devId, m_hWnd);
        BeforeStepStart();
        result = m_pPlayCtrl->StartSeqStep(this, groupId, devId, m_hWnd, streamType);
        if (result != 0) {
            VYM_ERROR("StartMonitor failed");
        }
    }
    if (command == kCmdStop && m_pPlayCtrl != nullptr) {
        result = m_pPlayCtrl->StopSeqStep(this);
        if (result != 0) {
            VYM_ERROR("StopMonitor failed");
        }
    }
    // Decoder output also checks the wall window for the chosen pane.
    if (chosen && m_pPlayCtrl != nullptr && m_pPlayCtrl->GetOutputKind() == 1) {
        SaveTvwallSeqInfo(position);
    }
    NotifyResult(result);
    return result;
}

// ---- sequences over the panes of a screen

CMultiSeqDisplay::CMultiSeqDisplay() = default;

CMultiSeqDisplay::~CMultiSeqDisplay()
{
    // The thread steps through virtual calls: it must end before any part of the object goes.
    StopThread();
}

int CMultiSeqDisplay::GetPaneCount() const
{
    return m_nPaneCount.load();
}

// A list that fits on one page has nothing to turn to, so the call returns 0 without stepping.
int CMultiSeqDisplay::PlayNext()
{
    size_t count = 0;
    {
        std::scoped_lock lock(*m_pListMutex);
        count = m_vecCamera.size();
    }
    return count > static_cast<size_t>(m_nPaneCount.load()) ? CSeqDisplay::PlayNext() : 0;
}

int CMultiSeqDisplay::PlayPrev()
{
    size_t count = 0;
    {
        std::scoped_lock lock(*m_pListMutex);
        count = m_vecCamera.size();
    }
    return count > static_cast<size_t>(m_nPaneCount.load()) ? CSeqDisplay::PlayPrev() : 0;
}

// The base sequence keeps whatever list it holds; derived kinds refill it.
int CMultiSeqDisplay::UpdatePlayList()
{
    return 0;
}

// The timer runs only when the list is longer than one page; the first page is shown either way,
// and a layout without panes shows nothing.
int CMultiSeqDisplay::StartPlay()
{
    InitThread(nullptr);
    UpdatePlayList();
    size_t count = 0;
    {
        std::scoped_lock lock(*m_pListMutex);
        count = m_vecCamera.size();
    }
    // No pane, or one page holding the whole list: nothing to cycle.
    const int panes = m_nPaneCount.load();
    if (panes > 0 && count > static_cast<size_t>(panes)) {
        StartThread();
    }
    if (SeqDisplayControl(kCmdNext, -1) != 0) {
        VYM_ERROR("SeqDisplayControl(SEQDISPLAY_PLAYNEXT) failed");
    }
    return 0;
}

// Retiring first makes every later step start nothing; the empty lock then waits out a step
// already inside its list section, and the stop waits for the timer unless called from it.
int CMultiSeqDisplay::StopPlay()
{
    Retire();
    {
        // A step that holds the list lock hands its panes over before the caller stops them.
        std::scoped_lock barrier(*m_pListMutex);
    }
    if (QThread::currentThread() != this) {
        StopThread();
    }
    return 0;
}

// Each step builds one CMTPlayTaskThread holding a page of watchable cameras, one per pane, and
// hands it to the pool; the next and prev cursors bracket the page just shown.
int CMultiSeqDisplay::SeqDisplayControl(int command, int /*param*/)
{
    if (command == kCmdStop || command == kCmdNone) {
        return 0;
    }
    if (command != kCmdNext && command != kCmdPrev) {
        return 2;
    }
    const int panes = m_nPaneCount.load();
    // A retired sequence opens no camera; a layout without panes plays nothing.
    if (m_bRetired.load() != 0 || panes <= 0) {
        NotifyResult(0);
        return 0;
    }
    // The stream follows the screen's layout, the pane count the view's.
    const int stream = LayoutStream(CSingleSeqDisplay::ScreenLayoutCode(m_nScreenId));
    UpdatePlayList();

    bool nothingToShow = false;
    {
        std::scoped_lock lock(*m_pListMutex);
        const int count = static_cast<int>(m_vecCamera.size());
        // Permission is checked once per camera per step, under the list lock.
        std::vector<char> permitted(static_cast<size_t>(count), 0);
        int allowed = 0;
        for (int i = 0; i < count; ++i) {
            permitted[static_cast<size_t>(i)] = MayWatch(m_vecCamera[static_cast<size_t>(i)]) ? 1 : 0;
            allowed += permitted[static_cast<size_t>(i)];
        }
        if (allowed == 0) {
            nothingToShow = true;
        } else {
            auto task = std::make_unique<CMTPlayTaskThread>(stream);
            auto queue = [&](int idx, int pane) {
                task->SetStartList(
                    CPlayParam(m_vecCamera[static_cast<size_t>(idx)], m_pWnd[pane], kPlayTypeSequence, stream, 0));
            };
            // The list may have shrunk since the cursors were set.
            auto wrap = [count](int index) { return ((index % count) + count) % count; };
            // Example: five watchable cameras, two panes, next cursor 0: the panes get 0 and 1,
            // prev cursor 4, next cursor 2; the following next shows 2 and 3, and a prev from
            // there shows 0 and 1 again.
            if (allowed > panes && command == kCmdNext) {
                for (int pane = 0; pane < panes; ++pane) {
                    int idx = wrap(m_nNextCursor);
                    // Ends because at least one camera is permitted.
                    while (permitted[static_cast<size_t>(idx)] == 0) {
                        idx = (idx + 1) % count;
                    }
                    if (pane == 0) {
                        m_nPrevCursor = (count + idx - 1) % count;
                    }
                    queue(idx, pane);
                    m_nNextCursor = (idx + 1) % count;
                }
            } else if (allowed > panes) {
                // Prev fills the panes from the last one back, so the page keeps list order from
                // the first pane to the last.
                for (int pane = panes - 1; pane >= 0; --pane) {
                    int idx = wrap(m_nPrevCursor);
                    while (permitted[static_cast<size_t>(idx)] == 0) {
                        idx = (count + idx - 1) % count;
                    }
                    if (pane == panes - 1) {
                        m_nNextCursor = (idx + 1) % count;
                    }
                    queue(idx, pane);
                    m_nPrevCursor = (count + idx - 1) % count;
                }
            } else {
                // When every watchable camera fits, they fill the first panes in list order and
                // the remaining panes get nothing; the cursors reset to the list's ends.
                int pane = 0;
                for (int idx = 0; idx < count; ++idx) {
                    if (permitted[static_cast<size_t>(idx)] != 0) {
                        queue(idx, pane++);
                    }
                }
                m_nNextCursor = 0;
                m_nPrevCursor = count - 1;
            }
            BeforeStepStart();
            // Checked under the list lock, which a stop takes after retiring: a step either hands
            // its panes over before the stop returns, or starts none.
            if (m_bRetired.load() == 0) {
                // Ownership passes to StartTask; in a retired step the unique_ptr deletes the
                // unqueued task.
                StartTask(task.release(), StartWaitMs());
            }
        }
    }
    // Announced after the list lock is released; the event's id is the screen.
    if (nothingToShow) {
        CDevice::sm_oPlayerSubject.Notify(CEventBean(CMultiSeqDisplay::kEventNothingToShow, m_nScreenId, 1, -1, -1));
    }
    NotifyResult(0);
    return 0;
}

CDefViewSeqDisplay::CDefViewSeqDisplay(int viewId) : m_nViewId(viewId)
{
    m_nPlayKind = kKind;
}

CDefViewSeqDisplay::~CDefViewSeqDisplay()
{
    StopThread();
}

int CDefViewSeqDisplay::StartPlay()
{
    // An absent view keeps the record's layout 0: one pane.
    CViewBean view;
    VymServiceHost()->ViewGetElement(m_nViewId, view);
    // The pane count comes from the view's layout before the base start reads it.
    m_nPaneCount = PaneCount(view.m_nLayout);
    VYM_DEBUG("CDefViewSeqDisplay::StartPlay[viewid:%d panes:%d]", m_nViewId, m_nPaneCount.load());
    return CMultiSeqDisplay::StartPlay();
}

int CDefViewSeqDisplay::StopPlay()
{
    return CMultiSeqDisplay::StopPlay();
}

// Every camera of every group, with groups and cameras in the facade's name order.
int CDefViewSeqDisplay::UpdatePlayList()
{
    std::list<CGroupBean> groups;
    VymServiceHost()->GroupQueryElement(groups, kNameOrder);
    std::scoped_lock lock(*m_pListMutex);
    m_vecCamera.clear();
    for (const CGroupBean& group : groups) {
        for (const CCameraBean& camera : group.m_oCameraList) {
            m_vecCamera.push_back(camera.m_ullCameraId);
        }
    }
    return 0;
}

CCustomViewSeqDisplay::CCustomViewSeqDisplay()
{
    m_nPlayKind = kKind;
}

CCustomViewSeqDisplay::~CCustomViewSeqDisplay()
{
    StopThread();
}

// Holds view ids rather than camera keys: each custom view's id is widened through unsigned int
// into a 64-bit slot, and GetCurrentViewId narrows it back.
int CCustomViewSeqDisplay::UpdatePlayList()
{
    std::list<CViewBean> views;
    VymServiceHost()->ViewQueryElement(views, kNameOrder);
    std::scoped_lock lock(*m_pListMutex);
    m_vecCamera.clear();
    for (const CViewBean& view : views) {
        if (view.m_nViewType == kCustomViewType) {
            m_vecCamera.push_back(static_cast<unsigned long long>(static_cast<unsigned int>(view.m_nViewId)));
        }
    }
    return 0;
}

int CCustomViewSeqDisplay::GetCurrentViewId() const
{
    std::scoped_lock lock(*m_pListMutex);
    if (m_nCurIndex < 0 || m_nCurIndex >= static_cast<int>(m_vecCamera.size())) {
        return -1;
    }
    return static_cast<int>(m_vecCamera[static_cast<size_t>(m_nCurIndex)]);
}

// Unlike the page sequence, the timer always starts; the view play gets the screen's pane windows
// before the first step.
int CCustomViewSeqDisplay::StartPlay()
{
    InitThread(nullptr);
    StartThread();
    {
        std::scoped_lock viewLock(m_oViewMutex);
        m_oViewPlay.SetPlayWnd(m_nScreenId, m_pWnd);
    }
    {
        std::scoped_lock lock(*m_pListMutex);
        m_nCurIndex = -1;
    }
    if (SeqDisplayControl(kCmdNext, -1) != 0) {
        VYM_ERROR("SeqDisplayControl(SEQDISPLAY_PLAYNEXT) failed");
    }
    return 0;
}

int CCustomViewSeqDisplay::StopPlay()
{
    Retire();
    {
        // A view start in progress finishes before the caller stops the panes.
        std::scoped_lock barrier(m_oViewMutex);
    }
    // A stop command on the sequence's own thread cannot wait for itself; the request ends it.
    if (QThread::currentThread() != this) {
        StopThread();
    }
    return 0;
}

// Next and prev move one view at a time, wrapping at the ends; stop retires and stops the whole
// sequence.
int CCustomViewSeqDisplay::SeqDisplayControl(int command, int /*param*/)
{
    if (command == kCmdNone) {
        return 0;
    }
    if (command == kCmdStop) {
        StopPlay();
        NotifyResult(0);
        return 0;
    }
    if (command != kCmdNext && command != kCmdPrev) {
        VYM_WARN("invalid command type(%d)", command);
        return 2;
    }
    if (m_bRetired.load() != 0) {
        NotifyResult(0);
        return 0;
    }
    UpdatePlayList();
    int viewId = -1;
    {
        std::scoped_lock lock(*m_pListMutex);
        const int count = static_cast<int>(m_vecCamera.size());
        if (count > 0) {
            // A cursor out of range counts as -1, so next opens the first view. Example: three
            // views, cursor 5: next plays view 0.
            const int current = m_nCurIndex < -1 || m_nCurIndex >= count ? -1 : m_nCurIndex;
            m_nCurIndex = command == kCmdNext ? (current + 1) % count : (count + current - 1) % count;
            viewId = static_cast<int>(m_vecCamera[static_cast<size_t>(m_nCurIndex)]);
        }
    }
    if (viewId == -1) {
        CDevice::sm_oPlayerSubject.Notify(CEventBean(CMultiSeqDisplay::kEventNothingToShow, m_nScreenId, 1, -1, -1));
        NotifyResult(0);
        return 0;
    }
    // Announced before the start, with the view id as the event's p1.
    CDevice::sm_oPlayerSubject.Notify(CEventBean(CMultiSeqDisplay::kEventViewShown, m_nScreenId, viewId, -1, -1));
    {
        // Steps from two threads take turns on the one view play; a stop waits for the turn.
        std::scoped_lock viewLock(m_oViewMutex);
        // Rechecked under the view mutex, which StopPlay takes after retiring, so no view starts
        // once the stop has returned.
        if (m_bRetired.load() == 0) {
            BeforeStepStart();
            m_oViewPlay.SetViewId(viewId);
            m_oViewPlay.StartPlay();
        }
    }
    NotifyResult(0);
    return 0;
}
