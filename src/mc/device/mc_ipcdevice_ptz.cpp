// CVodrelCamera: PTZ presets, commands, cruises and the recorded track.
#include "mc/device/mc_ipcdevice.h"

#include "common/api_log.h"
#include "common/common_utf8.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/db/mc_logcodes.h"
#include "mc/device/mc_loginblock.h"
#include "mc/device/mc_vodrelsdkutil.h"
#include "mc/users/mc_session.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Returned by the stubs below without touching their outputs, and passed on by
// RecordPtzCruiseTrackStart when the track query answers with the same code.
constexpr int kResultNotSupported = 4;
constexpr int kCfgPtzPresets = 130;
// Speed written into every cruise point by SetPtzCruise, whatever speed the caller's action holds.
constexpr int kCruisePointSpeed = 2;
// Mode in which RecordPtzCruiseTrackStart sets the first character of a newly created track's name
// to '1'.
constexpr int kTrackModeNamed = 1;

// Orders presets and cruises by ascending id.
struct CResourceGreater {
    bool operator()(const CResourceBean& first, const CResourceBean& second) const
    {
        // std::list::sort is stable, so beans with equal ids keep the order in which they were
        // appended.
        return first.m_nId < second.m_nId;
    }
};

// Builds a string from a fixed char field that may lack a terminator: strnlen stops at the first
// NUL or after size bytes, so an 8-byte field filled completely yields 8 characters and nothing
// past the field is read.
std::string FieldText(const char* field, size_t size)
{
    return std::string(field, ::strnlen(field, size));
}

// Bounds a device-reported count to 0..room before it indexes a fixed array; for room 10, a count
// of 12 gives 10, -5 gives 0 and 7 stays 7.
int ClampCount(int count, int room)
{
    return std::max(0, std::min(count, room));
}

// Parameter text for the operation log, e.g. id 5 and name "Gate" give "5[Gate]".
std::string IdAndName(int id, const std::string& name)
{
    return std::to_string(id) + "[" + name + "]";
}

}  // namespace

// Records a PTZ operation in the database log under the current session user, with the camera's
// name as object; result is the SDK code, so failed calls are recorded too, and message is cast to
// MURV_LOGMSG_E, so callers pass LOGMSG_ values.
void CVodrelCamera::WriteOperationLog(int result, int message, const std::string& parameter) const
{
    CDbManager::DbLog(DBLOG_TYPE_OPERATION, DBLOG_MODULE_PTZ, CSession::GetCurrentUserName(), result,
                      static_cast<MURV_LOGMSG_E>(message), GetName(), parameter);
}

// ------------------------------------------------------------------ presets and commands

int CVodrelCamera::GetPtzPresetList(std::list<CResourceBean>& presets)
{
    // nothrow new turns an allocation failure into a null pointer, reported as code 3 instead of
    // an exception; unique_ptr frees the block on every return path.
    std::unique_ptr<VODREL_PTZ_ALLPRESETS_S> all(new (std::nothrow) VODREL_PTZ_ALLPRESETS_S);
    if (!all) {
        VYM_ERROR("malloc(size:%d) failed", static_cast<int>(sizeof(VODREL_PTZ_ALLPRESETS_S)));
        return 3;
    }
    // Zeroing leaves any field the device does not fill as 0 or an empty name.
    std::memset(all.get(), 0, sizeof(*all));
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    int returned = 0;
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_GetDevConfig(
        BlockOf(login), CodeChannel(), kCfgPtzPresets, all.get(), static_cast<int>(sizeof(*all)), &returned);
    if (result != 0) {
        VYM_ERROR("GetConfig(VODREL_PTZ_ALLPRESETS_S) failed(errcode:%d)", result);
        return result;
    }
    // The caller's list is cleared only after the device has answered, so on failure it keeps its
    // previous content.
    presets.clear();
    const int count = ClampCount(all->nCount, VODREL_MAX_PRESETS);
    for (int i = 0; i < count; ++i) {
        const tagVODRELPresetEntry& entry = all->stPresets[i];
        presets.emplace_back(entry.nId, FieldText(entry.szName, sizeof(entry.szName)));
    }
    // Example: presets read as ids 3, 1, 2 come back as 1, 2, 3.
    presets.sort(CResourceGreater());
    return 0;
}

int CVodrelCamera::SetPtzPreset(const CResourceBean& preset)
{
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    // The name goes through PtzStoredName before it reaches the device, while the operation log
    // below keeps the caller's original name.
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_PTZPreset_Other(
        BlockOf(login), CodeChannel(), VODREL_PRESET_SET, PtzStoredName(preset.m_strName).c_str(), preset.m_nId);
    // Logged before the result is checked, so failed calls appear in the log as well.
    WriteOperationLog(result, LOGMSG_PRESET_SET, IdAndName(preset.m_nId, preset.m_strName));
    if (result != 0) {
        VYM_ERROR("VODREL_SetPreset(id:%d) failed(retcode:%d)", preset.m_nId, result);
    }
    return result;
}

int CVodrelCamera::DelPtzPreset(int preset)
{
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    // Delete and goto address the preset by id; the camera's own name fills the name argument.
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_PTZPreset_Other(
        BlockOf(login), CodeChannel(), VODREL_PRESET_DELETE, GetName().c_str(), preset);
    WriteOperationLog(result, LOGMSG_PRESET_DELETE, std::to_string(preset));
    if (result != 0) {
        VYM_ERROR("Device(Id:%d) VODREL_DelPreset failed(retcode:%d)", GetDevId(), result);
    }
    return result;
}

int CVodrelCamera::GotoPtzPreset(int preset)
{
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_PTZPreset_Other(
        BlockOf(login), CodeChannel(), VODREL_PRESET_GOTO, GetName().c_str(), preset);
    WriteOperationLog(result, LOGMSG_PRESET_CALL, std::to_string(preset));
    if (result != 0) {
        VYM_ERROR("Device(Id:%d) VODREL_GotoPreset failed(retcode:%d)", GetDevId(), result);
    }
    return result;
}

int CVodrelCamera::GetPtzGuard(int* /*enable*/, int* /*preset*/)
{
    // Guard position is not offered: returns kResultNotSupported and leaves both outputs
    // unwritten.
    return kResultNotSupported;
}

int CVodrelCamera::SetPtzGuard(int /*enable*/, int /*preset*/)
{
    return kResultNotSupported;
}

int CVodrelCamera::SetPtzCommand(int command)
{
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    // Moves at the speed from GetPtzSpeed; unlike the preset calls, plain commands are not written
    // to the operation log.
    const int result =
        CVodrelSdkUtil::GetInstance()->VODREL_PTZControl_Other(BlockOf(login), CodeChannel(), command, GetPtzSpeed());
    if (result != 0) {
        VYM_ERROR("Device(Id:%d) VodrelSDK_PTZControl failed(retcode:%d)", GetDevId(), result);
    }
    return result;
}

// Sends the preset codes and the cruise-start code to their own methods and every other code to
// SetPtzCommand; the third argument is ignored.
int CVodrelCamera::SendPtzCommand(int command, int parameter, int /*reserved*/)
{
    switch (command) {
        case kPtzSetPreset:
            // A preset set this way is named after its id, e.g. parameter 7 stores preset 7 as
            // "7".
            return SetPtzPreset(CResourceBean(parameter, std::to_string(parameter)));
        case kPtzDelPreset:
            return DelPtzPreset(parameter);
        case kPtzGotoPreset:
            return GotoPtzPreset(parameter);
        case kPtzStartCruise:
            // Only starting is reachable here; stopping a cruise needs GotoPtzCruise with start 0.
            return GotoPtzCruise(parameter, 1);
        default:
            return SetPtzCommand(command);
    }
}

// ------------------------------------------------------------------ cruises

int CVodrelCamera::GetPtzPresetCruiseList(std::list<CResourceBean>& cruises)
{
    // Without an active login it returns 1 before any allocation, leaving the cache as it was.
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    if (!login) {
        return 1;
    }
    std::unique_ptr<tagVODRELCruiseList> list(new (std::nothrow) tagVODRELCruiseList);
    if (!list) {
        VYM_ERROR("malloc(size:%d) failed", static_cast<int>(sizeof(tagVODRELCruiseList)));
        return 3;
    }
    std::memset(list.get(), 0, sizeof(*list));
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_PTZGetCurise(BlockOf(login), CodeChannel(), list.get());
    // Cruises are collected here first so the shared cache can be replaced in one step under the
    // mutex.
    std::list<CCruiseBean> read;
    if (result != 0) {
        VYM_ERROR("devsdk GetCurise(devid:%d) fail(err:%d)", GetDevId(), result);
        // A failed read also empties the cache, so GetPtzCruise answers 1 for every id until a
        // later read succeeds.
        std::lock_guard<std::mutex> lock(m_oCruiseMutex);
        m_oCruiseList.clear();
        return result;
    }
    const int count = ClampCount(list->nCount, VODREL_MAX_CRUISES);
    for (int i = 0; i < count; ++i) {
        const tagVODRELCruiseInfo& info = list->stCruises[i];
        CCruiseBean cruise;
        cruise.m_nCruiseId = info.nId;
        cruise.m_strName = FieldText(info.szName, sizeof(info.szName));
        const int points = ClampCount(info.nPointCount, VODREL_MAX_CRUISE_POINTS);
        for (int j = 0; j < points; ++j) {
            CTrackBean action;
            action.m_nAction = info.stPoints[j].nPreset;
            action.m_nPause = info.stPoints[j].nDwell;
            action.m_nSpeed = info.stPoints[j].nSpeed;
            cruise.m_oTrackList.push_back(action);
        }
        read.push_back(cruise);
    }
    // Unlike GetPtzPresetList, cruises is not cleared: entries already in it, such as the track
    // entry added by GetPtzCruiseList, are kept and sorted together with the new ones.
    for (const CCruiseBean& cruise : read) {
        cruises.emplace_back(cruise.m_nCruiseId, cruise.m_strName);
    }
    cruises.sort(CResourceGreater());
    std::lock_guard<std::mutex> lock(m_oCruiseMutex);
    // After the swap, read holds the old cache; it is destroyed after the lock is released,
    // because the lock guard was declared later and so goes first.
    m_oCruiseList.swap(read);
    return 0;
}

int CVodrelCamera::GetPtzCruiseList(std::list<CResourceBean>& cruises)
{
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    if (!login) {
        return 1;
    }
    tagVODRELPtzTrackinfo track;
    std::memset(&track, 0, sizeof(track));
    // A failed track query is only logged: the preset cruises are still read and their result is
    // what the caller gets.
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_PTZGetTrackCruise(BlockOf(login), CodeChannel(), &track);
    if (result != 0) {
        VYM_ERROR("CVodrelCamera(ID:%d) get Trackcruise list failed(recode:%d)", GetDevId(), result);
    } else if (track.nCount != 0) {
        // The recorded track; it is started and stopped as cruise kTrackCruiseId.
        cruises.emplace_back(0, " ");
    }
    return GetPtzPresetCruiseList(cruises);
}

// Answers from the cache filled by GetPtzPresetCruiseList without asking the device; on a match
// the whole cached bean, points included, overwrites the caller's, and 1 means the id is not
// cached, which is also the answer before the first list read.
int CVodrelCamera::GetPtzCruise(CCruiseBean& cruise)
{
    std::lock_guard<std::mutex> lock(m_oCruiseMutex);
    for (const CCruiseBean& cached : m_oCruiseList) {
        if (cached.m_nCruiseId == cruise.m_nCruiseId) {
            cruise = cached;
            return 0;
        }
    }
    return 1;
}

int CVodrelCamera::SetPtzCruise(const CCruiseBean& cruise)
{
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    if (!login) {
        return 1;
    }
    tagVODRELCruiseInfo info;
    std::memset(&info, 0, sizeof(info));
    info.nId = cruise.m_nCruiseId;
    const std::string name = PtzStoredName(cruise.m_strName);
    std::memcpy(info.szName, name.data(), name.size());
    // The record holds the device's limit of points: a longer route is sent with its first ones.
    int points = 0;
    for (const CTrackBean& action : cruise.m_oTrackList) {
        if (points == VODREL_MAX_CRUISE_POINTS) {
            VYM_WARN("cruise(id:%d) of %d actions sent with its first %d", cruise.m_nCruiseId,
                     static_cast<int>(cruise.m_oTrackList.size()), VODREL_MAX_CRUISE_POINTS);
            break;
        }
        // Only preset and dwell come from the caller's action; the speed is always
        // kCruisePointSpeed.
        info.stPoints[points].nPreset = action.m_nAction;
        info.stPoints[points].nDwell = action.m_nPause;
        info.stPoints[points].nSpeed = kCruisePointSpeed;
        ++points;
    }
    info.nPointCount = points;
    CVodrelSdkUtil* sdk = CVodrelSdkUtil::GetInstance();
    const int channel = CodeChannel();
    // Modify is tried first and add only when modify fails, so the same call updates an existing
    // cruise or creates a new one; if modify fails and add succeeds, 0 is returned and logged.
    int result = sdk->VODREL_PTZCruise_Other(BlockOf(login), channel, VODREL_CRUISE_MODIFY, &info);
    if (result != 0) {
        VYM_ERROR("devsdk PTZCruise_Other modify fail(err:%d)", result);
        result = sdk->VODREL_PTZCruise_Other(BlockOf(login), channel, VODREL_CRUISE_ADD, &info);
        if (result != 0) {
            VYM_ERROR("devsdk PTZCruise_Other add fail(err:%d)", result);
        }
    }
    WriteOperationLog(result, LOGMSG_PATROL_SET, IdAndName(cruise.m_nCruiseId, cruise.m_strName));
    return result;
}

int CVodrelCamera::GetIdleTrackId(int& /*cruise*/)
{
    return kResultNotSupported;
}

int CVodrelCamera::DelPtzCruise(int cruise)
{
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    if (!login) {
        return 1;
    }
    // Deleting needs only the id; the rest of the zeroed record is sent as is.
    tagVODRELCruiseInfo info;
    std::memset(&info, 0, sizeof(info));
    info.nId = cruise;
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_PTZCruise_Other(BlockOf(login), CodeChannel(),
                                                                             VODREL_CRUISE_DELETE, &info);
    WriteOperationLog(result, LOGMSG_PATROL_DELETE, std::to_string(cruise));
    if (result != 0) {
        VYM_ERROR("devsdk del cruise fail(err:%d)", result);
    }
    return result;
}

// start other than 0 runs the cruise and 0 stops it; either outcome goes to the operation log
// under its own message.
int CVodrelCamera::GotoPtzCruise(int cruise, int start)
{
    // The login is checked here; PtzCruiseCommand itself does not check it.
    if (!ActiveLogin()) {
        return 1;
    }
    int result = 0;
    if (start != 0) {
        result = PtzCruiseStart(cruise);
        WriteOperationLog(result, LOGMSG_PATROL_START, std::to_string(cruise));
    } else {
        result = PtzCruiseStop(cruise);
        WriteOperationLog(result, LOGMSG_PATROL_STOP, std::to_string(cruise));
    }
    return result;
}

int CVodrelCamera::PtzCruiseStart(int cruise)
{
    // Each format string handed to PtzCruiseCommand takes one %d for the SDK code.
    return PtzCruiseCommand(cruise, VODREL_TRACK_RUN, VODREL_CRUISE_RUN, "devsdk TrackCruise fail(err:%d)",
                            "devsdk run cruise fail(err:%d)");
}

int CVodrelCamera::PtzCruiseStop(int cruise)
{
    return PtzCruiseCommand(cruise, VODREL_TRACK_STOP, VODREL_CRUISE_STOP, "devsdk trackcruisestop fail(err:%d)",
                            "devsdk stop cruise fail(err:%d)");
}

// Runs or stops a cruise; the track's cruise id addresses the recorded track instead.
int CVodrelCamera::PtzCruiseCommand(int cruise, int trackCommand, int cruiseCommand, const char* trackFailure,
                                    const char* cruiseFailure)
{
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    CVodrelSdkUtil* sdk = CVodrelSdkUtil::GetInstance();
    const int channel = CodeChannel();
    int result = 0;
    // The track is addressed by name, not id: its name is read from the device first, and a failed
    // read returns that code without sending the command.
    if (cruise == kTrackCruiseId) {
        tagVODRELPtzTrackinfo track;
        std::memset(&track, 0, sizeof(track));
        result = sdk->VODREL_PTZGetTrackCruise(BlockOf(login), channel, &track);
        if (result != 0) {
            VYM_ERROR("devsdk GetTrackCruise fail(err:%d)", result);
            return result;
        }
        // Forcing the last byte to NUL keeps the name a bounded C string even when the device
        // filled the whole field.
        track.szName[sizeof(track.szName) - 1] = '\0';
        result = sdk->VODREL_PTZTrackCruise(BlockOf(login), channel, trackCommand, track.szName);
        if (result != 0) {
            // The caller's text is used as a printf format with one %d.
            VYM_ERROR(trackFailure, result);
        }
        return result;
    }
    tagVODRELCruiseInfo info;
    std::memset(&info, 0, sizeof(info));
    info.nId = cruise;
    result = sdk->VODREL_PTZCruise_Other(BlockOf(login), channel, cruiseCommand, &info);
    if (result != 0) {
        VYM_ERROR(cruiseFailure, result);
    }
    return result;
}

// ------------------------------------------------------------------ the recorded track

int CVodrelCamera::RecordPtzCruiseTrack(int mode, int start)
{
    // mode matters only when starting; both branches still log it as the parameter.
    if (!ActiveLogin()) {
        return 1;
    }
    int result = 0;
    if (start != 0) {
        result = RecordPtzCruiseTrackStart(mode);
        WriteOperationLog(result, LOGMSG_PATROL_RECORD_START, std::to_string(mode));
    } else {
        result = RecordPtzCruiseTrackStop();
        WriteOperationLog(result, LOGMSG_PATROL_RECORD_STOP, std::to_string(mode));
    }
    return result;
}

int CVodrelCamera::RecordPtzCruiseTrackStart(int mode)
{
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    CVodrelSdkUtil* sdk = CVodrelSdkUtil::GetInstance();
    const int channel = CodeChannel();
    tagVODRELPtzTrackinfo track;
    std::memset(&track, 0, sizeof(track));
    int result = sdk->VODREL_PTZGetTrackCruise(BlockOf(login), channel, &track);
    // An unsupported track query ends here; any other failure is treated as no track yet and falls
    // through to creation.
    if (result == kResultNotSupported) {
        return kResultNotSupported;
    }
    track.szName[sizeof(track.szName) - 1] = '\0';
    if (result != 0 || track.nCount == 0) {
        // No track yet: create it first.
        if (mode == kTrackModeNamed) {
            // Example: after a failed query the zeroed name is empty and becomes "1"; an existing
            // name with a zero count has only its first character replaced.
            track.szName[0] = '1';
        }
        // After a successful creation the flow goes on to start recording under the same name.
        result = sdk->VODREL_PTZTrackCruise(BlockOf(login), channel, VODREL_TRACK_CREATE, track.szName);
        if (result != 0) {
            VYM_ERROR("devsdk trackcruiseadd fail(err:%d)", result);
            return result;
        }
    }
    result = sdk->VODREL_PTZTrackCruise(BlockOf(login), channel, VODREL_TRACK_RECORD_START, track.szName);
    if (result != 0) {
        VYM_ERROR("devsdk trackcruiserec fail(err:%d)", result);
    }
    return result;
}

int CVodrelCamera::RecordPtzCruiseTrackStop()
{
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    CVodrelSdkUtil* sdk = CVodrelSdkUtil::GetInstance();
    const int channel = CodeChannel();
    tagVODRELPtzTrackinfo track;
    std::memset(&track, 0, sizeof(track));
    // Stopping needs the track's name, so a failed query returns its code before any stop is sent.
    int result = sdk->VODREL_PTZGetTrackCruise(BlockOf(login), channel, &track);
    if (result != 0) {
        VYM_ERROR("devsdk GetTrackCruise fail(err:%d)", result);
        return result;
    }
    track.szName[sizeof(track.szName) - 1] = '\0';
    result = sdk->VODREL_PTZTrackCruise(BlockOf(login), channel, VODREL_TRACK_RECORD_STOP, track.szName);
    if (result != 0) {
        VYM_ERROR("devsdk trackcruiserecstop fail(err:%d)", result);
    }
    return result;
}

// ------------------------------------------------------------------ guard and cruise plans

int CVodrelCamera::GetPtzCruisePlan(CPlanBean& /*plan*/)
{
    // Cruise plans are not offered: all four plan methods return kResultNotSupported and write
    // nothing.
    return kResultNotSupported;
}

int CVodrelCamera::SetPtzCruisePlan(const CPlanBean& /*plan*/)
{
    return kResultNotSupported;
}

int CVodrelCamera::GetPtzCruisePlanStatus(unsigned int* /*status*/)
{
    return kResultNotSupported;
}

int CVodrelCamera::SetPtzCruisePlanStatus(unsigned int /*status*/)
{
    return kResultNotSupported;
}
