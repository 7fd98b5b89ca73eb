/*
 * Holds the state that every camera kind shares. The PTZ speed is an atomic. The patrol and track
 * status sits under its own mutex, and the automatic pan step sits under another. The stream count
 * is guarded by the recursive stream mutex that the constructor allocates. RefreshMaxStreamCount
 * passes the known count to GetMaxStreamCount and stores the answer only when the camera reports
 * success.
 */
#include "mc/device/mc_camdevice.h"

CCamDevice::CCamDevice() : m_pStreamMutex(std::make_unique<std::recursive_mutex>()) {}

CCamDevice::~CCamDevice() = default;

int CCamDevice::SwitchStream(void* /*window*/, int* stream)
{
    if (stream != nullptr) {
        *stream = 0;
    }
    return 0;
}

int CCamDevice::GetPtzSpeed() const
{
    return m_nPtzSpeed.load();
}

void CCamDevice::SetPtzSpeed(int speed)
{
    m_nPtzSpeed = speed;
}

CIpcCruiseStatus CCamDevice::GetCruiseStatus() const
{
    std::lock_guard<std::mutex> lock(m_oCruiseStatusMutex);
    return m_oCruiseStatus;
}

void CCamDevice::SetCruiseRunning(int running, int cruiseId)
{
    std::lock_guard<std::mutex> lock(m_oCruiseStatusMutex);
    // Any nonzero running is stored as 1; for example, running 5 gives m_nRunning 1.
    m_oCruiseStatus.m_nRunning = running != 0 ? 1 : 0;
    if (running != 0) {
        m_oCruiseStatus.m_nCruiseId = cruiseId;
    }
}

int CCamDevice::GetKnownStreamCount() const
{
    std::lock_guard<std::recursive_mutex> lock(*m_pStreamMutex);
    return m_nMaxStreamCount;
}

int CCamDevice::RefreshMaxStreamCount()
{
    // A camera that finds no entry for its channel writes nothing: the known count stays.
    auto count = static_cast<unsigned int>(GetKnownStreamCount());
    const int result = GetMaxStreamCount(&count);
    // The stream mutex is taken only for the store, so the camera query itself runs without
    // holding it.
    if (result == 0) {
        std::lock_guard<std::recursive_mutex> lock(*m_pStreamMutex);
        m_nMaxStreamCount = static_cast<int>(count);
    }
    return result;
}

void CCamDevice::SetTrackRecording(int recording, int trackId)
{
    std::lock_guard<std::mutex> lock(m_oCruiseStatusMutex);
    if (recording != 0) {
        m_oCruiseStatus.m_nTrackRecording = 1;
        // Starting a recording clears the running flag but leaves m_nCruiseId as it was.
        m_oCruiseStatus.m_nRunning = 0;
        m_oCruiseStatus.m_nRecordTrackId = trackId;
    } else {
        m_oCruiseStatus.m_nTrackRecording = 0;
    }
}

int CCamDevice::StepPtzAutoRun(const int* codes, int count)
{
    if (codes == nullptr || count <= 0) {
        return 2;
    }
    // Held across the command: the step must not move while its code is on the way.
    std::lock_guard<std::mutex> lock(m_oPtzAutoMutex);
    // A step outside the table restarts at code 0; for example, step 5 left from a longer table
    // becomes 0 when count is 3.
    const int step = (m_nPtzAutoStep >= 0 && m_nPtzAutoStep < count) ? m_nPtzAutoStep : 0;
    const int result = SetPtzCommand(codes[step]);
    if (result == 0) {
        // Only an accepted code advances the step: with count 3 the steps go 0, 1, 2, 0, and a
        // failed send retries the same code on the next call.
        m_nPtzAutoStep = (step + 1) % count;
    }
    return result;
}
