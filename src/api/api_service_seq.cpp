// The facade's sequence displays and the plays that fill a whole screen (group, alarm cameras,
// saved views).

#include "api/api_service.h"
#include "api/api_service_private.h"

#include "common/api_log.h"
#include "mc/play/mc_multiplay.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "mc/play/mc_playtask.h"
#include "mc/play/mc_seqdisplay.h"

#include <memory>
#include <mutex>
#include <new>

namespace {

constexpr int kInvalidScreen = 5000;
constexpr int kNotSequence = 4;
constexpr int kNoPlayCtrl = 8;
constexpr int kSequenceKind = 0x1000;
constexpr int kViewShow = 0;
constexpr int kViewCycle = 1;
constexpr int kAllViews = -1;

// The sequence part of a screen-wide play, null when the play is no sequence display.
CSeqDisplay* SequenceOf(const std::shared_ptr<CMultiPlay>& play)
{
    if ((play->GetPlayKind() & kSequenceKind) == 0) {
        return nullptr;
    }
    return dynamic_cast<CSeqDisplay*>(play.get());
}

// One step or interval call on the pane's sequence: the screen-wide sequence the pane belongs to,
// else the pane's own. The screen-wide play is held for the call, so a screen stop on another
// thread cannot free it under the step.
template <class OnScreen, class OnPane>
int OnSequence(void* window, OnScreen onScreen, OnPane onPane)
{
    CPlayManager* plays = CPlayManager::GetInstance();
    if (const std::shared_ptr<CMultiPlay> play = plays->GetMultiPlay(window)) {
        CSeqDisplay* sequence = SequenceOf(play);
        return sequence != nullptr ? onScreen(*sequence) : kNotSequence;
    }
    CPlayCtrl* pane = plays->GetPlayCtrl(window);
    if (pane == nullptr) {
        VYM_ERROR("GetPlayCtrl(%p) not found", window);
        return kNoPlayCtrl;
    }
    return onPane(*pane);
}

// Gives the play the screen's 64 panes and starts it.
void StartOnScreen(CMultiPlay& play, int screen, const CScreenWindows& screens)
{
    CScreenWindows::Row row = screens.GetRow(screen);
    play.SetPlayWnd(screen, row.data());
    play.StartPlay();
}

}  // namespace

int CServiceManager::AvSeqDisplay(int groupId, int screen, void* window, int stream)
{
    CPlayManager* plays = CPlayManager::GetInstance();
    int playScreen = -1;
    if (plays->GetMultiplayScreenId(window, &playScreen) == 0) {
        AvStopPlay(playScreen);
        screen = playScreen;
    }
    VYM_DEBUG("CServiceManager::AvSeqDisplay");
    CPlayCtrl* pane = plays->GetOrCreatePlayCtrl(window);
    return pane->StartPlay(groupId, window, screen, stream, -1);
}

int CServiceManager::AvSeqDisplaySetStreamType(void* window, int stream)
{
    CPlayCtrl* pane = CPlayManager::GetInstance()->GetPlayCtrl(window);
    if (pane == nullptr) {
        VYM_ERROR("playCtrl not found(hWnd:%p)", window);
        return 1;
    }
    return pane->ChangeStream(stream);
}

int CServiceManager::AvSeqDisplayNext(void* window)
{
    return OnSequence(
        window, [](CSeqDisplay& sequence) { return sequence.PlayNext(); },
        [](CPlayCtrl& pane) { return pane.SwitchNext(1); });
}

int CServiceManager::AvSeqDisplayPrev(void* window)
{
    return OnSequence(
        window, [](CSeqDisplay& sequence) { return sequence.PlayPrev(); },
        [](CPlayCtrl& pane) { return pane.SwitchNext(0); });
}

int CServiceManager::AvSeqDisplaySetInterval(void* window, int seconds)
{
    return OnSequence(
        window,
        [seconds](CSeqDisplay& sequence) {
            sequence.SetInterval(seconds);
            return 0;
        },
        [seconds](CPlayCtrl& pane) {
            pane.SetSwitchInterval(seconds);
            return 0;
        });
}

int CServiceManager::AvSeqDisplayGetInterval(void* window, int* seconds)
{
    if (seconds == nullptr) {
        VYM_ERROR("invalid param, pParam is null");
        return 2;
    }
    return OnSequence(
        window,
        [seconds](CSeqDisplay& sequence) {
            *seconds = sequence.GetInterval();
            return 0;
        },
        [seconds](CPlayCtrl& pane) {
            *seconds = pane.GetSwitchInterval();
            return 0;
        });
}

int CServiceManager::AvGroupPlay(int screen, int groupId, int stream)
{
    if (!CScreenWindows::ValidScreen(screen)) {
        VYM_WARN("screen id(%d) is invalid", screen);
        return kInvalidScreen;
    }
    // The panes it starts belong to their play controls; the play object is done with then.
    CGroupPlay play(groupId, stream);
    StartOnScreen(play, screen, d->screens);
    return 0;
}

int CServiceManager::AlarmViewGroupPlay(int screen, std::list<unsigned long long> cameras, int stream)
{
    if (!CScreenWindows::ValidScreen(screen)) {
        VYM_WARN("screen id(%d) is invalid", screen);
        return kInvalidScreen;
    }
    CAlarmViewPlay play(cameras, stream);
    StartOnScreen(play, screen, d->screens);
    return 0;
}

int CServiceManager::AvViewPlay(int screen, int viewId, int mode)
{
    if (!CScreenWindows::ValidScreen(screen)) {
        VYM_WARN("screen id(%d) is invalid", screen);
        return kInvalidScreen;
    }
    if (mode == kViewShow) {
        CViewPlay play;
        play.SetViewId(viewId);
        StartOnScreen(play, screen, d->screens);
        return 0;
    }
    if (mode != kViewCycle) {
        VYM_WARN("invalid param");
        return 2;
    }
    std::shared_ptr<CMultiPlay> cycle;
    if (viewId == kAllViews) {
        cycle.reset(new (std::nothrow) CCustomViewSeqDisplay());
    } else {
        cycle.reset(new (std::nothrow) CDefViewSeqDisplay(viewId));
    }
    if (!cycle) {
        VYM_ERROR("new object failed");
        return 1;
    }
    StartOnScreen(*cycle, screen, d->screens);
    // A cycle the program did not stop first would otherwise run on unseen over the same panes.
    if (const std::shared_ptr<CMultiPlay> replaced = CPlayManager::GetInstance()->AttachMultiPlay(screen, cycle)) {
        replaced->StopPlay();
    }
    return 0;
}
