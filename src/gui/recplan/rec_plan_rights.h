#pragma once

class CDeviceBean;

// Which cameras the recording plan pages offer. Single cameras are devices of types 0 and 97; a
// group's members are channel devices, and those of such cameras are types 112 and 113, which the
// pages treat as 0 and 97.
class RecPlanRights
{
public:
    static constexpr int kRecordingScheduleRight = 900;

    // 0 or 112: a camera whose server plan the pages show and copy to.
    static bool IsSingleCamera(int devType);
    // 97 or 113: a cloud camera, never offered.
    static bool IsCloudCamera(int devType);
    // The server view (single and cloud cameras) rather than the local view.
    static bool OpensServerView(int devType);
    // The logged-in user holds right 900 for the camera (group id << 32 | device id).
    static bool MayPlan(int groupId, const CDeviceBean& device);
    static unsigned long long CameraId(int groupId, int devId);
};
