#pragma once

#include "common/common_export.h"
#include "common/common_observer.h"
#include "records/api_data_event.h"
#include "records/api_data_misc.h"

#include <atomic>
#include <list>
#include <map>
#include <mutex>
#include <vector>

class CPlayCtrl;
class IPlayer;

// All audio between the client and the devices: two-way talk with one camera for one pane, voice
// broadcast to a set of cameras, and the sound of one playing stream. At most one of the three is
// active; starting one ends the other kinds. Devices are reached only through their camera object
// and the SDK player. Changes of talk and pane sound are published as CVoiceStatusBean notices.
//
// One lock serialises the operations and the state. Panes call in while holding their own player
// mutex, so under the lock no pane lock is taken (only lock-free pane reads), the volume control is
// never called, and notices are sent only after the lock is released.
class VYM_SVC_EXPORT CVoiceManager : public IObserver<CEventBean>
{
public:
    // The process-wide manager, created on first use; safe from any thread.
    static CVoiceManager* GetInstance();

    // Group id in the high, device id in the low 32 bits.
    static unsigned long long CameraId(int groupId, int devId);

    static int AttachObserver(IObserver<CVoiceStatusBean>* observer);
    static int DetachObserver(IObserver<CVoiceStatusBean>* observer);

    // Talk with the camera that info names, for the window it names. 0, 8 camera not found, or
    // the camera's own code.
    int StartTalk(CVoiceInfo& info);
    // reason becomes the talk-ended flag of the notice. A camera that is gone ends the talk too.
    int StopTalk(int reason);
    int IsTalk() const;

    // Makes the broadcast cover exactly the given cameras.
    int SetBroadcastList(std::list<unsigned long long>& cameras);
    // Camera ids in ascending order.
    int GetBroadcastList(std::list<unsigned long long>& cameras) const;
    int DelAllBroadcast();
    int IsBroadcast() const;

    // Sound of a camera stream shown in the window info names; reopen turns on again the sound
    // that is already on.
    int StartSound(CVoiceInfo& info, long long streamHandle, int reopen);
    // Sound of a local media file played in the window.
    int StartFileSound(void* window, long long streamHandle, int reopen);
    // Notifies unless silent is non-zero.
    int StopSound(int silent);
    // Pane stops: the test and the stop are one step, so another pane's sound or talk started
    // meanwhile is left alone. stopped (may be null) is 1 when something was ended.
    int StopSoundOf(long long streamHandle, int silent, int* stopped);
    int StopTalkOf(void* window, int* stopped);
    int IsSound() const;
    int IsSoundPlay(long long streamHandle) const;

    // Device events: a device that leaves the usable states or is deleted ends what it carries.
    void Update(const CEventBean& event) override;
    // A report that the SDK ended a stream.
    void OnStatusReport(unsigned int type, long long streamHandle);
    // Sends the current state.
    void NotifyStatus(int talkEnded, int broadcastEnded) const;

    CVoiceInfo GetTalkInfo() const;
    CVoiceInfo GetSoundInfo() const;
    // Lock-free: the player reads the talk handle while applying microphone settings.
    long long GetTalkStreamHandle() const;
    long long GetSoundStreamHandle() const;

    CVoiceManager(const CVoiceManager&) = delete;
    CVoiceManager& operator=(const CVoiceManager&) = delete;

private:
    // What an operation leaves to do once the lock is released.
    struct Pending {
        std::vector<CVoiceStatusBean> notices;
        bool reapplyMic = false;
    };
    using BroadcastMap = std::map<unsigned long long, long long>;

    CVoiceManager() = default;
    ~CVoiceManager() override;

    static void Deliver(const Pending& pending);
    // Runs step(pending) under the manager's lock, then delivers what it left to do; step's result.
    template <class Step>
    int RunLocked(Step&& step)
    {
        Pending pending;
        int result = 0;
        {
            std::lock_guard<std::recursive_mutex> lock(m_oMutex);
            result = step(pending);
        }
        Deliver(pending);
        return result;
    }

    // The operations, with the lock held.
    int StartTalkLocked(CVoiceInfo& info, Pending& pending);
    int StopTalkLocked(int reason, Pending& pending);
    int SetBroadcastListLocked(const std::list<unsigned long long>& cameras, Pending& pending);
    int AddBroadcast(unsigned long long cameraId);
    int DelBroadcast(BroadcastMap::iterator& entry, int erase, int notify, Pending& pending);
    int DelAllBroadcastLocked(Pending& pending);
    int StopOthersForSound(long long streamHandle, int reopen, Pending& pending, bool& done);
    int StartSoundLocked(CVoiceInfo& info, long long streamHandle, int reopen, Pending& pending);
    int StartFileSoundLocked(void* window, long long streamHandle, int reopen, Pending& pending);
    // Starts the stream's sound when the pane plays at normal speed (a choice at another speed is
    // only recorded), then records it as the pane sound: 0, or the player's failure.
    int StartPaneSound(IPlayer* player, CPlayCtrl* pane, long long streamHandle, const CVoiceInfo& info, int groupId,
                       int devId, Pending& pending);
    int StopSoundLocked(int silent, Pending& pending);
    void ClearTalk();
    void ClearSound();
    void ForgetDevice(int devId, Pending& pending);
    void OnDeviceState(int devId, Pending& pending);
    CVoiceStatusBean Snapshot(int talkEnded, int broadcastEnded) const;

    // A standard mutex, so that race checkers see the order it gives.
    mutable std::recursive_mutex m_oMutex;
    int m_nGroupId = -1;
    int m_nDevId = -1;
    IPlayer* m_pSoundPlayer = nullptr;
    BroadcastMap m_mapBroadcast;
    CVoiceInfo m_oTalkInfo;
    std::atomic<long long> m_llTalkStreamHandle{-1};
    CVoiceInfo m_oSoundInfo;
    std::atomic<long long> m_llSoundStreamHandle{-1};

    static std::atomic<CVoiceManager*> sm_pInstance;
    static std::mutex sm_oInstanceMutex;
    static CSubject<CVoiceStatusBean> sm_oVoiceStatusSubject;
};
