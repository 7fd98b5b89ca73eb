// The facade's PTZ family: plain forwarding to the camera object, with the patrol state kept for
// each camera, the patrol stop before a manual move, the stored speed and the automatic pan.

#include "api/api_service.h"
#include "api/api_service_private.h"

#include "api/api_service_rights.h"
#include "common/api_log.h"
#include "mc/device/mc_camdevice.h"
#include "mc/device/mc_devmanager.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "util/api_util.h"

#include <iterator>
#include <list>

namespace {

// The right checked, per camera, by every call below that changes or moves something; the reads
// pass without it.
constexpr int kRightPtz = 101;
// Only command 1 is recorded as a running patrol; any other command passed to GotoCruise is
// recorded as stopped.
constexpr int kPatrolStart = 1;
// Event type and reason code of the notice StopPatrolBeforeMove sends, so listeners can tell a
// stop forced by a move from other stops.
constexpr int kPatrolStopEvent = 12;
constexpr int kPatrolStoppedByMove = 4;

// Codes that switch an auxiliary; they do not move the head, so a patrol keeps running.
bool KeepsPatrol(int command)
{
    // Any code not listed here, including one the camera does not know, counts as a head move, so
    // PtzSetCommand stops a running patrol before sending it.
    switch (command) {
        case 0x0A01:  // wiper on / off
        case 0x0A02:
        case 0x0B01:  // light on / off
        case 0x0B02:
        case 0x0C01:  // heater on / off
        case 0x0C02:
            return true;
        default:
            return false;
    }
}

// The shared lookup of the PTZ family: 0 with the camera held; 8 no device, otherKind for a
// device of another kind, 1 when the device object is no camera.
int LookUpCamera(int devId, int otherKind, CRefAutoPtr<CDevice>& device, CCamDevice*& camera)
{
    // The holder keeps the device alive; camera points into it, so a caller must keep device in
    // scope for as long as it uses camera.
    device = CDevManager::GetDevice(devId);
    if (!device) {
        VYM_ERROR("device(id:%d) not found", devId);
        return 8;
    }
    // The kind is checked before the cast, so a device of another kind returns otherKind and
    // leaves camera untouched, as null when the caller set it so.
    if (!CCommonUtil::IsCameraKind(device->GetDevInfo().m_nDevType)) {
        return otherKind;
    }
    camera = dynamic_cast<CCamDevice*>(device.Get());
    if (camera == nullptr) {
        VYM_ERROR("pCamDevice is null(id:%d)", devId);
        return 1;
    }
    return 0;
}

// Looks the camera up, checks right 101 on it when the operation changes something, and runs the
// work with the camera held: the look-up's or the check's refusal, else the work's answer.
template <typename Work>
int WithCamera(int devId, const char* operation, bool checked, Work&& work)
{
    CRefAutoPtr<CDevice> device;
    CCamDevice* camera = nullptr;
    // Passing 4 as otherKind makes a device of another kind answer 4 in every function built on
    // this helper.
    if (const int result = LookUpCamera(devId, 4, device, camera)) {
        return result;
    }
    if (checked) {
        // The rights check comes after the look-up, so a missing device answers 8 rather than a
        // refusal.
        if (const int refused = CFacadeRights::CheckDeviceCamera(kRightPtz, devId, operation)) {
            return refused;
        }
    }
    // device lives until this return, so the camera reference handed to the work stays valid for
    // the whole call.
    return work(*camera);
}

// Names for WithCamera's checked argument: kChecked for changes and moves, kOpen for plain reads.
constexpr bool kChecked = true;
constexpr bool kOpen = false;

}  // namespace

int CServiceManager::PtzGetCruiseStatus(int devId, CIpcCruiseStatus& status) const
{
    CRefAutoPtr<CDevice> device;
    CCamDevice* camera = nullptr;
    // Here otherKind is 1, so a device of another kind and a device that is no camera both answer
    // 1; no rights check, and status keeps its old value on any failure.
    if (const int result = LookUpCamera(devId, 1, device, camera)) {
        return result;
    }
    status = camera->GetCruiseStatus();
    return 0;
}

int CServiceManager::PtzGotoCruise(int devId, int cruise, int command) const
{
    CRefAutoPtr<CDevice> device;
    CCamDevice* camera = nullptr;
    if (const int result = LookUpCamera(devId, 4, device, camera)) {
        return result;
    }
    // Checked here and not in Private::GotoCruise, because StopPatrolBeforeMove also calls
    // GotoCruise, after its own caller's check.
    if (const int refused = CFacadeRights::CheckDeviceCamera(kRightPtz, devId, "PtzGotoCruise")) {
        return refused;
    }
    // Private::GotoCruise repeats the look-up itself, so it needs only the id from any caller.
    return d->GotoCruise(devId, cruise, command);
}

int CServiceManager::Private::GotoCruise(int devId, int cruise, int command) const
{
    CRefAutoPtr<CDevice> device;
    CCamDevice* camera = nullptr;
    if (const int result = LookUpCamera(devId, 4, device, camera)) {
        return result;
    }
    // A refusal from the camera is returned as is and leaves the recorded patrol state unchanged.
    const int result = camera->GotoPtzCruise(cruise, command);
    if (result != 0) {
        return result;
    }
    // Recorded only once the camera took the command.
    camera->SetCruiseRunning(command == kPatrolStart ? 1 : 0, cruise);
    return 0;
}

void CServiceManager::Private::StopPatrolBeforeMove(const CCamDevice& camera, int devId)
{
    // A patrol with m_nRunning 0 has nothing to stop; any other value counts as running.
    const CIpcCruiseStatus patrol = camera.GetCruiseStatus();
    if (patrol.m_nRunning == 0) {
        return;
    }
    // The move goes out even when the stop failed; the panes learn of the stop either way.
    GotoCruise(devId, patrol.m_nCruiseId, 0);
    // The event carries the device id and the reason, with -1 in the two remaining fields.
    serviceEvents.Notify(CEventBean(kPatrolStopEvent, devId, kPatrolStoppedByMove, -1, -1));
}

// ------------------------------------------------------------------ presets

int CServiceManager::PtzGetPresetList(int devId, std::list<CResourceBean>& presets) const
{
    return WithCamera(devId, "PtzGetPresetList", kOpen,
                      [&presets](CCamDevice& camera) { return camera.GetPtzPresetList(presets); });
}

int CServiceManager::PtzSetPreset(int devId, const CResourceBean& preset) const
{
    return WithCamera(devId, "PtzSetPreset", kChecked,
                      [&preset](CCamDevice& camera) { return camera.SetPtzPreset(preset); });
}

int CServiceManager::PtzDelPreset(int devId, int preset) const
{
    return WithCamera(devId, "PtzDelPreset", kChecked,
                      [preset](CCamDevice& camera) { return camera.DelPtzPreset(preset); });
}

int CServiceManager::PtzGotoPreset(int devId, int preset)
{
    return WithCamera(devId, "PtzGotoPreset", kChecked, [this, devId, preset](CCamDevice& camera) {
        // The stop runs inside the work, after the rights check, so a refused call leaves a
        // running patrol untouched.
        d->StopPatrolBeforeMove(camera, devId);
        return camera.GotoPtzPreset(preset);
    });
}

int CServiceManager::PtzSetGuard(int devId, int first, int second) const
{
    return WithCamera(devId, "PtzSetGuard", kChecked,
                      [first, second](CCamDevice& camera) { return camera.SetPtzGuard(first, second); });
}

int CServiceManager::PtzGetGuard(int devId, int* first, int* second) const
{
    // Null pointers are refused with 2 before any look-up, so even an unknown device answers 2
    // here.
    if (first == nullptr || second == nullptr) {
        return 2;
    }
    return WithCamera(devId, "PtzGetGuard", kOpen,
                      [first, second](CCamDevice& camera) { return camera.GetPtzGuard(first, second); });
}

// ------------------------------------------------------------------ commands and speed

int CServiceManager::PtzSetCommand(int devId, int command)
{
    return WithCamera(devId, "PtzSetCommand", kChecked, [this, devId, command](CCamDevice& camera) {
        // Example: a light code such as 0x0B01 keeps the patrol, while any code not in
        // KeepsPatrol's list stops it first.
        if (!KeepsPatrol(command)) {
            d->StopPatrolBeforeMove(camera, devId);
        }
        return camera.SetPtzCommand(command);
    });
}

int CServiceManager::PtzSetCommand(int devId, CPtzCmdParam* param) const
{
    // A null param answers 2 before the look-up and the rights check.
    if (param == nullptr) {
        return 2;
    }
    // The lambda captures the copy by reference; it runs before this function returns, so the
    // local copy outlives it.
    const CPtzCmdParam copy = *param;
    // This overload stops no patrol, whatever the command.
    return WithCamera(devId, "PtzSetCommand", kChecked, [&copy](CCamDevice& camera) {
        return camera.SendPtzCommand(copy.m_nCommand, copy.m_nParam1, copy.m_nParam2);
    });
}

int CServiceManager::PtzSetSpeed(int devId, int speed) const
{
    CRefAutoPtr<CDevice> device;
    CCamDevice* camera = nullptr;
    // Passing 0 as otherKind makes a device of another kind pass with camera still null; no rights
    // check is made for the speed.
    if (const int result = LookUpCamera(devId, 0, device, camera)) {
        return result;
    }
    // A device of another kind passes the look-up without a camera: nothing to store.
    if (camera != nullptr) {
        camera->SetPtzSpeed(speed);
    }
    return 0;
}

int CServiceManager::PtzAutoRun(int devId) const
{
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(devId);
    // No kind check here: a missing device and a device that is no camera both answer 8, before
    // the rights check.
    CCamDevice* camera = device ? dynamic_cast<CCamDevice*>(device.Get()) : nullptr;
    if (camera == nullptr) {
        VYM_ERROR("device(id:%d) not found in CServiceManager::PtzAutoRun", devId);
        return 8;
    }
    if (const int refused = CFacadeRights::CheckDeviceCamera(kRightPtz, devId, "PtzAutoRun")) {
        return refused;
    }
    // The whole PTZ_RESETSTAUTS_SET array is passed with its element count taken by std::size, and
    // the camera's result is returned unchanged.
    const int result = camera->StepPtzAutoRun(PTZ_RESETSTAUTS_SET, static_cast<int>(std::size(PTZ_RESETSTAUTS_SET)));
    if (result != 0) {
        VYM_ERROR("SetPtzCommand failed");
    }
    return result;
}

// ------------------------------------------------------------------ patrol routes and the track

int CServiceManager::PtzGetFreeCruiseID(int devId, int& id) const
{
    return WithCamera(devId, "PtzGetFreeCruiseID", kOpen, [&id](CCamDevice& camera) {
        // id is written only on success, so on failure the caller's value stays as it was.
        int idle = -1;
        const int result = camera.GetIdleTrackId(idle);
        if (result == 0) {
            id = idle;
        }
        return result;
    });
}

int CServiceManager::PtzGetCruiseList(int devId, std::list<CResourceBean>& cruises) const
{
    return WithCamera(devId, "PtzGetCruiseList", kOpen,
                      [&cruises](CCamDevice& camera) { return camera.GetPtzCruiseList(cruises); });
}

int CServiceManager::PtzGetPresetCruiseList(int devId, std::list<CResourceBean>& cruises) const
{
    return WithCamera(devId, "PtzGetPresetCruiseList", kOpen,
                      [&cruises](CCamDevice& camera) { return camera.GetPtzPresetCruiseList(cruises); });
}

int CServiceManager::PtzGetCruise(int devId, CCruiseBean& cruise) const
{
    return WithCamera(devId, "PtzGetCruise", kOpen,
                      [&cruise](CCamDevice& camera) { return camera.GetPtzCruise(cruise); });
}

int CServiceManager::PtzSetCruise(int devId, CCruiseBean& cruise) const
{
    return WithCamera(devId, "PtzSetCruise", kChecked,
                      [&cruise](CCamDevice& camera) { return camera.SetPtzCruise(cruise); });
}

int CServiceManager::PtzDelCruise(int devId, int cruise) const
{
    return WithCamera(devId, "PtzDelCruise", kChecked,
                      [cruise](CCamDevice& camera) { return camera.DelPtzCruise(cruise); });
}

int CServiceManager::PtzRecordCruiseTrack(int devId, int track, int command) const
{
    return WithCamera(devId, "PtzRecordCruiseTrack", kChecked, [track, command](CCamDevice& camera) {
        const int result = camera.RecordPtzCruiseTrack(track, command);
        if (result == 0) {
            // Recorded only once the camera took the command.
            camera.SetTrackRecording(command != 0 ? 1 : 0, track);
        }
        return result;
    });
}

// ------------------------------------------------------------------ patrol plans

int CServiceManager::PtzGetCruisePlan(int devId, CPlanBean& plan) const
{
    return WithCamera(devId, "PtzGetCruisePlan", kOpen,
                      [&plan](CCamDevice& camera) { return camera.GetPtzCruisePlan(plan); });
}

int CServiceManager::PtzSetCruisePlan(int devId, const CPlanBean& plan) const
{
    return WithCamera(devId, "PtzSetCruisePlan", kChecked,
                      [&plan](CCamDevice& camera) { return camera.SetPtzCruisePlan(plan); });
}

int CServiceManager::PtzGetCruisePlanStatus(int devId, int* status) const
{
    // A null status answers 2 before the look-up.
    if (status == nullptr) {
        return 2;
    }
    return WithCamera(devId, "PtzGetCruisePlanStatus", kOpen, [status](CCamDevice& camera) {
        unsigned int value = 0;
        const int result = camera.GetPtzCruisePlanStatus(&value);
        if (result == 0) {
            *status = static_cast<int>(value);
        }
        return result;
    });
}

int CServiceManager::PtzSetCruisePlanStatus(int devId, int status) const
{
    return WithCamera(devId, "PtzSetCruisePlanStatus", kChecked, [status](CCamDevice& camera) {
        // A negative status is converted modulo 2^32, so -1 reaches the camera as 4294967295.
        return camera.SetPtzCruisePlanStatus(static_cast<unsigned int>(status));
    });
}
