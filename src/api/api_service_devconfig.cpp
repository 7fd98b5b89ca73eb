#include "api/api_service.h"
#include "api/api_service_private.h"

#include "api/api_service_rights.h"
#include "common/api_log.h"
#include "mc/device/mc_camdevice.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_recdevice.h"
#include "mc/device/mc_vodreldevice.h"
#include "mc/device/mc_vodrelsdkutil.h"
#include "records/api_data_alarm.h"
#include "records/api_data_device.h"
#include "records/api_data_misc.h"
#include "records/api_data_record.h"
#include "records/api_data_stream.h"
#include "util/api_util.h"

#include <QDesktopServices>
#include <QHostAddress>
#include <QUrl>

#include <cstring>

namespace {

constexpr int kInvalidParam = 2;
constexpr int kNotSupported = 4;
constexpr int kNotFound = 8;

// Network configuration commands of the SDK and the channel they are read on.
constexpr int kNetConfigChannel = 1;
constexpr int kGetNetConfig = 170;
constexpr int kSetNetConfig = 171;
constexpr int kNetTextField = 32;

// The device held for the call, or null with the line every operation here logs.
CRefAutoPtr<CDevice> FindDevice(int id)
{
    CRefAutoPtr<CDevice> device = CDevManager::GetDevice(id);
    if (!device) {
        VYM_ERROR("device(id:%d) not found", id);
    }
    return device;
}

// The shape of the camera settings: look up, check the kind (4 for any other), take the camera
// object (1 when it is none) and call; a failure is logged with the operation's text.
template <class Call>
int OnCamera(int id, const char* failure, Call call)
{
    const CRefAutoPtr<CDevice> device = FindDevice(id);
    if (!device) {
        return kNotFound;
    }
    if (!CCommonUtil::IsCameraKind(device->GetDevType())) {
        return kNotSupported;
    }
    auto* camera = dynamic_cast<CCamDevice*>(device.Get());
    if (camera == nullptr) {
        VYM_ERROR("pCamDevice is null(id:%d)", id);
        return 1;
    }
    const int result = call(*camera);
    if (result != 0 && failure != nullptr) {
        VYM_ERROR("%s", failure);
    }
    return result;
}

// The recorder object behind a kind-48 device: 8 unknown, 4 another kind, 1 (logged with the
// name of the missing object) another class, else the call's result.
template <class Call>
int OnKind48Recorder(int id, const char* objectName, Call call)
{
    const CRefAutoPtr<CDevice> device = FindDevice(id);
    if (!device) {
        return kNotFound;
    }
    if (device->GetDevType() != 48) {
        return kNotSupported;
    }
    auto* recorder = dynamic_cast<CVodrelDevice*>(device.Get());
    if (recorder == nullptr) {
        VYM_ERROR("%s is null(id:%d)", objectName, id);
        return 1;
    }
    return call(*recorder);
}

// The lists that both recorders (kind 48) and cameras give: each asks its own object; a failure
// is logged with the operation's text.
template <class RecorderCall, class CameraCall>
int OnCameraOrRecorder(int id, const char* recorderName, const char* failure, RecorderCall onRecorder,
                       CameraCall onCamera)
{
    const CRefAutoPtr<CDevice> device = FindDevice(id);
    if (!device) {
        return kNotFound;
    }
    const int type = device->GetDevType();
    int result = 0;
    if (type == 48) {
        auto* recorder = dynamic_cast<CVodrelDevice*>(device.Get());
        if (recorder == nullptr) {
            VYM_ERROR("%s is null(id:%d)", recorderName, id);
            return 1;
        }
        result = onRecorder(*recorder);
    } else if (CCommonUtil::IsCameraKind(type)) {
        auto* camera = dynamic_cast<CCamDevice*>(device.Get());
        if (camera == nullptr) {
            VYM_ERROR("pCamDevice is null(id:%d)", id);
            return 1;
        }
        result = onCamera(*camera);
    } else {
        return kNotSupported;
    }
    if (result != 0) {
        VYM_ERROR("%s", failure);
    }
    return result;
}

// The recorder of the Record family: 8 (logged) for an id that names no recorder object.
template <class Call>
int OnRecorder(int recorderId, Call call)
{
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(recorderId);
    auto* recorder = dynamic_cast<CRecDevice*>(device.Get());
    if (recorder == nullptr) {
        VYM_ERROR("device(id:%d) not found", recorderId);
        return kNotFound;
    }
    return call(*recorder);
}

// Why a device-supplied web address may not be opened, or null when it may: only a strictly
// well-formed http or https address with a host, a port in range and no credentials.
const char* WebAddressFault(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid()) {
        return "malformed address";
    }
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        return "neither http nor https";
    }
    if (url.host().isEmpty()) {
        return "no host";
    }
    if (url.port() == 0) {
        return "port out of range";
    }
    if (!url.userInfo().isEmpty()) {
        return "credentials in the address";
    }
    return nullptr;
}

// A dotted IPv4 address in its canonical form ("127.0.0.1", not "127.1" or "127.000.0.1").
bool IsCanonicalIpv4(const std::string& text)
{
    const QString address = QString::fromStdString(text);
    QHostAddress parsed;
    return parsed.setAddress(address) && parsed.protocol() == QAbstractSocket::IPv4Protocol &&
           parsed.toString() == address;
}

// Copies at most 31 characters, so the field keeps its terminating zero.
void SetNetText(char* field, const std::string& text)
{
    std::memset(field, 0, kNetTextField);
    std::strncpy(field, text.c_str(), kNetTextField - 1);
}

// The short SDK session of an address change, closed on every way out.
class RawSession
{
public:
    explicit RawSession(void* handle) : m_pHandle(handle) {}
    ~RawSession()
    {
        if (m_pHandle != nullptr) {
            CVodrelSdkUtil::GetInstance()->RawLogout(m_pHandle);
        }
    }
    RawSession(const RawSession&) = delete;
    RawSession& operator=(const RawSession&) = delete;
    void* Handle() const { return m_pHandle; }

private:
    void* m_pHandle;
};

}  // namespace

// ------------------------------------------------------------------ address change of a found device

int CServiceManager::DevOnvifModifyIpAddr(const CDeviceMarker& device, const char* user, const char* password,
                                          const CDeviceAddrBean& address) const
{
    // The discovery panel's right: a found device has no id yet.
    if (const int refused = CFacadeRights::CheckShared(601, "DevOnvifModifyIpAddr")) {
        return refused;
    }
    if (user == nullptr || password == nullptr || device.m_strIp.empty() || device.m_nPort < 0 ||
        device.m_nPort > 0xFFFF) {
        VYM_WARN("invalid param");
        return kInvalidParam;
    }
    // An address the device could not be reached at afterwards would lose it.
    if (!IsCanonicalIpv4(address.m_strIp)) {
        VYM_WARN("new address(%s) is no IPv4 address", address.m_strIp.c_str());
        return kInvalidParam;
    }
    CVodrelSdkUtil* sdk = CVodrelSdkUtil::GetInstance();
    tagVODRELDeviceInfo info;
    std::memset(&info, 0, sizeof(info));
    const RawSession session(
        sdk->RawLoginAll(device.m_strIp.c_str(), static_cast<unsigned short>(device.m_nPort), user, password, &info));
    if (session.Handle() == nullptr) {
        return sdk->ConvertErrCode(sdk->RawGetLastError(), 0);
    }
    tagVODRELNetworkCfg config;
    std::memset(&config, 0, sizeof(config));
    int returned = 0;
    if (sdk->RawGetDevConfig(session.Handle(), kNetConfigChannel, kGetNetConfig, &config,
                             static_cast<int>(sizeof(config)), &returned) != 1) {
        return 1;
    }
    // Only the device the page found at that address gets the new one.
    char current[kNetTextField + 1] = {0};
    std::memcpy(current, config.szIpv4, kNetTextField);
    if (device.m_strIp != current) {
        return 1;
    }
    SetNetText(config.szIpv4, address.m_strIp);
    SetNetText(config.szGateway, address.m_strGateway);
    SetNetText(config.szMask, address.m_strMask);
    if (sdk->RawSetDevConfig(session.Handle(), kNetConfigChannel, kSetNetConfig, &config,
                             static_cast<int>(sizeof(config))) != 1) {
        return 1;
    }
    return 0;
}

int CServiceManager::DevOnvifResumePasswd(const CDeviceMarker& /*device*/, const char* /*text*/) const
{
    return kNotSupported;
}

// ------------------------------------------------------------------ device configuration

int CServiceManager::DevGetDiskStatus(int id, CDiskListInfo& disks)
{
    return OnKind48Recorder(id, "pCamDevice", [&](CVodrelDevice& recorder) { return recorder.GetDiskInfo(disks); });
}

int CServiceManager::DevGotoRemoteConfig(int id, int selector) const
{
    if (const int refused = CFacadeRights::CheckDevice(700, id, "DevGotoRemoteConfig")) {
        return refused;
    }
    const CRefAutoPtr<CDevice> device = FindDevice(id);
    if (!device) {
        return kNotFound;
    }
    const QString text = device->GetRemoteUrl(selector);
    // The address comes from the device or the cloud: the text itself is not logged, it may
    // carry what does not belong in a log.
    if (const char* fault = WebAddressFault(text)) {
        VYM_WARN("web address of device(id:%d) not opened: %s", id, fault);
        return 0;
    }
    // Whether a browser took it is not the caller's concern.
    QDesktopServices::openUrl(QUrl(text, QUrl::StrictMode));
    return 0;
}

int CServiceManager::DevGetMaxStreamNum(int id, int* count) const
{
    if (count == nullptr) {
        VYM_WARN("invalid param");
        return kInvalidParam;
    }
    return OnCamera(id, nullptr, [&](CCamDevice& camera) {
        *count = camera.GetKnownStreamCount();
        return 0;
    });
}

int CServiceManager::DevGetStreamBitRate(int id, int stream, int* bitRate) const
{
    if (bitRate == nullptr || stream < 0) {
        VYM_WARN("invalid param");
        return kInvalidParam;
    }
    return OnCamera(id, nullptr, [&](CCamDevice& camera) {
        CStreamBean info;
        if (const int result = camera.GetStreamInfo(static_cast<unsigned int>(stream), info)) {
            VYM_ERROR("GetStreamInfo(streamid:%d) failed in DevGetStreamBitRate", stream);
            return result;
        }
        *bitRate = info.m_nBitRate;
        return 0;
    });
}

int CServiceManager::DevGetStreamFormat(int id, int stream, int* format) const
{
    if (format == nullptr || stream < 0) {
        VYM_WARN("invalid param");
        return kInvalidParam;
    }
    return OnCamera(id, nullptr, [&](CCamDevice& camera) {
        CStreamBean info;
        if (const int result = camera.GetStreamInfo(static_cast<unsigned int>(stream), info)) {
            VYM_ERROR("GetStreamInfo(streamid:%d) failed in DevGetStreamFormat", stream);
            return result;
        }
        *format = info.m_nEncodeFormat;
        if (const int result = camera.RefreshMaxStreamCount()) {
            VYM_ERROR("GetMaxStreamCount(streamid:%d) failed in DevGetStreamFormat", stream);
            return result;
        }
        return 0;
    });
}

int CServiceManager::DevGetSwitchOutList(int id, std::list<CResourceBean>& outputs) const
{
    return OnCameraOrRecorder(
        id, "pPlexoDevice", "GetSwitchOutList failed",
        [&](CVodrelDevice& recorder) { return recorder.GetSwitchOutList(outputs); },
        [&](CCamDevice& camera) { return camera.GetSwitchOutList(outputs); });
}

int CServiceManager::DevGetSwitchInList(int id, std::list<CResourceBean>& inputs)
{
    return OnCameraOrRecorder(
        id, "pVodrelDevice", "GetSwitchInList failed",
        [&](CVodrelDevice& recorder) { return recorder.GetSwitchInList(inputs); },
        [&](CCamDevice& camera) { return camera.GetSwitchInList(inputs); });
}

int CServiceManager::DevGetAlarmInputConfig(int id, std::list<tagWux_AlarmInputParam>& inputs)
{
    return OnCamera(id, "GetAlarmInputConfig failed",
                    [&](CCamDevice& camera) { return camera.GetAlarmInputConfig(inputs); });
}

int CServiceManager::DevSetAlarmInputConfig(int id, tagWux_AlarmInputParam& input)
{
    if (const int refused = CFacadeRights::CheckDevice(700, id, "DevSetAlarmInputConfig")) {
        return refused;
    }
    return OnCamera(id, "SetAlarmInputConfig failed",
                    [&](CCamDevice& camera) { return camera.SetAlarmInputConfig(input); });
}

int CServiceManager::DevGetMotionConfig(int id, tagWUx_AlarmMotionCfg& config)
{
    return OnCamera(id, "GetMotionArea failed", [&](CCamDevice& camera) { return camera.GetMotionConfig(config); });
}

int CServiceManager::DevGetMotionActivity(int id, int channel, tagWUx_MotionActivityInfo& activity)
{
    return OnCamera(id, "GetMotionArea failed",
                    [&](CCamDevice& camera) { return camera.GetMotionActivity(channel, activity); });
}

int CServiceManager::DevSetMotionConfig(int id, tagWUx_AlarmMotionCfg& config)
{
    if (const int refused = CFacadeRights::CheckDevice(700, id, "DevSetMotionConfig")) {
        return refused;
    }
    return OnCamera(id, "SetMotionDetec failed", [&](CCamDevice& camera) { return camera.SetMotionConfig(config); });
}

int CServiceManager::DevSetAllDayDefend(int id)
{
    if (const int refused = CFacadeRights::CheckDevice(700, id, "DevSetAllDayDefend")) {
        return refused;
    }
    return OnCamera(id, "SetMotionDetec failed", [&](CCamDevice& camera) { return camera.SetAllDayDefend(); });
}

int CServiceManager::DevGetStoreCapacity(int id, CStoreCapBean& capacity) const
{
    const CRefAutoPtr<CDevice> device = FindDevice(id);
    if (!device) {
        return kNotFound;
    }
    const int type = device->GetDevType();
    if (type != 16 && type != 48) {
        return kNotSupported;
    }
    auto* recorder = dynamic_cast<CRecDevice*>(device.Get());
    if (recorder == nullptr) {
        VYM_ERROR("pRecDevice is null(id:%d)", id);
        return 1;
    }
    return recorder->GetStoreCapacity(capacity);
}

// Settings of storage devices, media servers and decoders, whose pages this release does not open.

int CServiceManager::DevStartService(int /*id*/) const
{
    return kNotSupported;
}

int CServiceManager::DevStopService(int /*id*/) const
{
    return kNotSupported;
}

int CServiceManager::DevGetServiceStatus(int /*id*/, int* /*status*/) const
{
    return kNotSupported;
}

int CServiceManager::DevGetChnConfig(int /*id*/, std::list<CVyRChnBean>& /*channels*/) const
{
    return kNotSupported;
}

int CServiceManager::DevSetChnConfig(int /*id*/, const std::list<CVyRChnBean>& /*channels*/) const
{
    return kNotSupported;
}

int CServiceManager::DevGetDiskConfig(int /*id*/, std::list<CDiskBean>& /*disks*/) const
{
    return kNotSupported;
}

int CServiceManager::DevFormatDisk(int /*id*/, std::list<CDiskBean>& /*disks*/) const
{
    return kNotSupported;
}

int CServiceManager::DevDelDisk(int /*id*/, std::list<CDiskBean>& /*disks*/) const
{
    return kNotSupported;
}

int CServiceManager::DevGetNetConfig(int /*id*/, int* /*servicePort*/, int* /*downloadPort*/, int* /*vodPort*/) const
{
    return kNotSupported;
}

int CServiceManager::DevSetNetConfig(int /*id*/, int /*servicePort*/, int /*downloadPort*/, int /*vodPort*/) const
{
    return kNotSupported;
}

int CServiceManager::DevGetNtpServer(int /*id*/, int* /*enable*/, std::string& /*server*/) const
{
    return kNotSupported;
}

int CServiceManager::DevSetNtpServer(int /*id*/, int /*enable*/, const char* /*server*/) const
{
    return kNotSupported;
}

int CServiceManager::DevSetPassword(int /*id*/, const char* /*oldPassword*/, const char* /*newPassword*/) const
{
    return kNotSupported;
}

int CServiceManager::DevIsAdminLogin(int /*id*/, int& /*admin*/) const
{
    return kNotSupported;
}

int CServiceManager::DevGetChannelNum(int /*id*/, int* /*count*/) const
{
    return kNotSupported;
}

int CServiceManager::DevGetScreenNum(int /*id*/, int* /*count*/) const
{
    return kNotSupported;
}

int CServiceManager::DevGetChannelStatus(unsigned long long /*channel*/, int& /*status*/)
{
    return kNotSupported;
}

int CServiceManager::DevGetVideoOutFormat(unsigned long long /*channel*/, int* /*format*/) const
{
    return kNotSupported;
}

int CServiceManager::DevSetVideoOutFormat(unsigned long long /*channel*/, int /*format*/) const
{
    return kNotSupported;
}

// ------------------------------------------------------------------ recorder plans, storage, traffic

int CServiceManager::RecordGetPlan(int camera, int recorder, unsigned int plan, CPlanBean& out) const
{
    return OnRecorder(recorder, [&](CRecDevice& device) { return device.GetStorePlan(camera, plan, out); });
}

int CServiceManager::RecordSetPlan(int camera, int recorder, unsigned int plan, const CPlanBean& in) const
{
    if (const int refused = CFacadeRights::CheckDeviceCamera(900, camera, "RecordSetPlan")) {
        return refused;
    }
    return OnRecorder(recorder, [&](CRecDevice& device) { return device.SetStorePlan(camera, plan, in); });
}

int CServiceManager::RecordGetStorage(int camera, int recorder, CStoreSrcBean& out) const
{
    return OnRecorder(recorder, [&](CRecDevice& device) { return device.GetStoreRes(camera, out); });
}

int CServiceManager::RecordSetStorage(int camera, int recorder, CStoreSrcBean& in) const
{
    if (const int refused = CFacadeRights::CheckDeviceCamera(900, camera, "RecordSetStorage")) {
        return refused;
    }
    return OnRecorder(recorder, [&](CRecDevice& device) { return device.SetStoreRes(camera, in); });
}

int CServiceManager::RecordClearStorage(int camera, int recorder, unsigned int value) const
{
    if (const int refused = CFacadeRights::CheckDeviceCamera(900, camera, "RecordClearStorage")) {
        return refused;
    }
    return OnRecorder(recorder, [&](CRecDevice& device) { return device.DelStoreRes(camera, value); });
}

int CServiceManager::GetTrafficStatistic(int device, CTrafficStatisticsCond cond, CTrafficStatisticsData& out)
{
    const CRefAutoPtr<CDevice> found = FindDevice(device);
    if (!found) {
        return kNotFound;
    }
    const int type = found->GetDevType();
    if (type != 49 && type != 99) {
        return kNotSupported;
    }
    auto* camera = dynamic_cast<CCamDevice*>(found.Get());
    if (camera == nullptr) {
        VYM_ERROR("pCamDevice is null(id:%d)", device);
        return 1;
    }
    return camera->GetTrafficStatistic(cond, out);
}
