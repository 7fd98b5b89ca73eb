/*
 * Keeps the process-wide device registry: a static map from device id to CDevice, guarded by a
 * static shared_mutex. Lookups take the lock shared and return CRefAutoPtr references;
 * registration and removal take it exclusively. Startup loads device rows from the database and
 * registers every row except channel rows. Each device is created by type, given its record,
 * attached to the manager as an observer and started on its login thread. Removal erases or
 * replaces the map entry, runs PreDestroy, detaches the device and passes it to the collector
 * m_oGc. Shutdown empties the map and waits up to ten seconds for holders to let go.
 */
#include "mc/device/mc_devmanager.h"

#include "common/api_log.h"
#include "common/common_event.h"
#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "mc/cloud/mc_nimbradevice.h"
#include "mc/device/mc_camdevice.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_devreport.h"
#include "mc/device/mc_ipcdevice.h"
#include "mc/device/mc_unknowdevice.h"
#include "mc/device/mc_vodreldevice.h"
#include "mc/device/mc_vodrelsdkutil.h"
#include "mc/play/mc_voicemanager.h"

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <vector>

std::map<int, CDevice*> CDevManager::sm_oDevMap;
std::shared_mutex CDevManager::sm_oRwLock;
int CDevManager::m_lDevCount = 0;
int CDevManager::m_lCloudCount = 0;

namespace {

// The device type of channel rows: skipped at startup and matched by code prefix in
// GetDevice(const char*).
constexpr int kTypeChannelRow = 33;

bool IsOnlineState(int state)
{
    // Only these two states count as online; connecting, offline and every other state count as
    // not online.
    return state == DEV_STATE_ONLINE || state == DEV_STATE_SERVER_MODE;
}

IObserver<CEventBean>* AsObserver(CDevManager* manager)
{
    // An explicit cast, so the manager attaches through its IObserver<CEventBean> base.
    return static_cast<IObserver<CEventBean>*>(manager);
}

}  // namespace

CDevManager::CDevManager() : m_pChannelMutex(std::make_unique<std::recursive_mutex>())
{
    {
        std::lock_guard<std::recursive_mutex> lock(*m_pChannelMutex);
        // The counters are static, so each new manager resets them to 0.
        m_lDevCount = 0;
        m_lCloudCount = 0;
    }
    // The collector starts here, before any device can be retired to it.
    m_oGc.start(QThread::InheritPriority);
    std::lock_guard<std::mutex> lock(m_oCounterMutex);
    m_nMemoryId = kFirstMemoryId;
}

void CDevManager::StartDevices()
{
    std::list<CDeviceBean> rows;
    // A null filter asks for every device row.
    QueryElement(nullptr, &rows);
    for (CDeviceBean& row : rows) {
        if (row.m_nDevType != kTypeChannelRow) {
            // The result of AddMemElement is ignored; a row whose id is already registered simply
            // keeps the existing device.
            AddMemElement(row);
        }
    }
    m_oEventSubject.Attach(CVoiceManager::GetInstance());
    gfnVodrelExceptionMessCallback = _VodrelExceptionMessCallback;
    gfnVodrelAlarmMessCallBack = _VodrelAlarmMessCallBack;
    VYM_DEBUG("devmanager initialized");
}

namespace {

// How long the shutdown waits for other threads to let go of the devices they hold.
constexpr int kShutdownCollectMs = 10000;

}  // namespace

CDevManager::~CDevManager()
{
    Shutdown();
}

void CDevManager::Shutdown()
{
    // A second call, such as the destructor's after an explicit Shutdown, returns at once.
    if (m_bShutDown.load()) {
        return;
    }
    // The SDK report entries drop every report from here on.
    gfnVodrelExceptionMessCallback = nullptr;
    gfnVodrelAlarmMessCallBack = nullptr;
    CloseRelay();
    m_oEventSubject.Clear();

    std::map<int, CDevice*> devices;
    {
        std::unique_lock<std::shared_mutex> lock(sm_oRwLock);
        // From here on this manager registers and takes out nothing (AddMemElement, EraseDevice).
        m_bShutDown = true;
        // The swap leaves the static map empty for a later registry while this call works on its
        // own copy.
        devices.swap(sm_oDevMap);
    }
    // Once its subject is cleared a device can no longer reach this manager.
    for (auto& entry : devices) {
        entry.second->GetEventSubject().Clear();
    }
    // All go away at once: a login in progress anywhere is given back as soon as its call returns,
    // instead of going on while the devices before it are deleted.
    for (auto& entry : devices) {
        entry.second->PreDestroy();
    }
    // Hand-overs still posted to the collector would die with it: deliver them now, then give
    // the collector the registry's devices directly.
    if (QThread::currentThread() == m_oGc.thread()) {
        QCoreApplication::sendPostedEvents(&m_oGc, static_cast<QEvent::Type>(WUX_EVENT_RECORD));
    }
    for (auto& entry : devices) {
        // The registry's devices go straight to the collector rather than through RetireDevice,
        // since each one is already cleared and pre-destroyed above.
        m_oGc.AddRefObject(entry.second);
    }
    // Every device deleted here, its login thread ended and its login given back, so that no
    // SDK login outlives the manager. A device another thread still holds (a camera's login
    // holds its recorder for its calls) goes as soon as that thread lets go.
    const int held = m_oGc.Collect(kShutdownCollectMs);
    // held counts the devices still referenced when the wait ran out; they are only logged.
    if (held != 0) {
        VYM_WARN("%d device objects still held at shutdown", held);
    }
    // First the collector and then the manager's own thread are stopped, and each is waited for
    // until its run returns.
    m_oGc.StopThread();
    m_oGc.wait();
    StopThread();
    wait();
    // Events posted before the relay closed would reach a manager that holds nothing: dropped,
    // so that the last owner may let the manager go on any thread.
    QCoreApplication::removePostedEvents(this);
}

CDevice* CDevManager::CreateDevice(int type)
{
    // Every type yields an object: types not listed, such as 33 or 16, become CUnknowDevice.
    switch (type) {
        case 49:
        case 99:
        case 112:
        case 113:
            return new CVodrelCamera();
        case 0:
        case 48:
        case 97:
        case 98:
            return new CVodrelDevice();
        case 96:
            return new CNimbraDevice();
        default:
            return new CUnknowDevice();
    }
}

int CDevManager::AddMemElement(CDeviceBean& record)
{
    std::unique_lock<std::shared_mutex> lock(sm_oRwLock);
    // Result codes are 8 after shutdown, 7 for an id already registered (the existing device
    // stays), 4 for no object, and 0 when registered.
    if (m_bShutDown) {
        VYM_WARN("device(id:%d) not registered: the registry has shut down", record.m_nDevId);
        return 8;
    }
    if (sm_oDevMap.count(record.m_nDevId) != 0) {
        return 7;
    }
    CDevice* device = CreateDevice(record.m_nDevType);
    if (device == nullptr) {
        VYM_WARN("device(id:%d) of type(%d) not supported", record.m_nDevId, record.m_nDevType);
        return 4;
    }
    device->SetDevInfo(record);
    // Attached before the login thread starts, so the first login's events already reach the
    // manager.
    device->GetEventSubject().Attach(AsObserver(this));
    // Under the lock, so that no removal can reach the device before its thread runs.
    device->AutoLogin(device, 0);
    sm_oDevMap[record.m_nDevId] = device;
    return 0;
}

int CDevManager::TakeOutDevice(int id, CDevice* replacement)
{
    // 8 when the id is not registered or the registry has shut down; otherwise the device is
    // retired and 0 is returned.
    CDevice* device = EraseDevice(id, replacement);
    if (device == nullptr) {
        return 8;
    }
    RetireDevice(device);
    return 0;
}

CDevice* CDevManager::EraseDevice(int id, CDevice* replacement)
{
    std::unique_lock<std::shared_mutex> lock(sm_oRwLock);
    // After the shutdown the map is the next registry's.
    const auto it = m_bShutDown ? sm_oDevMap.end() : sm_oDevMap.find(id);
    if (it == sm_oDevMap.end()) {
        return nullptr;
    }
    CDevice* device = it->second;
    // With a replacement the id keeps its entry and only the old device is retired; the
    // replacement is not started here.
    if (replacement != nullptr) {
        it->second = replacement;
    } else {
        sm_oDevMap.erase(it);
    }
    return device;
}

void CDevManager::RetireDevice(CDevice* device)
{
    // The registry's reference keeps the device alive until the collector has it.
    device->PreDestroy();
    // Once detached, later events of the retired device no longer reach the manager.
    device->GetEventSubject().Detach(AsObserver(this));
    m_oGc.Put(device);
}

CRefAutoPtr<CDevice> CDevManager::GetDevice(int id)
{
    std::shared_lock<std::shared_mutex> lock(sm_oRwLock);
    const auto it = sm_oDevMap.find(id);
    // The reference is built under the shared lock, so the device cannot be erased and handed to
    // the collector before the caller holds it.
    return CRefAutoPtr<CDevice>(it != sm_oDevMap.end() ? it->second : nullptr);
}

CRefAutoPtr<CDevice> CDevManager::GetDevice(void* handleBlock)
{
    if (handleBlock == nullptr) {
        VYM_ERROR("invalid param");
        return CRefAutoPtr<CDevice>();
    }
    std::shared_lock<std::shared_mutex> lock(sm_oRwLock);
    for (const auto& entry : sm_oDevMap) {
        // A linear scan in id order: the first device whose Check accepts the block is returned.
        if (entry.second->Check(handleBlock) != 0) {
            return CRefAutoPtr<CDevice>(entry.second);
        }
    }
    return CRefAutoPtr<CDevice>();
}

CRefAutoPtr<CDevice> CDevManager::GetRecorder(void* handleBlock)
{
    if (handleBlock == nullptr) {
        VYM_ERROR("invalid param");
        return CRefAutoPtr<CDevice>();
    }
    std::shared_lock<std::shared_mutex> lock(sm_oRwLock);
    for (const auto& entry : sm_oDevMap) {
        // Only CVodrelDevice objects are tested, so devices of other kinds that accept the block
        // are passed over.
        if (dynamic_cast<CVodrelDevice*>(entry.second) != nullptr && entry.second->Check(handleBlock) != 0) {
            return CRefAutoPtr<CDevice>(entry.second);
        }
    }
    return CRefAutoPtr<CDevice>();
}

CRefAutoPtr<CDevice> CDevManager::GetDevice(const char* code)
{
    if (code == nullptr) {
        VYM_ERROR("invalid param, pszDevCode is null");
        return CRefAutoPtr<CDevice>();
    }
    if (code[0] == '\0') {
        VYM_ERROR("invalid param, pszDevCode is empty");
        return CRefAutoPtr<CDevice>();
    }
    const std::string wanted(code);
    std::shared_lock<std::shared_mutex> lock(sm_oRwLock);
    for (const auto& entry : sm_oDevMap) {
        const std::string own = entry.second->GetDevCode();
        const bool match =
            entry.second->GetDevType() == kTypeChannelRow ? own.compare(0, wanted.size(), wanted) == 0 : own == wanted;
        if (match) {
            return CRefAutoPtr<CDevice>(entry.second);
        }
    }
    return CRefAutoPtr<CDevice>();
}

CRefAutoPtr<CDevice> CDevManager::GetDevice(unsigned long long code)
{
    // 0 is rejected before the scan, so it never matches a device whose run value is 0.
    if (code == 0) {
        VYM_ERROR("invalid param, ullDevCode is 0");
        return CRefAutoPtr<CDevice>();
    }
    std::shared_lock<std::shared_mutex> lock(sm_oRwLock);
    for (const auto& entry : sm_oDevMap) {
        if (entry.second->GetDevCode64() == code) {
            return CRefAutoPtr<CDevice>(entry.second);
        }
    }
    return CRefAutoPtr<CDevice>();
}

CRefAutoPtr<CDevice> CDevManager::GetDevice(const std::string& registrationCode)
{
    if (registrationCode.empty()) {
        VYM_ERROR("invalid param, strRegCode is empty");
        return CRefAutoPtr<CDevice>();
    }
    std::shared_lock<std::shared_mutex> lock(sm_oRwLock);
    for (const auto& entry : sm_oDevMap) {
        if (entry.second->GetRegCode() == registrationCode) {
            return CRefAutoPtr<CDevice>(entry.second);
        }
    }
    return CRefAutoPtr<CDevice>();
}

int CDevManager::GetDeviceMacAddrByIP(const char* address, unsigned long long& mac)
{
    if (address == nullptr) {
        VYM_ERROR("invalid param, pszDevIPAddr is null");
        return 2;
    }
    if (address[0] == '\0') {
        VYM_ERROR("invalid param, pszDevIPAddr is empty");
        return 2;
    }
    const std::string wanted(address);
    std::shared_lock<std::shared_mutex> lock(sm_oRwLock);
    for (const auto& entry : sm_oDevMap) {
        if (entry.second->GetIp().compare(0, wanted.size(), wanted) == 0) {
            bool ok = false;
            const unsigned long long value =
                QByteArray(CDevice::GetCamCode(entry.second->GetDevCode())).toULongLong(&ok, 10);
            mac = ok ? value : 0;
            return 0;
        }
    }
    // 8 when no device's address matches.
    return 8;
}

void CDevManager::ListIdsOfTypes(std::initializer_list<int> types, std::list<int>& ids)
{
    // The list is cleared first, so no match leaves it empty.
    ids.clear();
    std::shared_lock<std::shared_mutex> lock(sm_oRwLock);
    for (const auto& entry : sm_oDevMap) {
        const int type = entry.second->GetDevType();
        if (std::find(types.begin(), types.end(), type) != types.end()) {
            ids.push_back(entry.first);
        }
    }
}

void CDevManager::GetDevIdList(int type, std::list<int>& ids)
{
    ids.clear();
    std::shared_lock<std::shared_mutex> lock(sm_oRwLock);
    for (const auto& entry : sm_oDevMap) {
        // -1 lists every registered id.
        if (type == -1 || entry.second->GetDevType() == type) {
            ids.push_back(entry.first);
        }
    }
}

void CDevManager::GetEncodingDeviceList(std::list<int>& ids)
{
    // Here -1 is a type value that devices may carry, not the all-types wildcard of GetDevIdList.
    ListIdsOfTypes({0, 32, 48, -1}, ids);
}

void CDevManager::GetCameraDeviceList(std::list<int>& ids)
{
    ListIdsOfTypes({33, 49, 99, 112, 113}, ids);
}

void CDevManager::GetStorageDeviceList(std::list<int>& ids)
{
    ListIdsOfTypes({16}, ids);
}

void CDevManager::GetSmsDeviceList(std::list<int>& ids)
{
    ListIdsOfTypes({64}, ids);
}

void CDevManager::GetDcDeviceList(std::list<int>& ids)
{
    ListIdsOfTypes({80}, ids);
}

void CDevManager::GetNimbraDeviceList(std::list<int>& ids) const
{
    ListIdsOfTypes({96, 97, 98}, ids);
}

void CDevManager::GetNimbraDeviceList(std::list<CDeviceBean>& first, std::list<CDeviceBean>& second) const
{
    first.clear();
    second.clear();
    std::shared_lock<std::shared_mutex> lock(sm_oRwLock);
    for (const auto& entry : sm_oDevMap) {
        const CDeviceBean record = entry.second->GetDevInfo();
        // Each record is a copy taken under the device's lock; shared devices go to second, all
        // others to first.
        if (record.m_nDevType == 96 || record.m_nDevType == 97 || record.m_nDevType == 98) {
            (record.m_nShareFlag != 0 ? second : first).push_back(record);
        }
    }
}

void CDevManager::GetSoftwareParam(CSoftwareParam& param) const
{
    param.m_nMaxDirectChannels = 256;
    param.m_nMaxCloudChannels = 128;
}

void CDevManager::GetSubDevList(int parentId, std::list<int>& ids) const
{
    VYM_DEBUG("call CDevManager::GetSubDevList[lPid:%d]", parentId);
    ids.clear();
    // -1 returns an empty list at once, so devices whose parent id is -1 are never listed here.
    if (parentId == -1) {
        return;
    }
    std::shared_lock<std::shared_mutex> lock(sm_oRwLock);
    for (const auto& entry : sm_oDevMap) {
        if (entry.second->GetParentId() == parentId) {
            ids.push_back(entry.first);
        }
    }
}

void CDevManager::GetAllDevAndCameraMap(std::map<int, std::list<CCameraInfo>>& map) const
{
    std::list<int> ids;
    std::list<int> cloud;
    GetEncodingDeviceList(ids);
    GetNimbraDeviceList(cloud);
    // Both lists come from the id-ordered map, so merge keeps the combined list sorted by id.
    ids.merge(cloud);
    for (const int id : ids) {
        // Each lookup takes the lock again, so a device removed since the listing is logged and
        // skipped.
        const CRefAutoPtr<CDevice> device = GetDevice(id);
        if (!device) {
            VYM_ERROR("device(id:%d) not found in CDevManager::GetAllDevAndCameraMap", id);
            continue;
        }
        const int type = device->GetDevType();
        // Types other than 32, 48 and 98 get an entry with an empty camera list.
        if (type != 32 && type != 48 && type != 98) {
            map.insert({id, std::list<CCameraInfo>()});
            continue;
        }
        // An offline recorder is listed without channels: the status window shows it as down.
        if (!IsOnlineState(device->GetState())) {
            map.insert({id, std::list<CCameraInfo>()});
            continue;
        }
        std::list<CCameraInfo> cameras;
        std::list<int> channels;
        GetSubDevList(id, channels);
        for (const int channel : channels) {
            const CRefAutoPtr<CDevice> sub = GetDevice(channel);
            // Sub-devices that are not cameras, or that were removed meanwhile, are logged and
            // skipped.
            const CCamDevice* camera = dynamic_cast<const CCamDevice*>(sub.Get());
            if (camera == nullptr) {
                VYM_ERROR("cam device(%d) not found", channel);
                continue;
            }
            const CDeviceBean record = camera->GetDevInfo();
            CCameraInfo info;
            info.m_strCode = record.m_strDevCode;
            info.m_strName = record.m_strName;
            info.m_nOnline = IsOnlineState(record.m_nState) ? 1 : 0;
            cameras.push_back(info);
        }
        map.insert({id, cameras});
    }
}

int CDevManager::AttachEvent(IObserver<CEventBean>* observer)
{
    // Observers attached here are all dropped when Shutdown clears the subject.
    return m_oEventSubject.Attach(observer);
}

int CDevManager::DetachEvent(IObserver<CEventBean>* observer)
{
    return m_oEventSubject.Detach(observer);
}
