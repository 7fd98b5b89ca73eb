// PTZ: movements, presets, cruises, the recorded track and area zoom.
#include "vodrel_engine.h"

#include <cstring>

using namespace vsim;

namespace {

// The login's PTZ channel, or null with the error set (2 unknown channel, 8 no PTZ).
Channel* PtzChannel(Call& c, void* userHandle, int channel)
{
    // Ready(), Login(), Faults() and Online() each stop the lookup with a null result. This
    // function sets only the not-supported error itself; any other error comes from those calls or
    // from FindChannel.
    if (!c.Ready()) {
        return nullptr;
    }
    const std::shared_ptr<Handle> login = c.Login(userHandle);
    // The || chain short-circuits. Faults() and Online() are reached only once the login is
    // non-null, so dereferencing its device is guarded by the first test.
    if (!login || !c.Faults(login->device.get(), login->id) || !c.Online(*login->device)) {
        return nullptr;
    }
    Channel* ch = c.FindChannel(*login, channel);
    // A null from FindChannel passes straight through with FindChannel's own error. Only a channel
    // that exists but has no PTZ gets VODREL_ERR_NOT_SUPPORTED here.
    if (ch != nullptr && !ch->ptz) {
        c.Fail(VODREL_ERR_NOT_SUPPORTED);
        return nullptr;
    }
    return ch;
}

// How a command moves the head: pan, tilt, zoom and focus steps per unit of speed.
struct Move {
    int command;
    int pan;
    int tilt;
    int zoom;
    int focus;
    // Set for commands that drive pan, tilt, zoom or focus. PTZControl_Other cancels a running
    // cruise or track run only for these.
    bool movement;
};

// Each step is multiplied by the command's speed. PAN_LEFT at speed 5 lowers nPan by 5, and
// UP_RIGHT at speed 3 raises both nPan and nTilt by 3. Stop and accessory commands have all-zero
// steps. A code missing from this table is rejected with VODREL_ERR_PTZ.
const Move kMoves[] = {
    {VODREL_PTZ_FOCUS_MINUS, 0, 0, 0, -1, true}, {VODREL_PTZ_FOCUS_PLUS, 0, 0, 0, 1, true},
    {VODREL_PTZ_ZOOM_IN, 0, 0, 1, 0, true},      {VODREL_PTZ_ZOOM_OUT, 0, 0, -1, 0, true},
    {VODREL_PTZ_TILT_UP, 0, 1, 0, 0, true},      {VODREL_PTZ_TILT_DOWN, 0, -1, 0, 0, true},
    {VODREL_PTZ_PAN_RIGHT, 1, 0, 0, 0, true},    {VODREL_PTZ_PAN_LEFT, -1, 0, 0, 0, true},
    {VODREL_PTZ_UP_LEFT, -1, 1, 0, 0, true},     {VODREL_PTZ_DOWN_LEFT, -1, -1, 0, 0, true},
    {VODREL_PTZ_UP_RIGHT, 1, 1, 0, 0, true},     {VODREL_PTZ_DOWN_RIGHT, 1, -1, 0, 0, true},
    {VODREL_PTZ_STOP, 0, 0, 0, 0, false},        {VODREL_PTZ_FOCUS_STOP, 0, 0, 0, 0, false},
    {VODREL_PTZ_WIPER_ON, 0, 0, 0, 0, false},    {VODREL_PTZ_WIPER_OFF, 0, 0, 0, 0, false},
    {VODREL_PTZ_LIGHT_ON, 0, 0, 0, 0, false},    {VODREL_PTZ_LIGHT_OFF, 0, 0, 0, 0, false},
    {VODREL_PTZ_HEATER_ON, 0, 0, 0, 0, false},   {VODREL_PTZ_HEATER_OFF, 0, 0, 0, 0, false},
    {VODREL_PTZ_SNOW_ON, 0, 0, 0, 0, false},     {VODREL_PTZ_SNOW_OFF, 0, 0, 0, 0, false},
};

// Linear scan that returns the first entry with a matching code, or null for an unlisted command.
const Move* FindMove(int command)
{
    for (const Move& m : kMoves) {
        if (m.command == command) {
            return &m;
        }
    }
    return nullptr;
}

// Area coordinates are in 1/10000 of the picture, with both ends inclusive: 0 and 10000 pass,
// while -1 and 10001 fail.
bool ValidArea(int v)
{
    return v >= 0 && v <= 10000;
}

}  // namespace

extern "C" {

VODREL_API int VODREL_PTZPreset_Other(void* userHandle, int channel, int command, const char* name, int presetId)
{
    Call c("PTZPreset_Other");
    Channel* ch = PtzChannel(c, userHandle, channel);
    if (ch == nullptr) {
        return 0;
    }
    // A null name counts as empty. Otherwise the name is clipped to VODREL_PRESET_NAME_LEN - 1
    // characters so it fits the 32-byte preset entry.
    const std::string text = name != nullptr ? FieldText(name, VODREL_PRESET_NAME_LEN - 1) : std::string();
    c.Detail(Fmt("cmd=%d id=%d name=%s", command, presetId, text.c_str()));
    switch (command) {
        case VODREL_PRESET_SET:
            // Only SET checks the id range. DELETE and GOTO check nothing but whether the id is
            // already in the map.
            if (presetId < VODREL_PRESET_ID_MIN || presetId > VODREL_PRESET_ID_MAX) {
                return c.Fail(VODREL_ERR_PRESET);
            }
            // An empty name stores the id as text, so SET of id 7 without a name stores "7". SET
            // on an existing id overwrites its name.
            ch->presets[presetId] = text.empty() ? std::to_string(presetId) : text;
            return c.Ok();
        case VODREL_PRESET_DELETE:
            if (ch->presets.erase(presetId) == 0) {
                return c.Fail(VODREL_ERR_PRESET);
            }
            return c.Ok();
        case VODREL_PRESET_GOTO:
            if (ch->presets.count(presetId) == 0) {
                return c.Fail(VODREL_ERR_PRESET);
            }
            // Going to a preset records it and ends any running cruise and track run.
            ch->ptzState.nLastPreset = presetId;
            ch->ptzState.nRunningCruise = 0;
            ch->ptzState.nTrackRunning = 0;
            return c.Ok();
        default:
            return c.Fail(VODREL_ERR_PARAMETER);
    }
}

VODREL_API int VODREL_PTZControl_Other(void* userHandle, int channel, int command, int speed)
{
    Call c("PTZControl_Other");
    Channel* ch = PtzChannel(c, userHandle, channel);
    if (ch == nullptr) {
        return 0;
    }
    c.Detail(Fmt("cmd=0x%04X speed=%d", command, speed));
    const Move* move = FindMove(command);
    // The request is logged before this check, so rejected input still appears in the detail.
    // Speed must be 1 to 9 even for stop and accessory commands, which add nothing to the
    // position.
    if (move == nullptr || speed < VODREL_PTZ_SPEED_MIN || speed > VODREL_PTZ_SPEED_MAX) {
        return c.Fail(VODREL_ERR_PTZ);
    }
    VSIM_PtzState& s = ch->ptzState;
    s.nLastCommand = command;
    s.nLastSpeed = speed;
    // There is no clamping. TILT_DOWN at speed 4 takes nTilt from 10 to 6, and repeated commands
    // keep adding.
    s.nPan += move->pan * speed;
    s.nTilt += move->tilt * speed;
    s.nZoom += move->zoom * speed;
    s.nFocus += move->focus * speed;
    // Counts every accepted command, including stops and accessories.
    ++s.nCommands;
    if (move->movement) {
        // A manual movement ends a cruise or a track run.
        s.nRunningCruise = 0;
        s.nTrackRunning = 0;
    }
    return c.Ok();
}

VODREL_API int VODREL_PTZGetCruise(void* userHandle, int channel, tagVODRELCruiseList* cruises)
{
    Call c("PTZGetCruise");
    Channel* ch = PtzChannel(c, userHandle, channel);
    if (ch == nullptr) {
        return 0;
    }
    if (cruises == nullptr) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    // Zeroing first leaves unused entries, unused points and name tails as zero, and starts nCount
    // at 0.
    std::memset(cruises, 0, sizeof(*cruises));
    for (const auto& kv : ch->cruises) {
        // At most VODREL_MAX_CRUISES cruises are copied, in the container's iteration order. Any
        // beyond that are dropped and the call still succeeds.
        if (cruises->nCount >= VODREL_MAX_CRUISES) {
            break;
        }
        tagVODRELCruiseInfo& out = cruises->stCruises[cruises->nCount++];
        out.nId = kv.second.id;
        CopyText(out.szName, sizeof(out.szName), kv.second.name);
        // Points are clamped to the record's 32 slots, so a stored cruise of 40 points reports 32.
        out.nPointCount = static_cast<int>(std::min<size_t>(kv.second.points.size(), VODREL_MAX_CRUISE_POINTS));
        for (int i = 0; i < out.nPointCount; ++i) {
            out.stPoints[i] = kv.second.points[static_cast<size_t>(i)];
        }
    }
    c.Detail(Fmt("count=%d", cruises->nCount));
    return c.Ok();
}

VODREL_API int VODREL_PTZCruise_Other(void* userHandle, int channel, int command, const tagVODRELCruiseInfo* cruise)
{
    Call c("PTZCruise_Other");
    Channel* ch = PtzChannel(c, userHandle, channel);
    if (ch == nullptr) {
        return 0;
    }
    if (cruise == nullptr) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    // DELETE, RUN and STOP use only nId from the record; its other fields matter only for ADD and
    // MODIFY.
    const int id = cruise->nId;
    c.Detail(Fmt("cmd=%d id=%d points=%d", command, id, cruise->nPointCount));
    const auto found = ch->cruises.find(id);
    VSIM_PtzState& s = ch->ptzState;
    switch (command) {
        case VODREL_CRUISE_ADD:
        case VODREL_CRUISE_MODIFY: {
            // MODIFY requires an existing cruise. ADD with an existing id is not rejected and
            // replaces that cruise.
            if (command == VODREL_CRUISE_MODIFY && found == ch->cruises.end()) {
                return c.Fail(VODREL_ERR_CRUISE_NOT_EXIST);
            }
            // The existence test comes first, so MODIFY of a missing id reports CRUISE_NOT_EXIST
            // even when the id is out of range.
            if (id < 1 || id > 255 || cruise->nPointCount < 0) {
                return c.Fail(VODREL_ERR_PARAMETER);
            }
            // A cruise is full when it has over 32 points, or when it is new and 16 cruises
            // already exist. Replacing an existing id never hits the count limit.
            if (cruise->nPointCount > VODREL_MAX_CRUISE_POINTS ||
                (found == ch->cruises.end() && ch->cruises.size() >= VODREL_MAX_CRUISES)) {
                return c.Fail(VODREL_ERR_CRUISE_FULL);
            }
            Cruise next;
            next.id = id;
            next.name = FieldText(cruise->szName, VODREL_CRUISE_NAME_LEN - 1);
            // Exactly nPointCount points are copied from the caller's array. The range checks
            // above keep this within the record's 32 slots.
            next.points.assign(cruise->stPoints, cruise->stPoints + cruise->nPointCount);
            c.Detail("name=" + next.name);
            // The whole cruise is replaced, so the old name and points are discarded.
            ch->cruises[id] = next;
            return c.Ok();
        }
        case VODREL_CRUISE_DELETE:
            if (found == ch->cruises.end()) {
                return c.Fail(VODREL_ERR_CRUISE_NOT_EXIST);
            }
            // A running cruise cannot be deleted; it must be stopped first.
            if (s.nRunningCruise == id) {
                return c.Fail(VODREL_ERR_CRUISE_IN_USE);
            }
            ch->cruises.erase(found);
            return c.Ok();
        case VODREL_CRUISE_RUN:
            if (found == ch->cruises.end()) {
                return c.Fail(VODREL_ERR_CRUISE_NOT_EXIST);
            }
            // Only one cruise id is kept as running, so RUN replaces any other running cruise and
            // ends a track run.
            s.nRunningCruise = id;
            s.nTrackRunning = 0;
            return c.Ok();
        case VODREL_CRUISE_STOP:
            if (found == ch->cruises.end()) {
                return c.Fail(VODREL_ERR_CRUISE_NOT_EXIST);
            }
            // STOP of an existing cruise that is not running succeeds without changing anything.
            if (s.nRunningCruise == id) {
                s.nRunningCruise = 0;
            }
            return c.Ok();
        default:
            return c.Fail(VODREL_ERR_PARAMETER);
    }
}

VODREL_API int VODREL_PTZGetTrackCruise(void* userHandle, int channel, tagVODRELPtzTrackinfo* track)
{
    Call c("PTZGetTrackCruise");
    Channel* ch = PtzChannel(c, userHandle, channel);
    if (ch == nullptr) {
        return 0;
    }
    if (track == nullptr) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    // The null check comes before the support check, so a null record reports VODREL_ERR_PARAMETER
    // even on a channel without track support.
    if (!ch->trackSupported) {
        return c.Fail(VODREL_ERR_NOT_SUPPORTED);
    }
    std::memset(track, 0, sizeof(*track));
    // A channel holds at most one track, so the count is 0 or 1 and the name is empty when no
    // track exists.
    track->nCount = ch->trackExists ? 1 : 0;
    CopyText(track->szName, sizeof(track->szName), ch->trackExists ? ch->trackName : std::string());
    c.Detail(Fmt("count=%d", track->nCount));
    return c.Ok();
}

VODREL_API int VODREL_PTZTrackCruise(void* userHandle, int channel, int command, const char* trackName)
{
    Call c("PTZTrackCruise");
    Channel* ch = PtzChannel(c, userHandle, channel);
    if (ch == nullptr) {
        return 0;
    }
    // The name is clipped to 63 characters to fit the 64-byte szName of tagVODRELPtzTrackinfo. A
    // null pointer is treated as an empty name.
    const std::string name = trackName != nullptr ? FieldText(trackName, 63) : std::string();
    c.Detail(Fmt("cmd=%d name=%s", command, name.c_str()));
    if (!ch->trackSupported) {
        return c.Fail(VODREL_ERR_NOT_SUPPORTED);
    }
    VSIM_PtzState& s = ch->ptzState;
    switch (command) {
        case VODREL_TRACK_RUN:
            // RUN and RECORD_START both need an existing track, so CREATE must come first. RUN
            // also ends a running cruise.
            if (!ch->trackExists) {
                return c.Fail(VODREL_ERR_CRUISE_NOT_EXIST);
            }
            s.nTrackRunning = 1;
            s.nRunningCruise = 0;
            return c.Ok();
        case VODREL_TRACK_STOP:
            // TRACK_STOP and RECORD_STOP succeed whether or not anything is running.
            s.nTrackRunning = 0;
            return c.Ok();
        case VODREL_TRACK_RECORD_START:
            if (!ch->trackExists) {
                return c.Fail(VODREL_ERR_CRUISE_NOT_EXIST);
            }
            s.nTrackRecording = 1;
            return c.Ok();
        case VODREL_TRACK_RECORD_STOP:
            s.nTrackRecording = 0;
            return c.Ok();
        case VODREL_TRACK_CREATE:
            if (name.empty()) {
                return c.Fail(VODREL_ERR_PARAMETER);
            }
            // CREATE replaces the single track's name and leaves the running and recording flags
            // as they were.
            ch->trackExists = true;
            ch->trackName = name;
            return c.Ok();
        default:
            return c.Fail(VODREL_ERR_PARAMETER);
    }
}

VODREL_API int VODREL_PTZSelZoomIn_Other(void* userHandle, int channel, const tagVODRELPtzOperateAreaInfo* area)
{
    Call c("PTZSelZoomIn_Other");
    Channel* ch = PtzChannel(c, userHandle, channel);
    if (ch == nullptr) {
        return 0;
    }
    if (area == nullptr) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    c.Detail(Fmt("area=%d,%d,%d,%d", area->nBeginX, area->nBeginY, area->nEndX, area->nEndY));
    // All four corners must lie in 0 to 10000. The begin and end points are not otherwise ordered.
    if (!ValidArea(area->nBeginX) || !ValidArea(area->nBeginY) || !ValidArea(area->nEndX) || !ValidArea(area->nEndY)) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    // The area is stored whole. The zoom then moves by exactly one step whatever the rectangle's
    // size, and only X decides the direction: begin 8000 with end 2000 gives -1, while equal X
    // counts as zooming in.
    ch->ptzState.stLastArea = *area;
    // A rectangle drawn from its lower right corner zooms out.
    ch->ptzState.nZoom += (area->nEndX >= area->nBeginX) ? 1 : -1;
    return c.Ok();
}

}  // extern "C"
