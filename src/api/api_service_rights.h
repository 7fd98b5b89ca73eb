#pragma once

// The rights checks of the facade's exported operations. Service code that acts on its own
// (sequence steps, workers, player reports) calls the unchecked bodies instead.

#include "common/api_log.h"
#include "common/common_export.h"

#include <list>
#include <memory>

class VYM_SVC_EXPORT CFacadeRights
{
public:
    // The refusal of an operation the session user has no right for.
    static constexpr int kNoRight = 2026;

    // 0 when the session user holds the right on the camera (group id << 32 | device id); 2026,
    // logged with the operation's name, when not. A key is never widened to "any camera".
    static int CheckCamera(int right, unsigned long long cameraKey, const char* operation);
    // 0 when the right is held on every listed camera, else 2026 for the whole call. An empty list
    // passes.
    static int CheckCameras(int right, const std::list<unsigned long long>& cameraKeys, const char* operation);
    // 0 when the right is held for shared objects that no single camera owns (mail settings, plan
    // templates): the "any resource" form.
    static int CheckShared(int right, const char* operation);
    // The mail settings hold the SMTP password: they are open to system (1100) or alarm (800)
    // configuration for any resource. MayReadMailSettings only asks; CheckMailSettings answers 0,
    // or 2026 logged with the operation's name.
    static bool MayReadMailSettings();
    static int CheckMailSettings(const char* operation);
    // 0 when the session user holds the per-device right (700, 701) on the device id, else 2026.
    static int CheckDevice(int right, int devId, const char* operation);
    // 0 when the right is held on every listed device, else 2026 for the whole call.
    static int CheckDevices(int right, const std::list<int>& devIds, const char* operation);
    // 0 when the per-camera right is held on some camera key of the device: one of its group
    // memberships, or for a device in no group the device id alone (group 0).
    static int CheckDeviceCamera(int right, int devId, const char* operation);
};

// A change of records shared by all cameras: the right for any resource first (right 0: none
// asked), then a started manager (1 before start-up), then the edit on it.
template <class Manager, class Edit>
int EditStarted(int right, const std::shared_ptr<Manager>& manager, const char* operation, Edit edit)
{
    if (right != 0) {
        if (const int refused = CFacadeRights::CheckShared(right, operation)) {
            return refused;
        }
    }
    if (!manager) {
        VYM_ERROR("service not started");
        return 1;
    }
    return edit(*manager);
}
