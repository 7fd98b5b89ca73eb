// The recorder's storage answers, alarm outputs and inputs, configuration, clock, disks and reports.

#include "mc/device/mc_vodreldevice.h"

#include "common/api_log.h"
#include "common/common_types.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_ipcdevice.h"
#include "mc/device/mc_loginblock.h"
#include "mc/device/mc_vodrelsdkutil.h"
#include "mc/users/mc_session.h"
#include "util/api_util.h"

#include <QDateTime>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// GetConfig gives the SDK this byte count as the size of the caller's buffer, whatever the command
// is. The caller's buffer must therefore hold at least this many bytes.
constexpr int kConfigReadSize = 768;
// SetConfig gives the SDK this length for every command, which is smaller than the length
// GetConfig declares for reads.
constexpr int kConfigWriteSize = 652;
// SwitchOut copies at most this many characters of the output name into the zeroed command, so a
// longer name is cut short.
constexpr int kSwitchNameLimit = 63;
constexpr int kNtpServerLimit = 131;
// These are the alarm levels OnAlarmReport puts on the alarms it passes on, one for each kind of
// report it accepts.
constexpr int kAlarmLevelInput = 1;
constexpr int kAlarmLevelInputCleared = 4;
constexpr int kAlarmLevelOnline = 2;
constexpr int kAlarmLevelOffline = 1;

// Position: the SDK's time-zone index; value: the service's time-zone code.
constexpr int alVodrelTiZoneToVyTiZoneMap[] = {-12, -11, -10, -9, -8, -7,  -6,  -5, -450, -4, -350, -3,
                                               -2,  -1,  0,   1,  2,  3,   350, 4,  450,  5,  550,  575,
                                               6,   650, 7,   8,  9,  950, 10,  11, 12,   13};
// The count is taken from the table itself, so the lookups in TranlateZone and
// TranlateConverseZone follow any edit to it. The static_assert stops the build if an edit changes
// the length away from 34.
constexpr unsigned int kZoneCount = sizeof(alVodrelTiZoneToVyTiZoneMap) / sizeof(alVodrelTiZoneToVyTiZoneMap[0]);
static_assert(kZoneCount == 34, "one code per SDK time-zone index");

// Reads a fixed-size char field up to its first NUL. If there is no NUL, all size bytes are read,
// so a field filled to the brim is still read within its bounds.
std::string FieldText(const char* field, std::size_t size)
{
    return std::string(field, ::strnlen(field, size));
}

// Names of a switch list, in list order: at most the list's room, each at most its field.
template <class Entry, std::size_t N>
std::vector<std::string> SwitchNames(int count, const Entry (&entries)[N])
{
    // Clamps the count the device reported to [0, N]. For example, a count of -3 yields no names,
    // and a count of 100 with room for 32 entries yields 32.
    const int used = std::max(0, std::min(count, static_cast<int>(N)));
    std::vector<std::string> names;
    for (int i = 0; i < used; ++i) {
        names.push_back(FieldText(entries[i].szName, sizeof(entries[i].szName)));
    }
    return names;
}

// The outputs and inputs the operator may use: those without a capital "D" in their name (the
// device's own), numbered 0, 1, 2 ... without gaps.
void FillSwitchList(const std::vector<std::string>& names, std::list<CResourceBean>& list)
{
    // The list is cleared first, so afterwards it holds only this call's result.
    list.clear();
    int id = 0;
    for (const std::string& name : names) {
        // The id grows only for kept names. For example, names "A", "D1", "B" give entries (0,
        // "A") and (1, "B").
        if (name.find('D') == std::string::npos) {
            list.emplace_back(id++, name);
        }
    }
}

}  // namespace

// ------------------------------------------------------------------ storage: not offered here

int CVodrelDevice::GetStoreCapacity(CStoreCapBean& /*capacity*/)
{
    // Returns 4 without touching capacity. The store-plan methods and DelStoreRes do the same.
    return 4;
}

int CVodrelDevice::GetStoreRes(int /*camera*/, CStoreSrcBean& /*source*/)
{
    // Unlike its neighbours, this returns 0, so callers see success although source is never
    // filled. SetStoreRes likewise returns 0 and sends nothing.
    return 0;
}

int CVodrelDevice::SetStoreRes(int /*camera*/, const CStoreSrcBean& /*source*/)
{
    return 0;
}

int CVodrelDevice::DelStoreRes(int /*camera*/, unsigned int /*stream*/)
{
    return 4;
}

int CVodrelDevice::GetStorePlan(int /*camera*/, unsigned int /*stream*/, CPlanBean& /*plan*/)
{
    return 4;
}

int CVodrelDevice::SetStorePlan(int /*camera*/, unsigned int /*stream*/, const CPlanBean& /*plan*/)
{
    return 4;
}

int CVodrelDevice::DelStorePlan(int /*camera*/, unsigned int /*stream*/)
{
    return 4;
}

int CVodrelDevice::GetStorePlanState(int /*camera*/, unsigned int /*stream*/, int* /*state*/)
{
    return 4;
}

int CVodrelDevice::SetStorePlanState(int /*camera*/, unsigned int /*stream*/, int /*state*/)
{
    return 4;
}

// Returns 4 and never reads the file.
int CVodrelDevice::UpgradeSystem(const char* /*file*/)
{
    return 4;
}

// ------------------------------------------------------------------ configuration and control

int CVodrelDevice::DeviceChannel() const
{
    // The channel is the leading number of the device code: "12ab" gives 12, and a code without
    // leading digits gives 0. GetConfig, SetConfig and SetNtpServer all send this channel.
    return static_cast<int>(std::atol(GetDevCode().c_str()));
}

int CVodrelDevice::GetConfig(int command, void* buffer)
{
    // A null buffer is refused with 2 before the SDK is called.
    if (buffer == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    int returned = 0;
    // The byte count the SDK reports back is discarded. The SDK's code is returned unchanged, so 0
    // means success.
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_GetDevConfig(BlockFor(GetLoginBlock()), DeviceChannel(),
                                                                          command, buffer, kConfigReadSize, &returned);
    if (result != 0) {
        VYM_ERROR("DT NVR/DVR VODRELSDK_GetDevCfg failed(errcode:%d)", result);
    }
    return result;
}

int CVodrelDevice::SetConfig(int command, void* buffer)
{
    if (buffer == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    // No count comes back on writes. Only the SDK's code is logged and returned.
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_SetDevConfig(BlockFor(GetLoginBlock()), DeviceChannel(),
                                                                          command, buffer, kConfigWriteSize);
    if (result != 0) {
        VYM_ERROR("DT NVR/DVR VODREL_SetDevCfg failed(errcode:%d)", result);
    }
    return result;
}

int CVodrelDevice::RebootSystem()
{
    // The reboot goes through the shared login block, and its SDK code is returned as is.
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_Reboot(BlockFor(GetLoginBlock()));
    if (result != 0) {
        VYM_ERROR("DT NVR/DVR VODREL_Reboot failed(errcode:%d)", result);
    }
    return result;
}

// ------------------------------------------------------------------ alarm outputs and inputs

int CVodrelDevice::GetSwitchOutList(std::list<CResourceBean>& outputs)
{
    tagVODRELSwitchOutList list;
    // The record is zeroed, so a failed or short answer leaves nCount at 0 and the names empty.
    std::memset(&list, 0, sizeof(list));
    int returned = 0;
    // Channel 0 is sent here rather than DeviceChannel(), so the list is asked of the recorder as
    // a whole.
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_GetDevConfig(
        BlockFor(GetLoginBlock()), 0, VODREL_CFG_SWITCH_OUT_LIST, &list, static_cast<int>(sizeof(list)), &returned);
    if (result != 0) {
        VYM_ERROR("NVR/DVR GetSwitchOutList failed(errcode:%d)", result);
        // On failure, outputs is left as it was, not cleared, because FillSwitchList is never
        // reached.
        return result;
    }
    FillSwitchList(SwitchNames(list.nCount, list.stEntries), outputs);
    return 0;
}

int CVodrelDevice::GetSwitchInList(std::list<CResourceBean>& inputs)
{
    tagVODRELSwitchInList list;
    std::memset(&list, 0, sizeof(list));
    int returned = 0;
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_GetDevConfig(
        BlockFor(GetLoginBlock()), 0, VODREL_CFG_SWITCH_IN_LIST, &list, static_cast<int>(sizeof(list)), &returned);
    if (result != 0) {
        VYM_ERROR("NVR/DVR GetSwitchInList failed(errcode:%d)", result);
        return result;
    }
    FillSwitchList(SwitchNames(list.nCount, list.stEntries), inputs);
    return 0;
}

int CVodrelDevice::SwitchOut(int /*reserved*/, std::string name)
{
    tagVODRELSwitchOutCmd command;
    std::memset(&command, 0, sizeof(command));
    // The command was zeroed first. The reserved argument is ignored.
    std::strncpy(command.szName, name.c_str(), kSwitchNameLimit);
    // nState is always 0 here. No other state can be sent through this method.
    command.nState = 0;
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_SetDevConfig(
        BlockFor(GetLoginBlock()), 0, VODREL_CFG_SWITCH_OUT, &command, static_cast<int>(sizeof(command)));
    if (result != 0) {
        VYM_ERROR("MwCamera VODREL_SetDevConfig failed(errcode:%d)", result);
    }
    return result;
}

// ------------------------------------------------------------------ time

int CVodrelDevice::GetDevTimeZone(int& zone)
{
    tagVODRELSystemTimeInfo info;
    std::memset(&info, 0, sizeof(info));
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_GetSystemTimeCfg(BlockFor(GetLoginBlock()), &info);
    if (result != 0) {
        VYM_ERROR("DT NVR/DVR VODREL_GetSystemTimeCfg failed(errcode:%d)", result);
        return result;
    }
    // zone is written only on success, with the record's nTimeZone exactly as the SDK gave it.
    zone = info.nTimeZone;
    return 0;
}

int CVodrelDevice::SetSysTime(int zone, const tagVyTime* time)
{
    if (time == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    tagVODRELSystemTimeInfo info;
    std::memset(&info, 0, sizeof(info));
    // The caller's zone goes into the record as given. No table lookup is done here.
    info.nTimeZone = zone;
    info.nYear = time->wYear;
    info.nMonth = time->wMonth;
    info.nDay = time->wDay;
    info.nHour = time->wHour;
    info.nMinute = time->wMinute;
    info.nSecond = time->wSecond;
    char text[64];
    // The text serves only the operation log. snprintf cuts it to fit the 64 bytes.
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d(UTC %+d)", info.nYear, info.nMonth, info.nDay,
                  info.nHour, info.nMinute, info.nSecond, zone);

    const int result = CVodrelSdkUtil::GetInstance()->VODREL_SetSystemTimeCfg(BlockFor(GetLoginBlock()), &info);
    // The log is written before the result is checked, with the result recorded, so failed
    // attempts are logged too.
    CDbManager::DbLog(DBLOG_TYPE_OPERATION, DBLOG_MODULE_DEVICE, CSession::GetCurrentUserName(), result,
                      LOGMSG_DEVICE_TIME_SET, GetName(), text);
    if (result != 0) {
        VYM_ERROR("VODREL_SetDevCfg(VODREL_TIME_CFG_S) failed(retcode:%d) in CVodrelCamera::SetSysTime", result);
        return result;
    }
    return 0;
}

int CVodrelDevice::GetLocalTimeWithDst(tagVyTime* time)
{
    if (time == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    tagVODRELSystemTimeInfo info;
    std::memset(&info, 0, sizeof(info));
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_GetSystemTimeCfg(BlockFor(GetLoginBlock()), &info);
    if (result != 0) {
        VYM_ERROR("VODREL GET_DEV_TIME_CFG failed(err:%d)", result);
        return result;
    }
    int zone = 0;
    // The return of the lookup is ignored. An index outside the table yields code 0 with a
    // warning, and the time below then uses the bias for code 0.
    TranlateConverseZone(static_cast<unsigned int>(info.nTimeZone), zone);
    // Only the zone comes from the recorder; the clock is the host's. The current UTC seconds,
    // with milliseconds dropped, are shifted by bias × 60. For example, a bias of 480 adds 28800
    // seconds.
    const long long seconds =
        QDateTime::currentMSecsSinceEpoch() / 1000 + static_cast<long long>(CCommonUtil::GetTimeZoneBias(zone)) * 60;
    // The shifted instant is read as UTC, so the fields come out as wall-clock time in the
    // recorder's zone, independent of the host's own zone.
    const QDateTime wall = QDateTime::fromMSecsSinceEpoch(seconds * 1000, Qt::UTC);
    time->wYear = static_cast<std::uint16_t>(wall.date().year());
    time->wMonth = static_cast<std::uint16_t>(wall.date().month());
    time->wDay = static_cast<std::uint16_t>(wall.date().day());
    time->wHour = static_cast<std::uint16_t>(wall.time().hour());
    time->wMinute = static_cast<std::uint16_t>(wall.time().minute());
    time->wSecond = static_cast<std::uint16_t>(wall.time().second());
    return 0;
}

int CVodrelDevice::GetNvrCurTime(int& seconds)
{
    tagVODRELSystemTimeInfo info;
    std::memset(&info, 0, sizeof(info));
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_GetSystemTimeCfg(BlockFor(GetLoginBlock()), &info);
    if (result != 0) {
        // A time made of a zeroed record would be taken for the recorder's clock.
        VYM_ERROR("DT NVR/DVR VODREL_GetSystemTimeCfg failed(errcode:%d)", result);
        return result;
    }
    // The recorder's fields are read as the host's local time. The resulting seconds therefore
    // depend on the host's time zone.
    const QDateTime clock(QDate(info.nYear, info.nMonth, info.nDay), QTime(info.nHour, info.nMinute, info.nSecond),
                          Qt::LocalTime);
    // Fields such as month 13 or day 0 give an invalid date. The method then returns 1 and leaves
    // seconds untouched.
    if (!clock.isValid()) {
        VYM_ERROR("device(id:%d) gave an invalid time", GetDevId());
        return 1;
    }
    seconds = static_cast<int>(clock.toMSecsSinceEpoch() / 1000);
    return 0;
}

int CVodrelDevice::SetNtpServer(int enable, unsigned int address)
{
    // Any enable other than 1 returns 0 with nothing read or written, so disabling never reaches
    // the device.
    if (enable != 1) {
        return 0;
    }
    CVodrelSdkUtil* sdk = CVodrelSdkUtil::GetInstance();
    // The block and channel are taken once, so the read and the write go to the same login and
    // channel.
    const std::shared_ptr<CLoginBlock> block = GetLoginBlock();
    const int channel = DeviceChannel();
    tagVODRELNtpCfg ntp;
    std::memset(&ntp, 0, sizeof(ntp));
    int returned = 0;
    int result = sdk->VODREL_GetDevConfig(BlockFor(block), channel, VODREL_CFG_GET_NTP, &ntp,
                                          static_cast<int>(sizeof(ntp)), &returned);
    if (result != 0) {
        // Writing back what was never read would clear the device's other NTP settings.
        VYM_ERROR("VODREL_GetDevConfig(VODREL_SYSTEM_NTP_INFO_S) failed(retcode:%d) in CVodrelCamera::SetNtpServer()",
                  result);
        return result;
    }
    const std::string server = CCommonUtil::ToStrIp(address);
    // The whole field is cleared before copying, so a shorter new server leaves no tail of the old
    // one. At most 131 characters are copied.
    std::memset(ntp.szServer, 0, sizeof(ntp.szServer));
    std::strncpy(ntp.szServer, server.c_str(), kNtpServerLimit);
    result =
        sdk->VODREL_SetDevConfig(BlockFor(block), channel, VODREL_CFG_SET_NTP, &ntp, static_cast<int>(sizeof(ntp)));
    // The log is written whatever the set returned, and the result is included in it.
    CDbManager::DbLog(DBLOG_TYPE_OPERATION, DBLOG_MODULE_DEVICE, CSession::GetCurrentUserName(), result,
                      LOGMSG_DEVICE_NTP_SET, GetName(), server);
    if (result != 0) {
        VYM_ERROR("VODREL_SetDevConfig(VODREL_SYSTEM_NTP_INFO_S) failed(retcode:%d) in CVodrelCamera::SetNtpServer()",
                  result);
        return result;
    }
    return 0;
}

// Linear search for the table position that holds code. For example, code 0 gives index 14. An
// unknown code gives index 0 and returns 2. Index 0 is also a valid entry, so callers must check
// the return.
int CVodrelDevice::TranlateZone(int code, unsigned int& index) const
{
    for (unsigned int i = 0; i < kZoneCount; ++i) {
        if (alVodrelTiZoneToVyTiZoneMap[i] == code) {
            index = i;
            return 0;
        }
    }
    index = 0;
    VYM_WARN("invalid timezone(%d)", code);
    return 2;
}

int CVodrelDevice::TranlateConverseZone(unsigned int index, int& code) const
{
    // Indexes at or past kZoneCount yield code 0, a warning and 2.
    if (index < kZoneCount) {
        code = alVodrelTiZoneToVyTiZoneMap[index];
        return 0;
    }
    code = 0;
    VYM_WARN("invalid vodrel timezone(%d)", static_cast<int>(index));
    return 2;
}

int CVodrelDevice::ParseTime(const char* text, tm* time) const
{
    if (time == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    // The whole tm is zeroed, so the date fields stay 0 and only the time of day can be set.
    std::memset(time, 0, sizeof(*time));
    if (text != nullptr) {
        // The scan count is ignored. "12:30" sets hour 12 and minute 30 and leaves seconds at 0. A
        // null text leaves everything 0 and still returns 0.
        std::sscanf(text, "%d:%d:%d", &time->tm_hour, &time->tm_min, &time->tm_sec);
    }
    return 0;
}

int CVodrelDevice::ConvertDstToLong(tagVODRELSystemTimeInfo* /*info*/, int& /*begin*/, int& /*end*/) const
{
    // Returns 4 and leaves begin and end untouched.
    return 4;
}

// ------------------------------------------------------------------ disks

int CVodrelDevice::GetDiskInfo(CDiskListInfo& disks)
{
    const CDeviceBean info = GetDevInfo();
    std::string address;
    CCommonUtil::NameToIp(info.m_strIp, address);
    // A stored port of 0 falls back to 80.
    const unsigned short port = static_cast<unsigned short>(info.m_nPort != 0 ? info.m_nPort : 80);

    CVodrelSdkUtil* sdk = CVodrelSdkUtil::GetInstance();
    tagVODRELDeviceInfo deviceInfo;
    std::memset(&deviceInfo, 0, sizeof(deviceInfo));
    // A separate short login is made with the stored user and password instead of using the shared
    // login block.
    void* login = sdk->RawLoginAll(address.c_str(), port, info.m_strUser.c_str(), info.m_strPswd.c_str(), &deviceInfo);
    if (login == nullptr) {
        VYM_ERROR("disk query login failed(err:%d)", sdk->RawGetLastError());
        return 1;
    }
    tagVODRELDiskList list;
    std::memset(&list, 0, sizeof(list));
    int returned = 0;
    // The channel is the leading number of the camera part of the stored device code.
    const int channel = std::atoi(GetCamCode(info.m_strDevCode));
    const int read =
        sdk->RawGetDevConfig(login, channel, VODREL_CFG_DISK_LIST, &list, static_cast<int>(sizeof(list)), &returned);
    // The SDK error is read before the logout so the logout cannot replace it. This raw read
    // succeeds on 1, not on 0 as the wrapped calls do.
    const int error = read != 1 ? sdk->RawGetLastError() : 0;
    // The short login ends with its read: the device counts its logins.
    sdk->RawLogout(login);
    if (read != 1) {
        VYM_ERROR("disk query failed(err:%d)", error);
        return 1;
    }

    // Clamps the device's count to [0, VODREL_MAX_DISKS].
    const int count = std::max(0, std::min(list.nCount, static_cast<int>(VODREL_MAX_DISKS)));
    // The status is 2 when there are disks and 0 when there are none. It drops to 1 once any disk
    // has a status other than 0 or 3. For example, statuses {0, 3} give 2, and {0, 5} give 1.
    disks.m_nStatus = count != 0 ? 2 : 0;
    for (int i = 0; i < count; ++i) {
        const tagVODRELDiskEntry& entry = list.stDisks[i];
        CDiskInfoBean disk;
        disk.m_nDiskNo = entry.nId;
        disk.m_nTotalSize = entry.nTotal;
        disk.m_nFreeSize = entry.nFree;
        disk.m_nStatus = entry.nStatus;
        // Entries and totals are added to what disks already held, because nothing here clears it.
        disks.m_oDiskList.push_back(disk);
        if (entry.nStatus != 0 && entry.nStatus != 3) {
            disks.m_nStatus = 1;
        }
        disks.m_nTotalSize += entry.nTotal;
        disks.m_nFreeSize += entry.nFree;
    }
    return 0;
}

// ------------------------------------------------------------------ reports

void CVodrelDevice::OnEventReport(unsigned int type, void* data)
{
    VYM_INFO("CVodrelDevice::OnEventReport report type:%d", static_cast<int>(type));
    if (data == nullptr) {
        VYM_ERROR("invalid param");
        return;
    }
    int state = 0;
    switch (type) {
        // Only these four report types are handled. Any other type returns without effect.
        case kSdkOnline:
            state = DEV_STATE_ONLINE;
            break;
        case kSdkOffline:
        case kSdkConnectionLost:
            state = DEV_STATE_OFFLINE;
            break;
        case kSdkCameraOffline:
            state = DEV_STATE_CAMERA_OFFLINE;
            break;
        default:
            return;
    }
    // data is read as the int channel number the report concerns.
    const int channel = *static_cast<const int*>(data);
    // Channel 0 is the recorder itself. Every handled state except online starts a relogin, and
    // online does nothing further.
    if (channel == 0) {
        if (state != DEV_STATE_ONLINE && state != DEV_STATE_SERVER_MODE) {
            ReLogin();
        }
        return;
    }

    // The registry is looked up outside the channel lock, so no lock order ties the two together.
    const std::string code = MakeCamCode(GetDevId(), std::to_string(channel));
    // holder keeps the camera referenced while its pointer is used below.
    CRefAutoPtr<CDevice> holder = CDevManager::GetDevice(code.c_str());
    auto* camera = dynamic_cast<CVodrelCamera*>(holder.Get());
    if (camera == nullptr) {
        VYM_ERROR("device(camcode:%s) not found", code.c_str());
        return;
    }
    {
        // The lock covers only the list update. A camera missing from m_oCameraList still gets its
        // event.
        std::lock_guard<std::mutex> lock(m_oChannelMutex);
        const auto entry = std::find_if(m_oCameraList.begin(), m_oCameraList.end(),
                                        [&code](const CDevCameraBean& bean) { return bean.m_strCamCode == code; });
        if (entry != m_oCameraList.end()) {
            entry->m_nState = state;
        }
    }
    // The event carries the SDK report type and the camera's own id.
    CEventBean event(0, holder->GetDevId(), static_cast<long long>(type), -1, -1);
    camera->OnEventReport(0, &event);
}

int CVodrelDevice::OnAlarmReport(const CAlarmTrapBean& trap)
{
    VYM_INFO("CVodrelDevice::OnAlarmReport alarm type:%d", trap.m_nAlarmType);
    // A copy is changed, so the caller's trap stays as it was.
    CAlarmTrapBean alarm(trap);
    switch (trap.m_nAlarmType) {
        case VODREL_ALARM_SWITCH_IN:
            alarm.m_nAlarmType = kAlarmInput;
            alarm.m_nAlarmLevel = kAlarmLevelInput;
            break;
        case VODREL_ALARM_SWITCH_IN_CLEAR:
            alarm.m_nAlarmType = kAlarmInputCleared;
            alarm.m_nAlarmLevel = kAlarmLevelInputCleared;
            break;
        case kSdkOnline:
            // Reports run on several pool threads at once: only one of them may take the flag.
            if (m_nOnlineReport.exchange(0) != 1) {
                return 1;
            }
            // Only the thread whose exchange saw 1 reaches here. Later online reports, until the
            // next offline one, return 1 without an alarm.
            alarm.m_nAlarmType = kAlarmDeviceOnline;
            alarm.m_nAlarmLevel = kAlarmLevelOnline;
            break;
        case kSdkOffline:
            // An offline report re-arms the flag, so exactly one following online report is passed
            // on.
            m_nOnlineReport = 1;
            alarm.m_nAlarmType = kAlarmDeviceOffline;
            alarm.m_nAlarmLevel = kAlarmLevelOffline;
            break;
        // Unknown alarm types return 1 and raise nothing.
        default:
            return 1;
    }
    // Source and device id are always overwritten with this recorder's, whatever the trap held.
    alarm.m_strSource = GetName();
    alarm.m_nDevId = GetDevId();
    HandleAlarm(alarm);
    return 0;
}

// Returns 0 without touching its arguments.
int LegFolderPath(char* /*path*/, char* /*folder*/, int /*size*/)
{
    return 0;
}
