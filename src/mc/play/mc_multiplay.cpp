/*
 * Fills the panes of one screen with live streams. Each play kind builds a camera list, filters it
 * by the live-view right, pairs the cameras with the screen's window table and hands one play task
 * to the pool. The window table comes from SetPlayWnd and must be set before StartPlay. Every
 * start goes through StartTask, which serializes starts on the global task lock. Group and
 * alarm-view plays then wait up to a process-wide, atomically stored time for their own panes; a
 * view play first stops its previous panes synchronously and does not wait. StopPlay does nothing
 * in all three kinds.
 */
#include "mc/play/mc_multiplay.h"

#include "common/api_log.h"
#include "common/common_servicehost.h"
#include "common/common_countlatch.h"
#include "mc/play/mc_playtask.h"
#include "mc/users/mc_session.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"
#include "util/api_util.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

namespace {

// The all-ones id marks an unknown camera or a window with no camera.
constexpr unsigned long long kNoCamera = static_cast<unsigned long long>(-1);
// Stream code for automatic choice, also the value kept when a layout names no stream.
constexpr int kAutoStream = 255;
constexpr int kNameOrder = 1;
constexpr int kKindGroup = 0;
constexpr int kKindView = 1;

// Shared by every play in the process; atomic so a test can change it while plays start on other
// threads.
std::atomic<int> g_nStartWaitMs{CMultiPlay::kStartWaitMs};

bool MayWatch(unsigned long long camera)
{
    return CSession::QueryUserPermission(CMultiPlay::kRightLiveView, camera) != 0;
}

}  // namespace

CMultiPlay::CMultiPlay() : m_pWnd{} {}

CMultiPlay::~CMultiPlay() = default;

void CMultiPlay::SetPlayWnd(int screenId, void** windows)
{
    m_nScreenId = screenId;
    if (windows == nullptr) {
        std::fill(m_pWnd, m_pWnd + kWindowCount, nullptr);
        return;
    }
    // Exactly kWindowCount handles are read, so the caller's table must hold at least that many
    // entries.
    std::copy(windows, windows + kWindowCount, m_pWnd);
}

int CMultiPlay::CheckPlayWnd(void* window) const
{
    if (window == nullptr) {
        return 0;
    }
    // A linear scan of all 64 entries, including slots never set; null was excluded above, so
    // cleared slots never match.
    return std::find(m_pWnd, m_pWnd + kWindowCount, window) != m_pWnd + kWindowCount ? 1 : 0;
}

int CMultiPlay::GetScreenId() const
{
    return m_nScreenId;
}

int CMultiPlay::GetPlayKind() const
{
    return m_nPlayKind;
}

int CMultiPlay::PaneCount(int layout)
{
    // A stored custom split may name any count; the screen has kWindowCount panes.
    return std::clamp(CCommonUtil::GetWndCountByViewLayout(layout), 0, kWindowCount);
}

int CMultiPlay::LayoutStream(int layout)
{
    int stream = kAutoStream;
    CCommonUtil::SwitchStreamId(layout, stream);
    return stream;
}

// exchange swaps the value atomically and returns the old one, so a test can restore it
// afterwards.
int CMultiPlay::SetStartWaitMs(int ms)
{
    return g_nStartWaitMs.exchange(ms);
}

int CMultiPlay::StartWaitMs()
{
    return g_nStartWaitMs.load();
}

void CMultiPlay::StartTask(CMTPlayTaskThread* task, int waitMs)
{
    // The latch is taken as a shared pointer before the start, because after StartTask the task
    // belongs to the pool; the shared pointer keeps the latch alive for the wait.
    const std::shared_ptr<CCountLatch> started = task->GetStartLatch();
    // Holding the task lock through the wait keeps another play from starting its panes until this
    // task's starts have run or the wait has expired.
    std::scoped_lock lock(gTaskCriticalSecetion);
    task->StartTask();
    if (waitMs > 0 && !started->Wait(waitMs)) {
        VYM_WARN("pane starts still running after %d ms", waitMs);
    }
}

void CMultiPlay::QueueCameras(CMTPlayTaskThread& task, const std::list<unsigned long long>& cameras, int count,
                              int stream) const
{
    // pane counts only queued cameras, so a skipped camera leaves its pane to the next one: with
    // cameras A, unknown, B and count 2, A takes pane 0 and B pane 1.
    int pane = 0;
    for (unsigned long long camera : cameras) {
        if (pane >= count) {
            break;
        }
        if (camera == kNoCamera || !MayWatch(camera)) {
            continue;
        }
        // The last argument 0 marks the stream as not fixed, unlike view-play panes with a chosen
        // stream.
        task.SetStartList(CPlayParam(camera, m_pWnd[pane], kPlayTypeLive, stream, 0));
        ++pane;
    }
}

// ---- group play

CGroupPlay::CGroupPlay(int groupId, int layout) : m_nGroupId(groupId), m_nLayout(layout)
{
    m_nPlayKind = kKindGroup;
}

int CGroupPlay::StartPlay()
{
    VYM_DEBUG("call CGroupPlay::StartPlay[groupid:%d layout:%d]", m_nGroupId, m_nLayout);
    const int count = PaneCount(m_nLayout);
    const int stream = LayoutStream(m_nLayout);
    std::list<CCameraBean> members;
    // Members come sorted by name; an unknown group yields an empty list and a task with nothing
    // to start.
    VymServiceHost()->GroupGetCameraList(m_nGroupId, members, kNameOrder);
    std::list<unsigned long long> cameras;
    for (const CCameraBean& member : members) {
        cameras.push_back(member.m_ullCameraId);
    }
    // The task stays in a unique_ptr until StartTask takes it, so it is freed if queueing throws.
    auto task = std::make_unique<CMTPlayTaskThread>(stream);
    QueueCameras(*task, cameras, count, stream);
    StartTask(task.release(), StartWaitMs());
    return 0;
}

int CGroupPlay::StopPlay()
{
    return 0;
}

// ---- alarm-view play

CAlarmViewPlay::CAlarmViewPlay(std::list<unsigned long long>& cameraIds, int layout)
    : m_lstCameraId(cameraIds), m_nLayout(layout)
{
    // Uses the group kind, 0, so kind checks treat it like a group play.
    m_nPlayKind = kKindGroup;
}

int CAlarmViewPlay::StartPlay()
{
    VYM_DEBUG("call CAlarmViewPlay::StartPlay[count:%d layout:%d]", static_cast<int>(m_lstCameraId.size()), m_nLayout);
    const int count = PaneCount(m_nLayout);
    const int stream = LayoutStream(m_nLayout);
    std::list<unsigned long long> cameras;
    for (unsigned long long id : m_lstCameraId) {
        // A camera the group store does not know keeps the all-ones id, which takes no pane.
        CCameraBean camera;
        if (VymServiceHost()->GroupGetCamera(id, camera) != 0) {
            VYM_WARN("camera(id:%llu) not found", id);
            continue;
        }
        cameras.push_back(camera.m_ullCameraId);
    }
    auto task = std::make_unique<CMTPlayTaskThread>(stream);
    QueueCameras(*task, cameras, count, stream);
    StartTask(task.release(), StartWaitMs());
    return 0;
}

int CAlarmViewPlay::StopPlay()
{
    return 0;
}

// ---- view play

CViewPlay::CViewPlay()
{
    m_nPlayKind = kKindView;
}

void CViewPlay::SetViewId(int viewId)
{
    m_nViewId = viewId;
}

int CViewPlay::GetViewId() const
{
    return m_nViewId;
}

int CViewPlay::GetWndCount() const
{
    return m_nWndCount;
}

// Windows are numbered from 0 over permitted cameras only, group by group, and the walk stops once
// count windows are filled; count 0 gives an empty map.
std::map<int, unsigned long long> CViewPlay::DefaultViewCameras(int count)
{
    std::map<int, unsigned long long> cameras;
    std::list<CGroupBean> groups;
    VymServiceHost()->GroupQueryElement(groups, kNameOrder);
    int window = 0;
    for (const CGroupBean& group : groups) {
        for (const CCameraBean& camera : group.m_oCameraList) {
            if (window >= count) {
                return cameras;
            }
            if (MayWatch(camera.m_ullCameraId)) {
                cameras[window++] = camera.m_ullCameraId;
            }
        }
    }
    return cameras;
}

int CViewPlay::StartPlay()
{
    VYM_DEBUG("call CViewPlay::StartPlay[viewid:%d]", m_nViewId);
    CViewBean view;
    const int found = VymServiceHost()->ViewGetElement(m_nViewId, view);
    if (found != 0) {
        VYM_ERROR("ViewGetElement(viewid:%d) failed", m_nViewId);
        return found;
    }

    // Only the panes of this object's previous start are stopped, 0 to m_nWndCount - 1; none are
    // stopped on the first start.
    if (m_nWndCount > 0) {
        CMTStopTaskThread stopTask;
        for (int pane = 0; pane < m_nWndCount; ++pane) {
            stopTask.SetStopList(m_pWnd[pane]);
        }
        std::scoped_lock lock(gTaskCriticalSecetion);
        // The stop thread runs and is joined under the task lock, so it cannot interleave with
        // another play's start under that lock.
        stopTask.start(QThread::InheritPriority);
        stopTask.wait();
    }

    const int count = PaneCount(view.m_nLayout);
    // Stored before starting, so the next StartPlay stops this layout's panes.
    m_nWndCount = count;
    const int stream = LayoutStream(view.m_nLayout);
    auto task = std::make_unique<CMTPlayTaskThread>(stream);

    const bool defaultView = view.m_nViewType == 0;
    // A default view, type 0, takes the permitted cameras of all groups by name; any other type
    // uses its stored window map.
    const std::map<int, unsigned long long> cameras = defaultView ? DefaultViewCameras(count) : view.m_oCameraMap;
    for (const auto& entry : cameras) {
        const int window = entry.first;
        // Stored views may hold any index; only the screen's table is addressed.
        if (window < 0 || window >= kWindowCount) {
            VYM_WARN("view(id:%d) window %d outside the screen", m_nViewId, window);
            continue;
        }
        // A window beyond the layout (a custom split made smaller later) is hidden, and the next start
        // stops only the layout's panes: it would stream on unseen.
        if (window >= count) {
            continue;
        }
        if (entry.second == kNoCamera || !MayWatch(entry.second)) {
            continue;
        }
        int paneStream = stream;
        int fixed = 0;
        if (!defaultView) {
            const auto wanted = view.m_oStreamMap.find(window);
            // A stored stream other than 255 pins the pane's stream and is passed with fixed 1; a
            // missing entry or 255 keeps the layout's stream.
            if (wanted != view.m_oStreamMap.end() && wanted->second != static_cast<unsigned long long>(kAutoStream)) {
                paneStream = static_cast<int>(wanted->second);
                fixed = 1;
            }
        }
        task->SetStartList(CPlayParam(entry.second, m_pWnd[window], kPlayTypeLive, paneStream, fixed));
    }
    // Wait 0: the view play returns as soon as the task is started.
    StartTask(task.release(), 0);
    return 0;
}

int CViewPlay::StopPlay()
{
    return 0;
}
