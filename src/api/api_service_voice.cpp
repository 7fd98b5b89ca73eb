// The facade's audio: a pane's sound, talk with one camera, the broadcast, and the volumes.

#include "api/api_service.h"
#include "api/api_service_private.h"

#include "api/api_service_rights.h"
#include "common/api_log.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "mc/play/mc_voicemanager.h"
#include "mc/play/mc_volumectrl.h"
#include "records/api_data_misc.h"

namespace {

// Permission codes checked by CFacadeRights before a talk starts and before the broadcast list is
// replaced.
constexpr int kRightTalk = 500;
constexpr int kRightBroadcast = 501;

// The volume singleton's call, or 1 when it could not be made.
template <class Call>
int OnVolume(Call call)
{
    CVolumeCtrl* volume = CVolumeCtrl::GetInstance();
    if (volume == nullptr) {
        VYM_ERROR("volume control not available");
        return 1;
    }
    call(*volume);
    return 0;
}

// Logs and returns 2, the facade's code for a null out-parameter.
int NullParam()
{
    VYM_ERROR("invalid param, pParam is null");
    return 2;
}

}  // namespace

int CServiceManager::AvSoundOpen(void* window, int reopen)
{
    CPlayCtrl* pane = CPlayManager::GetInstance()->GetPlayCtrl(window);
    if (pane == nullptr) {
        VYM_ERROR("GetPlayCtrl(%p) not found", window);
        // 8 means no play control is registered for this window.
        return 8;
    }
    const int groupId = pane->GetCurrentGroupId();
    const int devId = pane->GetCurrentDevId();
    const long long streamHandle = pane->GetCurrentStreamHandle();
    // Both ids at -1 mean the pane shows no camera.
    if (groupId == -1 && devId == -1) {
        // No camera: only a local file carries a sound of its own.
        if (pane->GetPlayType() == MURV_PLAY_FILE) {
            return CVoiceManager::GetInstance()->StartFileSound(window, streamHandle, reopen);
        }
        // A pane with neither a camera nor a local file has no sound to open, which is not treated
        // as an error.
        return 0;
    }
    // The voice manager keys the sound by a camera id built from the pane's group and device ids,
    // together with the window it plays in.
    CVoiceInfo info(CVoiceManager::CameraId(groupId, devId), window);
    return CVoiceManager::GetInstance()->StartSound(info, streamHandle, reopen);
}

int CServiceManager::AvSoundClose(int silent) const
{
    return CVoiceManager::GetInstance()->StopSound(silent);
}

int CServiceManager::AvVoiceStartTalk(unsigned long long cameraKey, void* window) const
{
    // A nonzero refusal from the rights check is returned unchanged, before the voice manager is
    // touched.
    if (const int refused = CFacadeRights::CheckCamera(kRightTalk, cameraKey, "AvVoiceStartTalk")) {
        return refused;
    }
    CVoiceInfo info(cameraKey, window);
    return CVoiceManager::GetInstance()->StartTalk(info);
}

int CServiceManager::AvVoiceStopTalk() const
{
    return CVoiceManager::GetInstance()->StopTalk(0);
}

int CServiceManager::AvVoiceGetBroadcastList(std::list<unsigned long long>& cameras) const
{
    return CVoiceManager::GetInstance()->GetBroadcastList(cameras);
}

int CServiceManager::AvVoiceSetBroadcastList(std::list<unsigned long long>& cameras) const
{
    // Checked before the manager ends the broadcasts the new list leaves out.
    if (const int refused = CFacadeRights::CheckCameras(kRightBroadcast, cameras, "AvVoiceSetBroadcastList")) {
        return refused;
    }
    return CVoiceManager::GetInstance()->SetBroadcastList(cameras);
}

int CServiceManager::AvVoiceStopAllBroadcast() const
{
    return CVoiceManager::GetInstance()->DelAllBroadcast();
}

int CServiceManager::AvVoiceGetTalkStatus(int& talk) const
{
    // The manager's flag is copied as is; the call always reports success.
    talk = CVoiceManager::GetInstance()->IsTalk();
    return 0;
}

int CServiceManager::AvVoiceGetBroadcastStatus(int& broadcast) const
{
    broadcast = CVoiceManager::GetInstance()->IsBroadcast();
    return 0;
}

int CServiceManager::AvVoiceSetSpeakerVolume(void* /*window*/, int volume) const
{
    // The talk's speaker comes first; without talk or pane sound there is nothing to set.
    CVoiceManager* voice = CVoiceManager::GetInstance();
    // -1 stands for no stream. It stays -1 when neither a talk nor a pane sound is active.
    long long handle = -1;
    if (voice->IsTalk() != 0) {
        handle = voice->GetTalkStreamHandle();
    } else if (voice->IsSound() != 0) {
        handle = voice->GetSoundStreamHandle();
    }
    if (handle == -1) {
        // With no active stream the call reports success without changing any volume.
        return 0;
    }
    return OnVolume([handle, volume](CVolumeCtrl& control) { control.SetSpeakerVolume(handle, volume); });
}

int CServiceManager::AvVoiceGetSpeakerVolume(int* volume) const
{
    if (volume == nullptr) {
        return NullParam();
    }
    // The out-parameter is written only when the volume singleton exists; otherwise it keeps its
    // old value and 1 is returned.
    return OnVolume([volume](CVolumeCtrl& control) { *volume = control.GetSpeakerVolume(); });
}

int CServiceManager::AvVoiceSetMicVolume(int volume) const
{
    return OnVolume([volume](CVolumeCtrl& control) { control.SetMicVolume(volume); });
}

int CServiceManager::AvVoiceGetMicVolume(int* volume) const
{
    if (volume == nullptr) {
        return NullParam();
    }
    return OnVolume([volume](CVolumeCtrl& control) { *volume = control.GetMicVolume(); });
}

int CServiceManager::AvVoiceSetSilence(int flag) const
{
    return OnVolume([flag](CVolumeCtrl& control) { control.SetSilence(flag); });
}

int CServiceManager::AvVoiceSetMute(int flag) const
{
    return OnVolume([flag](CVolumeCtrl& control) { control.SetMute(flag); });
}
