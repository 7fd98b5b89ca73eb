/*
 * Exposes the service facade's play-window operations. Each call finds the window's CPlayCtrl
 * through the CPlayManager singleton and answers kNoPane when there is none. Forward wraps that
 * lookup, logging the miss, for calls that only pass one request through. Calls that check rights
 * or combine steps look the pane up themselves. Camera rights go through CheckPaneCamera, which
 * lets a pane with no device through and otherwise asks CFacadeRights about the pane's camera key.
 * Output pointers are checked with IsNull first, so a null one answers 2 before any pane is looked
 * up.
 */
#include "api/api_service.h"
#include "api/api_service_private.h"

#include "api/api_service_rights.h"
#include "common/api_log.h"
#include "mc/play/mc_multiplay.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "mc/play/mc_seqdisplay.h"
#include "mc/users/mc_session.h"
#include "records/api_data_event.h"
#include "records/api_data_record.h"
#include "records/api_data_stream.h"
#include "records/api_data_user.h"
#include "util/api_util.h"

#include <memory>

namespace {

// Returned whenever the window has no play control.
constexpr int kNoPane = 8;
constexpr int kNotSequence = 4;
// Bit of GetPlayKind that marks a sequence display; AvPausePlay needs this bit and a successful
// dynamic_cast to CSeqDisplay.
constexpr int kSeqDisplayKind = 0x1000;
// Right ids handed to the rights checks; kRightSmartSearch has the same value as the playback
// file's remote-play right (201).
constexpr int kRightSnapshot = 102;
constexpr int kRightLocalRecord = 103;
constexpr int kRightPtz = 101;
constexpr int kRightSmartSearch = 201;

// The window's play control, or null logged as the family answers it.
CPlayCtrl* PaneOf(void* window)
{
    CPlayCtrl* pane = CPlayManager::GetInstance()->GetPlayCtrl(window);
    if (pane == nullptr) {
        VYM_ERROR("GetPlayCtrl(%p) not found", window);
    }
    return pane;
}

// Logs and answers true for a null pointer; callers then return 2 without looking for the pane, so
// a null argument is never reported as a missing pane.
bool IsNull(const void* parameter)
{
    if (parameter == nullptr) {
        VYM_ERROR("invalid param, pParam is null");
        return true;
    }
    return false;
}

// Forwards one call to the window's play control: 8 without one.
template <class Call>
int Forward(void* window, Call&& call)
{
    CPlayCtrl* pane = PaneOf(window);
    // The lambda gets the pane by reference, and its int is returned unchanged; only the miss is
    // logged.
    return pane != nullptr ? call(*pane) : kNoPane;
}

// The right on the camera the pane shows. A pane that shows no camera (idle, a local file)
// exposes none, so nothing is checked for it.
unsigned long long PaneCameraKey(const CPlayCtrl& pane)
{
    // The same key serves the rights checks and AvSnapshot's snapshot-permission query.
    return CCommonUtil::MakeCameraId(pane.GetCurrentGroupId(), pane.GetCurrentDevId());
}

int CheckPaneCamera(const CPlayCtrl& pane, int right, const char* operation)
{
    // -1 marks a pane with no camera; 0 lets the caller go on.
    if (pane.GetCurrentDevId() == -1) {
        return 0;
    }
    // Any non-zero answer is a refusal, which the callers return unchanged.
    return CFacadeRights::CheckCamera(right, PaneCameraKey(pane), operation);
}

// Starts (flag 0) or stops (flag 1) the pane's local recording. A start or stop that fails
// leaves the flag as it was, so a pane that does not record never reports recording.
int ToggleRecording(CPlayCtrl& pane, int flag)
{
    // The flag is set before LocalRecord, which acts on it; on failure the saved value is
    // restored. For example, a stop (1) that fails on a recording pane (0) leaves the flag at 0.
    const int was = pane.GetLocalRecordStatus();
    pane.SetLocalRecordStatus(flag);
    const int result = pane.LocalRecord();
    if (result != 0) {
        pane.SetLocalRecordStatus(was);
    }
    return result;
}

}  // namespace

int CServiceManager::AvSnapshot(void* window, std::string& file)
{
    CPlayCtrl* pane = PaneOf(window);
    if (pane == nullptr) {
        return kNoPane;
    }
    // On the playback windows the smart-search right alone allows pictures too; the snapshot
    // right is asked there without a refusal logged.
    int allowed = 0;
    // Three cases. A playback window showing a camera, whose user lacks the snapshot right, is
    // checked for smart search. Any non-playback window is checked for the snapshot right. A
    // playback window whose user holds the snapshot right, or that shows no camera, is not
    // checked.
    if (IsPlayRecordWnd(window) == 1 && pane->GetCurrentDevId() != -1 &&
        CSession::QueryUserPermission(kRightSnapshot, PaneCameraKey(*pane)) != 1) {
        allowed = CheckPaneCamera(*pane, kRightSmartSearch, "AvSnapshot");
    } else if (IsPlayRecordWnd(window) != 1) {
        allowed = CheckPaneCamera(*pane, kRightSnapshot, "AvSnapshot");
    }
    if (allowed != 0) {
        return allowed;
    }
    // The file name is asked for only after a successful snapshot, so file is not touched here
    // when SnapShot fails.
    const int result = pane->SnapShot();
    if (result == 0) {
        pane->GetSnapshotFileName(file);
    }
    return result;
}

int CServiceManager::AvStartRecord(void* window)
{
    return Forward(window, [](CPlayCtrl& pane) {
        // Checked before ToggleRecording, so a refusal leaves the recording flag untouched.
        const int allowed = CheckPaneCamera(pane, kRightLocalRecord, "AvStartRecord");
        if (allowed != 0) {
            return allowed;
        }
        return ToggleRecording(pane, 0);
    });
}

int CServiceManager::AvStopRecord(void* window)
{
    // Open to everyone: it also ends recordings others or an alarm started.
    return Forward(window, [](CPlayCtrl& pane) { return ToggleRecording(pane, 1); });
}

int CServiceManager::AvPausePlay(void* window)
{
    // Held while used, so a screen stop cannot delete the play under the pause.
    if (const std::shared_ptr<CMultiPlay> multiPlay = CPlayManager::GetInstance()->GetMultiPlay(window)) {
        // A window with a multi-play never reaches its pane: it answers kNotSequence unless both
        // the kind bit and the type mark a sequence display.
        auto* sequence = dynamic_cast<CSeqDisplay*>(multiPlay.get());
        if ((multiPlay->GetPlayKind() & kSeqDisplayKind) == 0 || sequence == nullptr) {
            return kNotSequence;
        }
        return sequence->PlayPause();
    }
    // Only windows without a multi-play get here.
    return Forward(window, [](CPlayCtrl& pane) { return pane.PausePlay(); });
}

int CServiceManager::AvSpeedPlay(void* window, unsigned int speed)
{
    return Forward(window, [speed](CPlayCtrl& pane) { return pane.SpeedPlay(speed); });
}

int CServiceManager::AvGetSpeedPlay(void* window, unsigned int* speed)
{
    // 2 for a null output, before the pane is looked up.
    if (IsNull(speed)) {
        return 2;
    }
    return Forward(window, [speed](CPlayCtrl& pane) { return pane.GetPlaySpeed(speed); });
}

int CServiceManager::AvSetPlayTime(void* window, int time)
{
    return Forward(window, [time](CPlayCtrl& pane) { return pane.SetPlayedTime(time); });
}

int CServiceManager::AvSetFilePlayTime(void* window, int time)
{
    return Forward(window, [time](CPlayCtrl& pane) { return pane.SetFilePlayedTime(time); });
}

int CServiceManager::AvGetPlayTime(void* window, int* time)
{
    if (IsNull(time)) {
        return 2;
    }
    // Asked every cycle by the play-time worker: a window without control is not logged.
    CPlayCtrl* pane = CPlayManager::GetInstance()->GetPlayCtrl(window);
    if (pane == nullptr) {
        return kNoPane;
    }
    // GetPlayStatus's answer is not checked; state stays MURV_PLAY_IDLE unless that call writes
    // it.
    int state = MURV_PLAY_IDLE;
    pane->GetPlayStatus(&state);
    int played = -1;
    // Only local or remote recordings and files have a played time. A live or idle pane reports -1
    // with success, e.g. a live pane gives *time = -1 and answers 0.
    if (state == MURV_PLAY_LOCAL_RECORD || state == MURV_PLAY_REMOTE_RECORD || state == MURV_PLAY_FILE) {
        unsigned value = 0;
        const int result = pane->GetPlayedTime(&value);
        if (result != 0) {
            return result;
        }
        played = static_cast<int>(value);
    }
    *time = played;
    return 0;
}

int CServiceManager::AvGetFileTime(void* window, int* length)
{
    if (IsNull(length)) {
        return 2;
    }
    return Forward(window, [length](CPlayCtrl& pane) {
        // Starts at all ones, so a GetFileTime that succeeds without writing yields -1 after the
        // cast to int.
        unsigned value = static_cast<unsigned>(-1);
        const int result = pane.GetFileTime(&value);
        if (result != 0) {
            VYM_ERROR("GetPlayedTime failed(code:%d)", result);
            return result;
        }
        *length = static_cast<int>(value);
        return 0;
    });
}

int CServiceManager::AvSetIvaState(void* window, int state)
{
    return Forward(window, [state](CPlayCtrl& pane) { return pane.SetIvaState(state); });
}

int CServiceManager::AvGetIvaState(void* window, int& state)
{
    return Forward(window, [&state](CPlayCtrl& pane) { return pane.GetIvaState(state); });
}

int CServiceManager::AvDigitalZoom(void* window, int action, tagVyRect* rect)
{
    // A null rectangle shows the whole picture again.
    return Forward(window, [action, rect](CPlayCtrl& pane) { return pane.DigitalZoom(action, rect); });
}

int CServiceManager::NvrDigitalZoom(void* window, void* targetWindow, tagVyRect* rect, int whole)
{
    // Unlike AvDigitalZoom, a null rectangle is refused here with 2.
    if (IsNull(rect)) {
        return 2;
    }
    return Forward(window, [targetWindow, rect, whole](CPlayCtrl& pane) {
        return pane.NvrDigitalZoom(targetWindow, rect, whole);
    });
}

int CServiceManager::AvAreaZoom(void* window, int action, const CZoomAreaBean& area)
{
    CPlayCtrl* pane = PaneOf(window);
    if (pane == nullptr) {
        return kNoPane;
    }
    // The PTZ right is checked before the patrol is touched, so a refused zoom leaves the patrol
    // running.
    const int allowed = CheckPaneCamera(*pane, kRightPtz, "AvAreaZoom");
    if (allowed != 0) {
        return allowed;
    }
    // A patrol would move the camera away from the area at once. The zoom's right covers the
    // stop, so the unchecked body is called.
    const int devId = pane->GetCurrentDevId();
    CIpcCruiseStatus patrol;
    // The status query's answer is ignored; only m_nRunning decides whether a stop is sent.
    PtzGetCruiseStatus(devId, patrol);
    if (patrol.m_nRunning != 0) {
        // GotoCruise's answer is not checked, so event 12 with the device id and 4 goes out, and
        // the zoom goes on, whether or not the stop worked.
        d->GotoCruise(devId, patrol.m_nCruiseId, 0);
        d->serviceEvents.Notify(CEventBean(12, devId, 4, -1, -1));
    }
    return pane->AreaZoom(action, area);
}

int CServiceManager::AvGetDigitalStatus(void* window, int& status)
{
    return Forward(window, [&status](CPlayCtrl& pane) { return pane.GetDigitalStatus(status); });
}

int CServiceManager::AvSetDigitalStatus(void* window)
{
    return Forward(window, [](CPlayCtrl& pane) { return pane.SetDigitalStatus(); });
}

int CServiceManager::AvGetOpticsStatus(void* window, int& status)
{
    return Forward(window, [&status](CPlayCtrl& pane) { return pane.GetOpticsStatus(status); });
}

int CServiceManager::AvSetOpticsStatus(void* window)
{
    return Forward(window, [](CPlayCtrl& pane) { return pane.SetOpticsStatus(); });
}

int CServiceManager::AvGetAreaZoomStatus(void* window, int& status)
{
    return Forward(window, [&status](CPlayCtrl& pane) { return pane.GetAreaZoomStatus(status); });
}

int CServiceManager::AvSetMotionAreaStatus(void* window, int& status)
{
    return Forward(window, [&status](CPlayCtrl& pane) { return pane.SetMotionAreaStatus(status); });
}

int CServiceManager::AvSetMotionDetectMacro(void* window, short* cells, tagVyRect area, int count)
{
    // Only cells is checked for null; count and area are passed as given.
    if (IsNull(cells)) {
        return 2;
    }
    return Forward(window,
                   [cells, area, count](CPlayCtrl& pane) { return pane.SetMotionDetectMacro(cells, area, count); });
}

int CServiceManager::AvSetDrawWndSize(void* window, const tagVyRect& in, tagVyRect& out)
{
    return Forward(window, [&in, &out](CPlayCtrl& pane) { return pane.SetDrawWndSize(in, out); });
}

int CServiceManager::AvSetZoomOutDrawWndSize(void* window, const tagVyRect& in, tagVyRect& out)
{
    return Forward(window, [&in, &out](CPlayCtrl& pane) { return pane.SetZoomOutDrawWndSize(in, out); });
}

int CServiceManager::SetDrawClientSize(void* window, const tagVyRect& rect)
{
    return Forward(window, [&rect](CPlayCtrl& pane) { return pane.SetDrawClientSize(rect); });
}

int CServiceManager::AvVideoGetEncodeType(void* window, unsigned int* type)
{
    if (IsNull(type)) {
        return 2;
    }
    return Forward(window, [type](CPlayCtrl& pane) { return pane.GetVideoEncodeType(type); });
}

int CServiceManager::AvVideoGetPictureSize(void* window, unsigned int* width, unsigned int* height)
{
    // The || stops at the first null, so one error is logged even when both are null.
    if (IsNull(width) || IsNull(height)) {
        return 2;
    }
    return Forward(window, [width, height](CPlayCtrl& pane) { return pane.GetPictureSize(width, height); });
}

int CServiceManager::AvVideoGetStatistics(void* window, CStreamStatBean& statistics)
{
    CPlayCtrl* pane = PaneOf(window);
    if (pane == nullptr) {
        return kNoPane;
    }
    CPlayStatusBean status;
    // AvPlayGetStatus's answer is ignored; the bean's m_nPlayStatus alone decides whether
    // statistics are read.
    AvPlayGetStatus(window, status);
    if (status.m_nPlayStatus == MURV_PLAY_IDLE || status.m_nPlayStatus == MURV_PLAY_LIVE_REQUESTED) {
        return 1;  // nothing to measure
    }
    return pane->GetVideoParam(statistics);
}

int CServiceManager::AvVideoResetLostPacketRate(void* window)
{
    return Forward(window, [](CPlayCtrl& pane) { return pane.ResetLostPacketRate(); });
}

int CServiceManager::AvGetRenderScale(void* window, unsigned int& scale)
{
    return Forward(window, [&scale](CPlayCtrl& pane) { return pane.GetRenderScale(scale); });
}

int CServiceManager::AvSetRenderScale(void* window, unsigned int scale)
{
    return Forward(window, [scale](CPlayCtrl& pane) { return pane.SetRenderScale(scale); });
}
