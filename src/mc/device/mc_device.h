#pragma once

#include "common/common_export.h"
#include "common/common_observer.h"
#include "common/common_ref.h"
#include "mc/device/mc_keepalivethread.h"
#include "records/api_data_alarm.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"

#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

class IPlayer;
struct tagVODRELDeviceInfo;

// Device states and result codes shared by every kind.
enum tagWux_DevState {
    DEV_STATE_ONLINE = 0,
    DEV_STATE_NO_CHANNELS = 16,  // the device's channels did not fit the channel limit
    DEV_STATE_CONNECTING = 2004,
    DEV_STATE_OFFLINE = 2005,
    DEV_STATE_SERVER_MODE = 2014,  // counts as online wherever online is tested
    DEV_STATE_CAMERA_OFFLINE = 2020,
};

// One configured device: the unit of reference counting, with its own copy of the device record,
// its event subject, its login state and its login-retry thread. Only the device manager creates
// device objects, and only its collector deletes them, after PreDestroy and once nobody holds a
// reference. Holders keep a CRefAutoPtr for as long as they use the object.
//
// The record is guarded by the device's own lock: read it through the getters (copies), change
// it through SetDevInfo, UpdateDevInfo or the setters. Never call out while holding it.
class VYM_SVC_EXPORT CDevice : public CRefObject
{
public:
    CDevice();
    ~CDevice() override;

    CDevice(const CDevice&) = delete;
    CDevice& operator=(const CDevice&) = delete;

    virtual int Login() = 0;
    virtual int Logout() = 0;
    // Nonzero when the SDK login handle at the start of the given block is this device's.
    virtual int Check(void* handleBlock) = 0;
    // Binds the login-retry thread to device and starts it; with wait nonzero, blocks until the
    // first login succeeded or at most CKeepAliveThread::kLoginWaitMs passed.
    virtual void AutoLogin(CDevice* device, int wait);
    virtual IPlayer* GetPlayer() = 0;
    virtual QString GetRemoteUrl(int kind) = 0;
    // Restarts the login-retry thread: stopped (waiting for the attempt in progress) and started
    // again, so that the next attempt uses the record as it is now.
    virtual void ReLogin();
    // The same without waiting, for the main thread: a running thread is told to try again at
    // once, a finished one is started anew. Nothing happens while a restart is under way or the
    // device is going away.
    void RequestReLogin();
    // Marks the device as going away (no more logins, no more state reports) and logs it out.
    virtual void PreDestroy();

    // The entry of every device alarm into the alarm pipeline: starts the alarm task, and the
    // alarm-sound task when "OpenAlarm" is 1, on the global pool. A trap of device -1 is ignored. 0.
    static int HandleAlarm(const CAlarmTrapBean& trap);
    // "12#3" of device 12 and channel "3".
    static std::string MakeCamCode(int deviceId, const std::string& channel);
    // "Gate 03" of "Gate" and 3 (two digits at least).
    static std::string MakeCamName(const std::string& name, int channel);
    // The channel part after the first '#' (the whole text without one). Points into code.
    static const char* GetCamCode(const std::string& code);
    // The leading number before the first '#', as atoi reads it.
    static int GetDevIdByCamCode(const std::string& code);

    // Stream events of every camera and play task (stream off, sequence and playback steps).
    static int RegPlayerEvent(IObserver<CEventBean>* observer);
    static int UnRegPlayerEvent(IObserver<CEventBean>* observer);
    static CSubject<CEventBean> sm_oPlayerSubject;
    static CSubject<CAlarmBean> sm_oAlarmSubject;

    // The device record, as copies taken under the device's lock.
    CDeviceBean GetDevInfo() const;
    void SetDevInfo(const CDeviceBean& info);
    // Runs edit on the record under the device's lock; edit must not call out.
    void UpdateDevInfo(const std::function<void(CDeviceBean&)>& edit);
    int GetDevId() const;
    int GetParentId() const;
    int GetDevType() const;
    void SetDevType(int type);
    int GetState() const;
    void SetState(int state);
    int GetConnMode() const;
    int GetShareFlag() const;
    unsigned long long GetDevCode64() const;
    std::string GetName() const;
    std::string GetIp() const;
    std::string GetDevCode() const;
    std::string GetRegCode() const;

    // The SDK login of the device (a login handle block of the SDK wrapper), null while logged out.
    void* GetLoginHandle() const;
    int GetInitState() const;
    int GetLoginFailCount() const;
    int IsDestroying() const;
    CSubject<CEventBean>& GetEventSubject();
    CKeepAliveThread& GetKeepAliveThread();

    // The login-handling flags read and written by the manager's event handling and the logins.
    std::atomic<int> m_nChannelCounted{0};   // the device's channels are counted against the limit
    std::atomic<int> m_nChannelResync{1};    // the channel list must be taken over again
    std::atomic<int> m_nNatFirstTry{1};      // a cloud login tries the first traversal first
    std::atomic<int> m_nCountedChannels{0};  // channels counted for the device

protected:
    // Stops the login-retry thread and waits for it; each kind's destructor calls it before its
    // members go, so no Login() runs on a half-destroyed object.
    void StopKeepAlive();
    // The SDK cloud-device login through the account's cloud login (noted in m_pCloudHandle), with
    // name and password cut to 62 characters. 1 while no cloud account is logged in, else the SDK's
    // code; on 0 block is the new login, which the caller takes over.
    int LoginCloudDevice(const char* name, const char* password, void*& block, tagVODRELDeviceInfo* info);

    CSubject<CEventBean> m_oEventSubject;
    CDeviceBean m_oDevInfo;  // guarded by m_oInfoMutex
    mutable std::mutex m_oInfoMutex;
    void* m_pReserved = nullptr;
    std::atomic<void*> m_pLoginHandle{nullptr};
    std::atomic<void*> m_pCloudHandle{nullptr};
    int m_nInitState = DEV_STATE_CONNECTING;
    std::atomic<int> m_nLoginFailCount{0};
    CKeepAliveThread m_oKeepAlive;
    std::atomic<int> m_bDestroying{0};
    std::mutex m_oReLoginMutex;
};
