// Device configuration commands, capability, time, traffic statistics and week plans.
#include "vodrel_engine.h"

#include <QDate>

#include <cstring>
#include <ctime>

using namespace vsim;

namespace {

// The record size of each configuration command, by direction; 0 when the command is unknown.
int ReadSize(int command)
{
    switch (command) {
        case VODREL_CFG_DEVICE_INFO:
            return sizeof(tagVODRELDevBaseInfo);
        case VODREL_CFG_GET_NTP:
            return sizeof(tagVODRELNtpCfg);
        case VODREL_CFG_STREAM:
            return sizeof(tagVODRELStreamCfg);
        case VODREL_CFG_PTZ_PRESETS:
            return sizeof(VODREL_PTZ_ALLPRESETS_S);
        case VODREL_CFG_SWITCH_OUT_LIST:
            return sizeof(tagVODRELSwitchOutList);
        case VODREL_CFG_SWITCH_IN_LIST:
            return sizeof(tagVODRELSwitchInList);
        case VODREL_CFG_GET_NETWORK:
            return sizeof(tagVODRELNetworkCfg);
        case VODREL_CFG_GET_MOTION:
            return sizeof(tagVODRELMotionCfg);
        case VODREL_CFG_DISK_LIST:
            return sizeof(tagVODRELDiskList);
        default:
            return 0;
    }
}

// The size a caller must supply for each configuration command it may set. 0 means the command
// cannot be written.
int WriteSize(int command)
{
    switch (command) {
        case VODREL_CFG_SET_NTP:
            return sizeof(tagVODRELNtpCfg);
        case VODREL_CFG_SWITCH_OUT:
            return sizeof(tagVODRELSwitchOutCmd);
        case VODREL_CFG_SET_NETWORK:
            return sizeof(tagVODRELNetworkCfg);
        case VODREL_CFG_SET_MOTION:
            return sizeof(tagVODRELMotionCfg);
        default:
            return 0;
    }
}

// "HH:MM:SS" with 24:00:00 as the end of the day.
bool ValidPlanTime(const std::string& text)
{
    // Requires exactly eight characters, all of them consumed by the three fields. For example,
    // "23:59:59" passes, "7:00:00" fails on length, and "24:00:01" fails the range test.
    int h = 0;
    int m = 0;
    int s = 0;
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%2d:%2d:%2d%n", &h, &m, &s, &consumed) != 3 ||
        consumed != static_cast<int>(text.size()) || text.size() != 8) {
        return false;
    }
    return (h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 60) || (h == 24 && m == 0 && s == 0);
}

tagVODRELPlanWeek EmptyPlan()
{
    // Value-initialised, so every field except the section times is zero. Each section then runs
    // from 24:00:00 to 24:00:00.
    tagVODRELPlanWeek plan{};
    for (tagVODRELPlanDay& day : plan.stDays) {
        for (tagVODRELPlanSection& section : day.stSections) {
            CopyText(section.szBegin, sizeof(section.szBegin), "24:00:00");
            CopyText(section.szEnd, sizeof(section.szEnd), "24:00:00");
        }
    }
    return plan;
}

bool ValidPlanKind(int kind)
{
    // Both ends are inclusive, so VODREL_WEEKPLAN_KIND_MAX itself is a valid kind.
    return kind >= 0 && kind <= VODREL_WEEKPLAN_KIND_MAX;
}

}  // namespace

extern "C" {

VODREL_API int VODREL_GetDevConfig(void* userHandle, int channel, int command, void* buffer, int size, int* returned)
{
    Call c("GetDevConfig");
    const std::shared_ptr<Handle> login = OnlineLogin(c, userHandle);
    if (!login) {
        return 0;
    }
    Device& dev = *login->device;
    c.Detail(Fmt("cmd=%d size=%d", command, size));
    // The checks run in a fixed order: online login, known command, non-null buffer, then size. A
    // caller can therefore pass a small buffer just to learn the size through returned.
    const int needed = ReadSize(command);
    if (needed == 0) {
        return c.Fail(VODREL_ERR_NOT_SUPPORTED);
    }
    if (buffer == nullptr) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    if (size < needed) {
        if (returned != nullptr) {
            *returned = needed;
        }
        return c.Fail(VODREL_ERR_BUFFER_TOO_SMALL);
    }
    // Only these three commands look up the channel. Device-level commands ignore the channel
    // argument.
    const bool channelLevel =
        command == VODREL_CFG_STREAM || command == VODREL_CFG_PTZ_PRESETS || command == VODREL_CFG_GET_MOTION;
    Channel* ch = channelLevel ? c.FindChannel(*login, channel) : nullptr;
    if (channelLevel && ch == nullptr) {
        return 0;
    }
    // The record is built in a zeroed scratch buffer and copied out only on success, so most
    // failures leave the caller's buffer untouched.
    std::vector<unsigned char> record(static_cast<size_t>(needed), 0);
    switch (command) {
        case VODREL_CFG_DEVICE_INFO: {
            auto* r = reinterpret_cast<tagVODRELDevBaseInfo*>(record.data());
            CopyText(r->szModel, sizeof(r->szModel), dev.model);
            CopyText(r->szSerial, sizeof(r->szSerial), dev.serial);
            CopyText(r->szVersion, sizeof(r->szVersion), dev.version);
            CopyText(r->szMac, sizeof(r->szMac), dev.mac);
            break;
        }
        case VODREL_CFG_GET_NTP: {
            auto* r = reinterpret_cast<tagVODRELNtpCfg*>(record.data());
            r->nEnable = dev.ntpOn ? 1 : 0;
            r->nInterval = 60;
            CopyText(r->szServer, sizeof(r->szServer), dev.ntpServer);
            break;
        }
        case VODREL_CFG_STREAM: {
            int index = 0;
            // The stream index is read from the first int of the caller's buffer. The buffer is
            // input as well as output for this command.
            std::memcpy(&index, buffer, sizeof(index));
            c.Detail(Fmt("stream=%d", index));
            if (index < 0 || index >= static_cast<int>(ch->streams.size())) {
                return c.Fail(VODREL_ERR_NOT_SUPPORTED);
            }
            const StreamShape& s = ch->streams[static_cast<size_t>(index)];
            auto* r = reinterpret_cast<tagVODRELStreamCfg*>(record.data());
            r->nStreamIndex = index;
            r->nWidth = s.width;
            r->nHeight = s.height;
            r->nFrameRate = s.fps;
            r->nBitRate = s.kbps;
            r->nEncodeFmt = s.format;
            break;
        }
        case VODREL_CFG_PTZ_PRESETS: {
            if (!ch->ptz) {
                return c.Fail(VODREL_ERR_NOT_SUPPORTED);
            }
            auto* r = reinterpret_cast<VODREL_PTZ_ALLPRESETS_S*>(record.data());
            // Presets are copied in the map's iteration order and capped at VODREL_MAX_PRESETS.
            // Any extra presets are dropped.
            for (const auto& kv : ch->presets) {
                if (r->nCount >= VODREL_MAX_PRESETS) {
                    break;
                }
                tagVODRELPresetEntry& e = r->stPresets[r->nCount++];
                e.nId = kv.first;
                CopyText(e.szName, sizeof(e.szName), kv.second);
            }
            if (r->nCount == 0) {
                // No presets: an empty list together with error 41.
                std::memcpy(buffer, record.data(), record.size());
                if (returned != nullptr) {
                    *returned = needed;
                }
                return c.Fail(VODREL_ERR_NO_PRESET);
            }
            break;
        }
        case VODREL_CFG_SWITCH_OUT_LIST: {
            auto* r = reinterpret_cast<tagVODRELSwitchOutList*>(record.data());
            for (const std::string& name : dev.switchOut) {
                tagVODRELSwitchOutEntry& e = r->stEntries[r->nCount++];
                CopyText(e.szName, sizeof(e.szName), name);
                const auto state = dev.switchOutState.find(name);
                e.nState = state != dev.switchOutState.end() ? state->second : 0;
            }
            break;
        }
        case VODREL_CFG_SWITCH_IN_LIST: {
            auto* r = reinterpret_cast<tagVODRELSwitchInList*>(record.data());
            for (const std::string& name : dev.switchIn) {
                CopyText(r->stEntries[r->nCount++].szName, VODREL_NAME_LEN, name);
            }
            break;
        }
        case VODREL_CFG_GET_NETWORK: {
            auto* r = reinterpret_cast<tagVODRELNetworkCfg*>(record.data());
            CopyText(r->szIpv4, sizeof(r->szIpv4), dev.address);
            CopyText(r->szGateway, sizeof(r->szGateway), dev.gateway);
            CopyText(r->szMask, sizeof(r->szMask), dev.mask);
            CopyText(r->szMac, sizeof(r->szMac), dev.mac);
            // The DNS field is always the loopback address, whatever the device holds.
            CopyText(r->szDns1, sizeof(r->szDns1), "127.0.0.1");
            break;
        }
        case VODREL_CFG_GET_MOTION:
            // This copies the channel's stored motion bytes unchanged, exactly one record's worth.
            std::memcpy(record.data(), ch->motion.data(), record.size());
            break;
        case VODREL_CFG_DISK_LIST: {
            auto* r = reinterpret_cast<tagVODRELDiskList*>(record.data());
            for (const Disk& d : dev.disks) {
                tagVODRELDiskEntry& e = r->stDisks[r->nCount++];
                e.nId = d.id;
                e.nTotal = d.total;
                e.nFree = d.free;
                e.nStatus = d.status;
            }
            break;
        }
        default:
            return c.Fail(VODREL_ERR_NOT_SUPPORTED);
    }
    std::memcpy(buffer, record.data(), record.size());
    // returned is the full record size, not the bytes the entries use.
    if (returned != nullptr) {
        *returned = needed;
    }
    return c.Ok();
}

VODREL_API int VODREL_SetDevConfig(void* userHandle, int channel, int command, const void* buffer, int size)
{
    Call c("SetDevConfig");
    const std::shared_ptr<Handle> login = OnlineLogin(c, userHandle);
    if (!login) {
        return 0;
    }
    Engine& e = c.E();
    Device& dev = *login->device;
    c.Detail(Fmt("cmd=%d size=%d", command, size));
    // Admin rights are checked only after the command, buffer and size checks. A non-administrator
    // sending an unknown command therefore gets NOT_SUPPORTED.
    const int needed = WriteSize(command);
    if (needed == 0) {
        return c.Fail(VODREL_ERR_NOT_SUPPORTED);
    }
    if (buffer == nullptr) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    if (size < needed) {
        return c.Fail(VODREL_ERR_BUFFER_TOO_SMALL);
    }
    if (!login->admin) {
        return c.Fail(VODREL_ERR_NO_PERMISSION);
    }
    switch (command) {
        case VODREL_CFG_SET_NTP: {
            tagVODRELNtpCfg r;
            // The record is copied out of the caller's buffer into a local struct before any field
            // is read.
            std::memcpy(&r, buffer, sizeof(r));
            dev.ntpOn = r.nEnable != 0;
            dev.ntpServer = FieldText(r.szServer, sizeof(r.szServer));
            c.Detail(Fmt("on=%d server=%s", r.nEnable, dev.ntpServer.c_str()));
            return c.Ok();
        }
        case VODREL_CFG_SWITCH_OUT: {
            tagVODRELSwitchOutCmd r;
            std::memcpy(&r, buffer, sizeof(r));
            const std::string name = FieldText(r.szName, sizeof(r.szName));
            c.Detail(Fmt("name=%s state=%d", name.c_str(), r.nState));
            // Only names already in the device's output list may change. Any integer state is
            // stored under that name.
            if (std::find(dev.switchOut.begin(), dev.switchOut.end(), name) == dev.switchOut.end()) {
                return c.Fail(VODREL_ERR_PARAMETER);
            }
            dev.switchOutState[name] = r.nState;
            return c.Ok();
        }
        case VODREL_CFG_SET_NETWORK: {
            tagVODRELNetworkCfg r;
            std::memcpy(&r, buffer, sizeof(r));
            const std::string address = FieldText(r.szIpv4, sizeof(r.szIpv4));
            c.Detail("ipv4=" + address);
            // Simulated devices stay on loopback so that nothing ever leaves the machine.
            if (!IsLoopbackV4(address)) {
                return c.Fail(VODREL_ERR_PARAMETER);
            }
            // A second device may not take the same address and port, since that would make two
            // devices reachable at one endpoint.
            for (const auto& other : e.set.devices) {
                if (other.get() != &dev && other->address == address && other->port == dev.port) {
                    return c.Fail(VODREL_ERR_PARAMETER);
                }
            }
            // The gateway and mask are stored even when the address stays the same.
            dev.gateway = FieldText(r.szGateway, sizeof(r.szGateway));
            dev.mask = FieldText(r.szMask, sizeof(r.szMask));
            if (address != dev.address) {
                // The device moves: the connections to its old address break a second later.
                dev.address = address;
                // Login ids are collected first and then handed to the queue, which delivers the
                // exception to each of them one second from now.
                std::vector<long long> logins;
                for (const auto& h : e.LoginsOf(&dev)) {
                    logins.push_back(h->id);
                }
                e.QueueExceptionToLogins(logins, VODREL_EXCEPTION_CONNECTION_LOST, e.NowMs() + 1000);
            }
            return c.Ok();
        }
        case VODREL_CFG_SET_MOTION: {
            Channel* ch = c.FindChannel(*login, channel);
            if (ch == nullptr) {
                return 0;
            }
            // Copies as many bytes as the channel's motion store holds. The earlier size check
            // compares against WriteSize only.
            std::memcpy(ch->motion.data(), buffer, ch->motion.size());
            return c.Ok();
        }
        default:
            return c.Fail(VODREL_ERR_NOT_SUPPORTED);
    }
}

VODREL_API int VODREL_GetDeviceCapability(void* userHandle, int kind, char* buffer, int size, int* returned)
{
    Call c("GetDeviceCapability");
    const std::shared_ptr<Handle> login = OnlineLogin(c, userHandle);
    if (!login) {
        return 0;
    }
    const Device& dev = *login->device;
    c.Detail(Fmt("kind=%d size=%d", kind, size));
    // A size of 0 passes this test and then fails as too small, still reporting the needed size.
    if (buffer == nullptr || size < 0) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    int ptz = 0;
    for (const Channel& ch : dev.channels) {
        ptz += ch.ptz ? 1 : 0;
    }
    const std::string xml = Fmt(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Capability><Kind>%d</Kind><Model>%s</Model>"
        "<Channels>%zu</Channels><PtzChannels>%d</PtzChannels><MaxStreams>%d</MaxStreams><Talk>1</Talk>"
        "<AlarmIn>%zu</AlarmIn><AlarmOut>%zu</AlarmOut></Capability>",
        kind, dev.model.c_str(), dev.channels.size(), ptz, dev.maxStreams, dev.switchIn.size(), dev.switchOut.size());
    // The needed size includes the terminating NUL. On success returned excludes it: a
    // 300-character document needs 301 bytes and reports 300.
    const int needed = static_cast<int>(xml.size()) + 1;
    if (size < needed) {
        if (returned != nullptr) {
            *returned = needed;
        }
        return c.Fail(VODREL_ERR_BUFFER_TOO_SMALL);
    }
    std::memcpy(buffer, xml.c_str(), static_cast<size_t>(needed));
    if (returned != nullptr) {
        *returned = needed - 1;
    }
    return c.Ok();
}

VODREL_API int VODREL_GetSystemTimeCfg(void* userHandle, tagVODRELSystemTimeInfo* time)
{
    Call c("GetSystemTimeCfg");
    const std::shared_ptr<Handle> login = OnlineLogin(c, userHandle);
    if (!login) {
        return 0;
    }
    if (time == nullptr) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    const Device& dev = *login->device;
    const time_t local =
        static_cast<time_t>(c.E().NowMs() / 1000 + ZoneBiasMinutes(dev.zoneIndex) * 60LL + dev.timeOffsetSec);
    std::tm tm{};
    gmtime_r(&local, &tm);
    std::memset(time, 0, sizeof(*time));
    time->nTimeZone = dev.zoneIndex;
    time->nYear = tm.tm_year + 1900;
    time->nMonth = tm.tm_mon + 1;
    time->nDay = tm.tm_mday;
    time->nHour = tm.tm_hour;
    time->nMinute = tm.tm_min;
    time->nSecond = tm.tm_sec;
    c.Detail(Fmt("zone=%d %04d-%02d-%02d %02d:%02d:%02d", time->nTimeZone, time->nYear, time->nMonth, time->nDay,
                 time->nHour, time->nMinute, time->nSecond));
    return c.Ok();
}

VODREL_API int VODREL_SetSystemTimeCfg(void* userHandle, const tagVODRELSystemTimeInfo* time)
{
    Call c("SetSystemTimeCfg");
    const std::shared_ptr<Handle> login = OnlineLogin(c, userHandle);
    if (!login) {
        return 0;
    }
    if (time == nullptr) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    // The request is logged before the permission check, so a refused attempt still appears in the
    // journal.
    c.Detail(Fmt("zone=%d %04d-%02d-%02d %02d:%02d:%02d", time->nTimeZone, time->nYear, time->nMonth, time->nDay,
                 time->nHour, time->nMinute, time->nSecond));
    if (!login->admin) {
        return c.Fail(VODREL_ERR_NO_PERMISSION);
    }
    const int bias = ZoneBiasMinutes(time->nTimeZone);
    // The zone must map to a bias, the date must exist in the calendar, and leap seconds such as
    // 59:60 are rejected.
    if (bias == kNoZone || !QDate::isValid(time->nYear, time->nMonth, time->nDay) || time->nHour < 0 ||
        time->nHour > 23 || time->nMinute < 0 || time->nMinute > 59 || time->nSecond < 0 || time->nSecond > 59) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    std::tm tm{};
    tm.tm_year = time->nYear - 1900;
    tm.tm_mon = time->nMonth - 1;
    tm.tm_mday = time->nDay;
    tm.tm_hour = time->nHour;
    tm.tm_min = time->nMinute;
    tm.tm_sec = time->nSecond;
    // timegm reads the fields as UTC. This matches the way GetSystemTimeCfg turns device time back
    // into fields.
    const long long wall = static_cast<long long>(timegm(&tm));
    Device& dev = *login->device;
    dev.zoneIndex = time->nTimeZone;
    // The offset is stored so that a later Get shows the set time moving forward. If the wall time
    // is 120 s ahead of now plus the bias, the offset is 120.
    dev.timeOffsetSec = wall - (c.E().NowMs() / 1000 + bias * 60LL);
    return c.Ok();
}

VODREL_API int VODREL_GetTrafficStatistic(void* userHandle, const tagVODRELTrafficStatisticsCond* condition,
                                          tagVODRELTrafficStatisticsData* data)
{
    Call c("GetTrafficStatistic");
    const std::shared_ptr<Handle> login = OnlineLogin(c, userHandle);
    if (!login) {
        return 0;
    }
    if (condition == nullptr || data == nullptr) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    const Channel* ch = c.FindChannel(*login, condition->nChannel);
    if (ch == nullptr) {
        return 0;
    }
    c.Detail(Fmt("type=%d unit=%d span=%lld..%lld", condition->nStreamType, condition->nUnit, condition->llBegin,
                 condition->llEnd));
    if (condition->llEnd < condition->llBegin) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    // One entry per hour of the span, in KiB sent by the main and the second stream.
    const long long hours = (condition->llEnd - condition->llBegin + 3599) / 3600;
    std::memset(data, 0, sizeof(*data));
    data->nCount = static_cast<int>(std::min<long long>(hours, VODREL_TRAFFIC_ENTRIES));
    // kbps * 450 equals kbps * 3600 / 8, one hour at the stream's bit rate in kilobytes. Every
    // entry carries the same value.
    const long long mainKb = ch->streams[0].kbps * 450LL;
    const long long subKb = ch->streams.size() > 1 ? ch->streams[1].kbps * 450LL : 0;
    for (int i = 0; i < data->nCount; ++i) {
        // Clamped to the largest int so a high bit rate cannot wrap negative.
        data->nMainKBytes[i] = static_cast<int>(std::min<long long>(mainKb, 2147483647LL));
        data->nSubKBytes[i] = static_cast<int>(std::min<long long>(subKb, 2147483647LL));
    }
    c.Detail(Fmt("count=%d", data->nCount));
    return c.Ok();
}

VODREL_API int VODREL_GetChnWeekPlan(void* userHandle, int channel, tagVODRELWeekPlanEvent kind,
                                     tagVODRELPlanWeek* plan)
{
    Call c("GetChnWeekPlan");
    const std::shared_ptr<Handle> login = OnlineLogin(c, userHandle);
    if (!login) {
        return 0;
    }
    Channel* ch = c.FindChannel(*login, channel);
    if (ch == nullptr) {
        return 0;
    }
    c.Detail(Fmt("kind=%d", static_cast<int>(kind)));
    if (plan == nullptr || !ValidPlanKind(kind)) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    const auto it = ch->weekPlans.find(kind);
    *plan = it != ch->weekPlans.end() ? it->second.plan : EmptyPlan();
    return c.Ok();
}

VODREL_API int VODREL_SetChnWeekPlan(void* userHandle, int channel, tagVODRELWeekPlanEvent kind,
                                     const tagVODRELPlanWeek* plan)
{
    Call c("SetChnWeekPlan");
    const std::shared_ptr<Handle> login = OnlineLogin(c, userHandle);
    if (!login) {
        return 0;
    }
    Channel* ch = c.FindChannel(*login, channel);
    if (ch == nullptr) {
        return 0;
    }
    c.Detail(Fmt("kind=%d", static_cast<int>(kind)));
    if (plan == nullptr || !ValidPlanKind(kind)) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    if (!login->admin) {
        return c.Fail(VODREL_ERR_NO_PERMISSION);
    }
    // Every section of every day is validated before anything is stored, so one bad time leaves
    // the old plan in place. Begin is not compared with end.
    for (const tagVODRELPlanDay& day : plan->stDays) {
        for (const tagVODRELPlanSection& section : day.stSections) {
            if (!ValidPlanTime(FieldText(section.szBegin, sizeof(section.szBegin))) ||
                !ValidPlanTime(FieldText(section.szEnd, sizeof(section.szEnd)))) {
                return c.Fail(VODREL_ERR_PARAMETER);
            }
        }
    }
    ch->weekPlans[kind].plan = *plan;
    return c.Ok();
}

VODREL_API int VODREL_GetChnWeekPlanStatus(void* userHandle, int channel, tagVODRELWeekPlanEvent kind, int* status)
{
    Call c("GetChnWeekPlanStatus");
    const std::shared_ptr<Handle> login = OnlineLogin(c, userHandle);
    if (!login) {
        return 0;
    }
    Channel* ch = c.FindChannel(*login, channel);
    if (ch == nullptr) {
        return 0;
    }
    c.Detail(Fmt("kind=%d", static_cast<int>(kind)));
    if (status == nullptr || !ValidPlanKind(kind)) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    const auto it = ch->weekPlans.find(kind);
    *status = it != ch->weekPlans.end() ? it->second.status : 0;
    return c.Ok();
}

VODREL_API int VODREL_SetChnWeekPlanStatus(void* userHandle, int channel, tagVODRELWeekPlanEvent kind, int status)
{
    Call c("SetChnWeekPlanStatus");
    const std::shared_ptr<Handle> login = OnlineLogin(c, userHandle);
    if (!login) {
        return 0;
    }
    Channel* ch = c.FindChannel(*login, channel);
    if (ch == nullptr) {
        return 0;
    }
    c.Detail(Fmt("kind=%d status=%d", static_cast<int>(kind), status));
    if (!ValidPlanKind(kind) || (status != 0 && status != 1)) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    if (!login->admin) {
        return c.Fail(VODREL_ERR_NO_PERMISSION);
    }
    auto it = ch->weekPlans.find(kind);
    if (it == ch->weekPlans.end()) {
        // Setting a status for a kind with no plan creates the entry with the empty plan, so a
        // later GetChnWeekPlan returns that plan.
        it = ch->weekPlans.emplace(kind, WeekPlan{EmptyPlan(), 0}).first;
    }
    it->second.status = status;
    return c.Ok();
}

}  // extern "C"
