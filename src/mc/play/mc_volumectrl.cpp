/*
 * Keeps the client's audio settings in atomics and publishes each change through one subject. The
 * SDK player is attached in the constructor, ahead of any observer added later through Attach.
 * Each setter stores its value before it notifies, so an observer that calls a getter while
 * handling the notice reads the new value. The single instance is built on first GetInstance
 * through CreateOnce.
 */
#include "mc/play/mc_volumectrl.h"

#include "common/api_log.h"
#include "common/common_singleton.h"
#include "mc/device/mc_player.h"

#include <new>

std::atomic<CVolumeCtrl*> CVolumeCtrl::sm_pInstance{nullptr};
std::mutex CVolumeCtrl::sm_oInstanceMutex;

namespace {

constexpr int kEventVolume = 24;
constexpr long long kObjectSpeaker = 0;
constexpr long long kObjectMic = 1;
constexpr long long kObjectSilence = 2;
constexpr long long kObjectMute = 3;

}  // namespace

CVolumeCtrl* CVolumeCtrl::GetInstance()
{
    // The nothrow form of new gives null instead of throwing when memory runs out; a null instance
    // is logged and returned as it is.
    CVolumeCtrl* instance =
        CreateOnce(sm_pInstance, sm_oInstanceMutex, [] { return new (std::nothrow) CVolumeCtrl(); });
    if (instance == nullptr) {
        VYM_ERROR("new CVolumeCtrl failed");
    }
    return instance;
}

CVolumeCtrl::CVolumeCtrl()
{
    // The player comes first: it applies a change before any page shows it.
    m_oSubject.Attach(CVodrelPlayer::GetInstance());
}

CVolumeCtrl::~CVolumeCtrl()
{
    // Drops every observer, including the player attached in the constructor.
    m_oSubject.Clear();
}

int CVolumeCtrl::Attach(IObserver<CEventBean>* observer)
{
    return m_oSubject.Attach(observer);
}

int CVolumeCtrl::Detach(IObserver<CEventBean>* observer)
{
    return m_oSubject.Detach(observer);
}

void CVolumeCtrl::SetSpeakerVolume(long long streamHandle, int volume)
{
    VYM_DEBUG("call CVolumeCtrl::SetSpeakerVolume[streamhandle:%lld volume:%d]", streamHandle, volume);
    m_nSpeakerVolume = volume;
    // Only the speaker notice carries a stream handle in p2; the microphone, silence and mute
    // notices put -1 there.
    m_oSubject.Notify(CEventBean(kEventVolume, kObjectSpeaker, volume, streamHandle, -1));
}

void CVolumeCtrl::SetMicVolume(int volume)
{
    VYM_DEBUG("call CVolumeCtrl::SetMicVolume[volume:%d]", volume);
    m_nMicVolume = volume;
    m_oSubject.Notify(CEventBean(kEventVolume, kObjectMic, volume, -1, -1));
}

void CVolumeCtrl::SetSilence(int flag)
{
    VYM_DEBUG("call CVolumeCtrl::SetSilence[flag:%d]", flag);
    m_nSilence = flag;
    m_oSubject.Notify(CEventBean(kEventVolume, kObjectSilence, flag, -1, -1));
}

void CVolumeCtrl::SetMute(int flag)
{
    VYM_DEBUG("call CVolumeCtrl::SetMute[flag:%d]", flag);
    m_nMute = flag;
    m_oSubject.Notify(CEventBean(kEventVolume, kObjectMute, flag, -1, -1));
}

int CVolumeCtrl::GetSpeakerVolume() const
{
    // Atomic loads let a getter run on any thread while a setter on another thread writes.
    return m_nSpeakerVolume.load();
}

int CVolumeCtrl::GetMicVolume() const
{
    return m_nMicVolume.load();
}

int CVolumeCtrl::IsMute() const
{
    return m_nMute.load();
}
