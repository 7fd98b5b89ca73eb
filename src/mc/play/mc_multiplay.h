#pragma once

#include "common/common_export.h"

#include <list>
#include <map>

class CMTPlayTaskThread;

// A play that fills the panes of one screen at once (a group, a view, an alarm's cameras, a
// sequence over several panes). The base holds the screen's window table; each kind decides
// which camera goes into which pane. The panes then start in parallel on the global pool and
// belong to their play controls: they run on after the object is gone.
class VYM_SVC_EXPORT CMultiPlay
{
public:
    static constexpr int kWindowCount = 64;
    static constexpr int kRightLiveView = 100;
    static constexpr int kPlayTypeLive = 2;
    // The longest a group or alarm-view play waits for its own pane starts.
    static constexpr int kStartWaitMs = 500;
    // Replaces that wait (kStartWaitMs unless set) and returns the previous one; tests lengthen it.
    static int SetStartWaitMs(int ms);

    CMultiPlay();
    virtual ~CMultiPlay();

    CMultiPlay(const CMultiPlay&) = delete;
    CMultiPlay& operator=(const CMultiPlay&) = delete;

    virtual int StartPlay() = 0;
    virtual int StopPlay() = 0;

    // Stores the screen id and copies the screen's kWindowCount window handles (a null table
    // clears them).
    void SetPlayWnd(int screenId, void** windows);
    // 1 when the window is one of the screen's windows, else 0 (also for a null window).
    int CheckPlayWnd(void* window) const;
    int GetScreenId() const;
    // 0 group and alarm-view play, 1 view play, 0x1000 and 0x1001 the sequence displays; -1 unset.
    int GetPlayKind() const;

    // The pane count of a layout code, kept within the window table (0 to kWindowCount).
    static int PaneCount(int layout);
    // The stream a layout code asks for: 0 main, 1 sub, 255 automatic.
    static int LayoutStream(int layout);

protected:
    // The wait for a play's own pane starts: kStartWaitMs unless a test set another.
    static int StartWaitMs();
    // Starts the task on the global pool under the task lock; with waitMs > 0 the lock is held
    // until the task's own pane starts have run or waitMs passed. The task is the pool's then.
    static void StartTask(CMTPlayTaskThread* task, int waitMs);
    // Queues the cameras in order into the free panes, up to count panes: a camera without the
    // live-view right, or the all-ones id of an unknown camera, takes no pane.
    void QueueCameras(CMTPlayTaskThread& task, const std::list<unsigned long long>& cameras, int count,
                      int stream) const;

    void* m_pWnd[kWindowCount];
    int m_nScreenId = -1;
    int m_nPlayKind = -1;
};

// The cameras of one group, by name.
class VYM_SVC_EXPORT CGroupPlay : public CMultiPlay
{
public:
    CGroupPlay(int groupId, int layout);
    // 0 always; a group that does not exist starts nothing.
    int StartPlay() override;
    int StopPlay() override;

private:
    int m_nGroupId;
    int m_nLayout;
};

// An explicit list of cameras, in the caller's order.
class VYM_SVC_EXPORT CAlarmViewPlay : public CMultiPlay
{
public:
    CAlarmViewPlay(std::list<unsigned long long>& cameraIds, int layout);
    // 0 always.
    int StartPlay() override;
    int StopPlay() override;

private:
    std::list<unsigned long long> m_lstCameraId;
    int m_nLayout;
};

// A saved view. Each start first stops the panes of this object's previous start.
class VYM_SVC_EXPORT CViewPlay : public CMultiPlay
{
public:
    CViewPlay();
    void SetViewId(int viewId);
    int GetViewId() const;
    // 0, or the view lookup's code (nothing stopped or started then).
    int StartPlay() override;
    int StopPlay() override;
    // Panes of the last start.
    int GetWndCount() const;

private:
    // Window index to camera of a default view: the permitted cameras of every group, by name.
    static std::map<int, unsigned long long> DefaultViewCameras(int count);

    int m_nViewId = -1;
    int m_nWndCount = 0;
};
