#pragma once

#include "common/common_export.h"
#include "mc/play/mc_multiplay.h"

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CPlayCtrl;

// A thread that cycles a list of cameras: every interval it takes one step forward, unless paused.
// The kinds below say what a step does.
class VYM_SVC_EXPORT CSeqDisplay : public QThread
{
public:
    static constexpr int kDefaultInterval = 20;  // seconds
    static constexpr int kCmdStop = 1;
    static constexpr int kCmdNone = 2;
    static constexpr int kCmdNext = 3;
    static constexpr int kCmdPrev = 4;

    CSeqDisplay();
    ~CSeqDisplay() override;

    CSeqDisplay(const CSeqDisplay&) = delete;
    CSeqDisplay& operator=(const CSeqDisplay&) = delete;

    // Seconds between two timer steps; below 1 is refused with 2.
    virtual int SetInterval(int seconds);
    virtual int GetInterval();
    virtual int IsPausing();
    // Toggles the pause; 0.
    virtual int PlayPause();
    // One step by hand; the timer restarts from it. The step's result.
    virtual int PlayNext();
    virtual int PlayPrev();
    virtual int InitThread(void* param);
    virtual int StartThread();
    // Ends the thread and waits for it; never from the display's own thread.
    virtual int StopThread();
    // Asks the thread to end without waiting for it; safe under any lock.
    void RequestStop();
    // As RequestStop, and no later step opens a camera: the pane has left the sequence.
    void Retire();
    virtual int SeqDisplayControl(int command, int index) = 0;
    virtual void NotifyResult(int result);
    int IsRetired() const;

    // The clock the timers' waits follow: the steady clock, or, once set manual, a clock that
    // stands still until AdvanceClock moves it (and wakes every waiting timer). For tests; 0.
    static int SetManualClock(int manual);
    static int AdvanceClock(int ms);
    // Called by every step after it chose its camera and before it starts it; for tests; 0.
    static int SetStepHook(std::function<void()> hook);

protected:
    void run() override;
    int ManualStep(int command);
    // Runs the step hook, if any.
    static void BeforeStepStart();
    // True once the interval since the last step or start has passed on the clock; false when a
    // manual step or a stop ends the wait.
    bool WaitInterval(int seconds);

    std::unique_ptr<std::recursive_mutex> m_pListMutex;
    std::vector<unsigned long long> m_vecCamera;
    int m_nCurIndex = 0;
    std::atomic<int> m_nInterval{kDefaultInterval};
    std::atomic<int> m_bPausing{0};
    int m_nStreamType = 255;
    std::atomic<int> m_nResult{0};
    std::mutex m_oWaitMutex;
    std::condition_variable m_oWaitCond;
    int m_bSkipWait = 0;          // guarded by m_oSkipMutex
    long long m_llWaitFrom = 0;   // clock time the next wait counts from; guarded by m_oSkipMutex
    std::mutex m_oSkipMutex;      // a standard mutex, so that race checkers see it
    std::atomic<int> m_bStop{0};  // set under m_oWaitMutex
    std::atomic<int> m_bRetired{0};
    std::atomic<int> m_bRunEnded{0};  // set by run as its last step
};

// The sequence of one pane: each step opens the next camera of the group the user may watch.
class VYM_SVC_EXPORT CSingleSeqDisplay : public CSeqDisplay
{
public:
    static constexpr int kRightLiveView = 100;

    CSingleSeqDisplay(CPlayCtrl* playCtrl, int groupId, void* window, int screenId);
    ~CSingleSeqDisplay() override;

    // 1 stop, 2 nothing, 3 next (or the camera at index), 4 previous; 2 for other commands.
    int SeqDisplayControl(int command, int index) override;
    // Starts the cycle at the camera at index (-1 or outside the list: the first permitted one).
    virtual int StartPlay(int streamType, int index);
    virtual int StopPlay();
    // Replays the current camera with the new stream type.
    virtual int SetStreamType(int streamType);

    int GetGroupId() const;
    // 0 with the current camera; 1 when the list is empty or no step chose a camera.
    int GetCurrentCamera(unsigned long long& camera) const;
    int UpdatePlayList();
    int SaveTvwallSeqInfo(int position) const;

    // The screen's current layout code; screens outside 0 to 5 answer the default layout 2.
    static int ScreenLayoutCode(int screenId);

private:
    int ChooseStreamType();

    int m_bStarted = 0;
    void* m_hWnd = nullptr;
    int m_nGroupId = -1;
    CPlayCtrl* m_pPlayCtrl = nullptr;  // not owned
    int m_nScreenId = 0;
};

// A sequence that fills every pane of a screen page by page. Steps run on the sequence's thread and
// on callers' threads; the list lock covers the list and both cursors.
class VYM_SVC_EXPORT CMultiSeqDisplay : public CSeqDisplay, public CMultiPlay
{
public:
    static constexpr int kPlayTypeSequence = 6;
    static constexpr int kEventViewShown = 27;
    static constexpr int kEventNothingToShow = 28;

    CMultiSeqDisplay();
    ~CMultiSeqDisplay() override;

    // Step only when the list holds more than one page; else 0 without stepping.
    int PlayNext() override;
    int PlayPrev() override;
    // 3 next page, 4 previous page; 1 and 2 do nothing; 2 for other commands.
    int SeqDisplayControl(int command, int param) override;
    // Fills the list, runs the thread when the list exceeds a page and shows the first page; 0.
    int StartPlay() override;
    // Retires the sequence, lets a step in progress hand over, ends the thread; 0.
    int StopPlay() override;
    virtual int UpdatePlayList();

    int GetPaneCount() const;

protected:
    std::atomic<int> m_nPaneCount{0};
    int m_nNextCursor = 0;  // guarded by the list lock
    int m_nPrevCursor = 0;  // guarded by the list lock
};

// Pages through the cameras of every group; the pane count is the given view's.
class VYM_SVC_EXPORT CDefViewSeqDisplay : public CMultiSeqDisplay
{
public:
    static constexpr int kKind = 0x1000;

    explicit CDefViewSeqDisplay(int viewId);
    ~CDefViewSeqDisplay() override;

    int StartPlay() override;
    int StopPlay() override;
    // Every group's cameras by name, group by group; a camera in two groups is listed twice.
    int UpdatePlayList() override;

private:
    int m_nViewId;
};

// Steps through the user's saved views, one whole view at a time.
class VYM_SVC_EXPORT CCustomViewSeqDisplay : public CSeqDisplay, public CMultiPlay
{
public:
    static constexpr int kKind = 0x1001;

    CCustomViewSeqDisplay();
    ~CCustomViewSeqDisplay() override;

    // 1 stop, 2 nothing, 3 next view, 4 previous view; 2 for other commands.
    int SeqDisplayControl(int command, int param) override;
    int StartPlay() override;
    // Retires the sequence, lets a view start in progress finish, ends the thread; 0.
    int StopPlay() override;
    // The saved views of type 1 by name.
    virtual int UpdatePlayList();
    // The view shown last, -1 before the first step.
    int GetCurrentViewId() const;

private:
    CViewPlay m_oViewPlay;  // guarded by m_oViewMutex
    std::mutex m_oViewMutex;
};
