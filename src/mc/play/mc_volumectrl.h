#pragma once

#include "common/common_export.h"
#include "common/common_observer.h"
#include "records/api_data_event.h"

#include <atomic>
#include <mutex>

// The client's audio settings: speaker and microphone volume, silence and mute. Every change is
// published as event 24 (object id 0 speaker, 1 microphone, 2 silence, 3 mute; the value in p1);
// the SDK player is the first observer and turns the event into device-SDK calls, GUI pages follow.
class VYM_SVC_EXPORT CVolumeCtrl
{
public:
    // The process-wide instance, created on first use and never destroyed; null when it could not
    // be made.
    static CVolumeCtrl* GetInstance();

    // The subject's codes: 0, 2 null, 7 already attached / 8 not attached.
    int Attach(IObserver<CEventBean>* observer);
    int Detach(IObserver<CEventBean>* observer);

    // The stream handle goes in p2 so that the player knows which stream to change.
    void SetSpeakerVolume(long long streamHandle, int volume);
    void SetMicVolume(int volume);
    void SetSilence(int flag);
    void SetMute(int flag);

    int GetSpeakerVolume() const;
    int GetMicVolume() const;
    int IsMute() const;

    CVolumeCtrl(const CVolumeCtrl&) = delete;
    CVolumeCtrl& operator=(const CVolumeCtrl&) = delete;

protected:
    CVolumeCtrl();
    virtual ~CVolumeCtrl();

private:
    CSubject<CEventBean> m_oSubject;
    // Setters run on the GUI thread and on facade task threads; the player reads on either.
    std::atomic<int> m_nSpeakerVolume{255};
    std::atomic<int> m_nMicVolume{255};
    std::atomic<int> m_nMute{0};
    std::atomic<int> m_nSilence{0};

    static std::atomic<CVolumeCtrl*> sm_pInstance;
    static std::mutex sm_oInstanceMutex;
};
