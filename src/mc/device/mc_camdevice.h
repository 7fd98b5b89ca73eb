#pragma once

#include "common/common_export.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_icamera.h"
#include "records/api_data_stream.h"
#include "records/api_data_user.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

// The camera kinds' common part: the camera interface first, the device second. What the members
// mean is up to the camera kinds; only SwitchStream is answered here.
class VYM_SVC_EXPORT CCamDevice : public ICamera, public CDevice
{
public:
    static constexpr int kStreamCount = 3;

    CCamDevice();
    ~CCamDevice() override;

    // The pane's current stream: always the main stream here. 0.
    int SwitchStream(void* window, int* stream) override;

    int GetPtzSpeed() const;
    void SetPtzSpeed(int speed);
    // The PTZ capability the camera reported at its last login (1 before any), and the guard
    // flag (0: nothing sets it in this release).
    int GetPtzCap() const { return m_bPtzSupported; }
    int GetNewGuard() const { return m_bNewGuard; }

    // The patrol state the service records after a camera accepted a patrol or track command;
    // callers on several threads read and change it whole.
    CIpcCruiseStatus GetCruiseStatus() const;
    // Patrol started (running 1 with its id) or stopped (running 0, the id kept).
    void SetCruiseRunning(int running, int cruiseId);
    // Track recording started (recording 1 with the track's id, no patrol running any more) or
    // stopped (recording 0, the rest kept).
    void SetTrackRecording(int recording, int trackId);

    // One step of the automatic pan sequence: sends codes[step] and, once the camera took it,
    // moves on to the next code, wrapping after the last. Steps of concurrent callers run one
    // after the other, so no code is skipped or sent twice. The camera's answer; 2 for an empty
    // table.
    int StepPtzAutoRun(const int* codes, int count);

    // The stream count as last refreshed (at login or by RefreshMaxStreamCount); asks nothing.
    int GetKnownStreamCount() const;
    // Asks the camera for its stream count and keeps it: the camera's result; a failure keeps the
    // count known before.
    int RefreshMaxStreamCount();

protected:
    int m_nUnused = 0;
    int m_nOfflineParam = -1;  // second parameter of the offline state event
    std::atomic<int> m_nPtzSpeed{6};
    int m_nPtzAutoStep = 0;  // guarded by m_oPtzAutoMutex
    std::mutex m_oPtzAutoMutex;
    CIpcCruiseStatus m_oCruiseStatus;  // guarded by m_oCruiseStatusMutex
    mutable std::mutex m_oCruiseStatusMutex;
    int m_nMaxStreamCount = 0;
    CStreamBean m_oStreamInfo[kStreamCount];  // one description per stream index
    std::atomic<int> m_bPtzSupported{1};      // written by the login, read by any caller
    int m_nReserved = 0;
    int m_bNewGuard = 0;
    std::map<int, std::string> m_oStreamUrlMap;  // stream id -> address the device gave
    int m_bStreamInfoValid = 0;
    std::unique_ptr<std::recursive_mutex> m_pStreamMutex;  // guards m_oStreamMap
    std::map<long long, void*> m_oStreamMap;               // open stream handle -> its window
};
