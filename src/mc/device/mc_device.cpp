/*
 * Implements the device base that every kind shares. The record is copied in and out under
 * m_oInfoMutex. The login-retry thread is driven through AutoLogin, ReLogin and RequestReLogin,
 * and teardown goes through PreDestroy and StopKeepAlive. Static helpers build and split camera
 * codes. Alarms are handed to pool tasks, and the cloud login builds an SDK request from the
 * account's cloud handle. m_oReLoginMutex serializes restarts of the retry thread.
 */
#include "mc/device/mc_device.h"

#include "common/api_log.h"
#include "common/common_pooljob.h"
#include "mc/alarm/mc_alarmhandle.h"
#include "mc/cloud/mc_ddnsclient.h"
#include "mc/device/mc_vodrelsdkutil.h"
#include "mc/users/mc_sysconfig.h"
#include "util/api_util.h"

#include <QThreadPool>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kCloudLoginType = 25;
constexpr int kCloudTextLimit = 63;  // 62 characters and the terminating zero

}  // namespace

CSubject<CEventBean> CDevice::sm_oPlayerSubject;
CSubject<CAlarmBean> CDevice::sm_oAlarmSubject;

CDevice::CDevice() = default;

CDevice::~CDevice()
{
    // Marked as going away before anything else; the login handle is only cleared here, and no
    // logout call is made.
    m_bDestroying = 1;
    m_pLoginHandle = nullptr;
    // Each kind stops the thread in its own destructor; this only catches a kind that did not.
    if (m_oKeepAlive.isRunning()) {
        VYM_WARN("device(id:%d) destroyed with its login thread running", GetDevId());
        StopKeepAlive();
    }
}

void CDevice::AutoLogin(CDevice* device, int wait)
{
    // The thread is bound to the given device, which need not be this object; AddMemElement passes
    // the device itself.
    m_oKeepAlive.InitThread(device);
    m_oKeepAlive.StartThread();
    if (wait != 0) {
        m_oKeepAlive.WaitForLogin();
    }
}

void CDevice::ReLogin()
{
    // Holding this lock through the stop and the start makes RequestReLogin's try_to_lock fail
    // meanwhile, so the two never restart the thread at the same time.
    std::lock_guard<std::mutex> lock(m_oReLoginMutex);
    VYM_DEBUG("call CDevice::ReLogin");
    // StopThread is called only on a running thread; in either case the thread is rebound to this
    // object and started again.
    if (m_oKeepAlive.IsKeepAliveRunning() != 0) {
        m_oKeepAlive.StopThread();
    }
    m_oKeepAlive.InitThread(this);
    m_oKeepAlive.StartThread();
}

void CDevice::RequestReLogin()
{
    // try_to_lock keeps the calling thread from blocking on a restart that ReLogin is carrying
    // out.
    std::unique_lock<std::mutex> lock(m_oReLoginMutex, std::try_to_lock);
    if (!lock.owns_lock() || IsDestroying() != 0) {
        return;
    }
    if (m_oKeepAlive.IsKeepAliveRunning() != 0) {
        m_oKeepAlive.ReLogin();
        return;
    }
    m_oKeepAlive.InitThread(this);
    m_oKeepAlive.StartThread();
}

void CDevice::PreDestroy()
{
    // Set before Logout, so the flag is already visible to other threads while the logout runs.
    m_bDestroying = 1;
    Logout();
}

void CDevice::StopKeepAlive()
{
    // StopThread asks the thread to end, and QThread::wait blocks until its run returns, so no
    // Login call of this device is still running afterwards.
    m_oKeepAlive.StopThread();
    m_oKeepAlive.wait();
}

int CDevice::HandleAlarm(const CAlarmTrapBean& trap)
{
    // -1 marks a trap with no device: no task is started, and 0 is still returned.
    if (trap.m_nDevId == -1) {
        return 0;
    }
    // The tasks copy the trap in InitThread; the pool deletes them after their run.
    void* param = const_cast<CAlarmTrapBean*>(&trap);
    auto* handler = new CAlarmHandleThread();
    handler->InitThread(param);
    StartPoolJob(QThreadPool::globalInstance(), handler);

    CSysConfig* config = CSysConfig::GetInstance();
    // Without a config instance, the alarm-sound task is skipped.
    if (config != nullptr && config->GetSysConfigItem("OpenAlarm") == 1) {
        auto* ring = new CAlarmRingThread();
        ring->InitThread(param);
        StartPoolJob(QThreadPool::globalInstance(), ring);
    }
    return 0;
}

std::string CDevice::MakeCamCode(int deviceId, const std::string& channel)
{
    return std::to_string(deviceId) + "#" + channel;
}

std::string CDevice::MakeCamName(const std::string& name, int channel)
{
    return CCommonUtil::Format("%s %02d", name.c_str(), channel);
}

const char* CDevice::GetCamCode(const std::string& code)
{
    const std::string::size_type hash = code.find('#');
    // For "12#3", hash is 2 and the result points at "3". The pointer is usable only while code
    // lives unchanged.
    return hash == std::string::npos ? code.c_str() : code.c_str() + hash + 1;
}

int CDevice::GetDevIdByCamCode(const std::string& code)
{
    // Without a '#', find returns npos and substr takes the whole text. "12#3" gives 12, and text
    // with no leading digits gives 0.
    return std::atoi(code.substr(0, code.find('#')).c_str());
}

int CDevice::RegPlayerEvent(IObserver<CEventBean>* observer)
{
    // The subject is static, so an observer registered here receives the player events of every
    // device.
    return sm_oPlayerSubject.Attach(observer);
}

int CDevice::UnRegPlayerEvent(IObserver<CEventBean>* observer)
{
    return sm_oPlayerSubject.Detach(observer);
}

CDeviceBean CDevice::GetDevInfo() const
{
    std::lock_guard<std::mutex> lock(m_oInfoMutex);
    return m_oDevInfo;
}

void CDevice::SetDevInfo(const CDeviceBean& info)
{
    std::lock_guard<std::mutex> lock(m_oInfoMutex);
    m_oDevInfo = info;
}

void CDevice::UpdateDevInfo(const std::function<void(CDeviceBean&)>& edit)
{
    std::lock_guard<std::mutex> lock(m_oInfoMutex);
    edit(m_oDevInfo);
}

int CDevice::GetDevId() const
{
    std::lock_guard<std::mutex> lock(m_oInfoMutex);
    return m_oDevInfo.m_nDevId;
}

int CDevice::GetParentId() const
{
    std::lock_guard<std::mutex> lock(m_oInfoMutex);
    return m_oDevInfo.m_nParentId;
}

int CDevice::GetDevType() const
{
    std::lock_guard<std::mutex> lock(m_oInfoMutex);
    return m_oDevInfo.m_nDevType;
}

void CDevice::SetDevType(int type)
{
    std::lock_guard<std::mutex> lock(m_oInfoMutex);
    m_oDevInfo.m_nDevType = type;
}

int CDevice::GetState() const
{
    std::lock_guard<std::mutex> lock(m_oInfoMutex);
    return m_oDevInfo.m_nState;
}

void CDevice::SetState(int state)
{
    std::lock_guard<std::mutex> lock(m_oInfoMutex);
    m_oDevInfo.m_nState = state;
}

int CDevice::GetConnMode() const
{
    std::lock_guard<std::mutex> lock(m_oInfoMutex);
    return m_oDevInfo.m_nConnMode;
}

int CDevice::GetShareFlag() const
{
    std::lock_guard<std::mutex> lock(m_oInfoMutex);
    return m_oDevInfo.m_nShareFlag;
}

unsigned long long CDevice::GetDevCode64() const
{
    std::lock_guard<std::mutex> lock(m_oInfoMutex);
    // The signed run value is reinterpreted as unsigned, so a negative value becomes a large
    // number.
    return static_cast<unsigned long long>(m_oDevInfo.m_llRunValue);
}

std::string CDevice::GetName() const
{
    std::lock_guard<std::mutex> lock(m_oInfoMutex);
    return m_oDevInfo.m_strName;
}

std::string CDevice::GetIp() const
{
    std::lock_guard<std::mutex> lock(m_oInfoMutex);
    return m_oDevInfo.m_strIp;
}

std::string CDevice::GetDevCode() const
{
    std::lock_guard<std::mutex> lock(m_oInfoMutex);
    return m_oDevInfo.m_strDevCode;
}

std::string CDevice::GetRegCode() const
{
    std::lock_guard<std::mutex> lock(m_oInfoMutex);
    return m_oDevInfo.m_strRegCode;
}

void* CDevice::GetLoginHandle() const
{
    return m_pLoginHandle.load();
}

int CDevice::GetInitState() const
{
    return m_nInitState;
}

int CDevice::GetLoginFailCount() const
{
    return m_nLoginFailCount.load();
}

int CDevice::IsDestroying() const
{
    return m_bDestroying.load();
}

CSubject<CEventBean>& CDevice::GetEventSubject()
{
    return m_oEventSubject;
}

CKeepAliveThread& CDevice::GetKeepAliveThread()
{
    return m_oKeepAlive;
}

int CDevice::LoginCloudDevice(const char* name, const char* password, void*& block, tagVODRELDeviceInfo* info)
{
    // The handle is noted in m_pCloudHandle even when it is null, so a call without a cloud
    // account also clears any handle noted before.
    void* cloud = CDdnsClient::GetInstance()->m_hCloud.load();
    m_pCloudHandle = cloud;
    if (cloud == nullptr) {
        VYM_ERROR("vodrel sdk not login cloud account");
        return 1;
    }
    tagVodRELCloudDevLogin request;
    // The request is zeroed first, so the fields not set below are 0 and the copied texts stay
    // terminated.
    std::memset(&request, 0, sizeof(request));
    // A null name or password is sent as empty text.
    qstrncpy(request.szName, name != nullptr ? name : "", kCloudTextLimit);
    qstrncpy(request.szPassword, password != nullptr ? password : "", kCloudTextLimit);
    request.nType = kCloudLoginType;

    // block is cleared before the call, so the caller's old value is never taken for a new login.
    block = nullptr;
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_LoginCloudDev(cloud, &request, &block, info);
    if (result != 0) {
        VYM_ERROR("vodrel sdk login cloud dev fail(err:%d)", result);
    }
    return result;
}
