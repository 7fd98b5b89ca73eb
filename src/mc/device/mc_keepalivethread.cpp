/*
 * Runs a device's login retries on a Qt thread: StartThread resets the flags and starts run(),
 * which logs the device out and calls Login() in a loop, pausing on m_oWake between failures until
 * StopThread or ReLogin signals it. WaitForLogin blocks on m_oLoginDone until the run logs in or
 * leaves; LeaveRun, reached on each exit path of the run, clears the running flag and wakes those
 * waiters. InitThread must bind the device before StartThread, or the run logs an error and ends
 * at once.
 */
#include "mc/device/mc_keepalivethread.h"

#include "common/api_log.h"
#include "common/common_handover.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_devmanager.h"

#include <chrono>

CKeepAliveThread::CKeepAliveThread() = default;

CKeepAliveThread::~CKeepAliveThread()
{
    std::unique_lock<std::mutex> lock(m_oMutex);
    m_bQuit = 0;
    m_pDevice = nullptr;
}

int CKeepAliveThread::InitThread(void* device)
{
    std::unique_lock<std::mutex> lock(m_oMutex);
    m_pDevice = static_cast<CDevice*>(device);
    return 0;
}

int CKeepAliveThread::StartThread()
{
    // isRunning() may still be true while a run that has cleared m_bRunning finishes its last
    // lines; only the flag counts, and a run on its way out falls through to the wait below.
    if (isRunning()) {
        std::unique_lock<std::mutex> lock(m_oMutex);
        if (m_bRunning != 0) {
            return 0;
        }
    }
    // A run that has cleared its flag may still be on its last lines: let it finish first, or
    // start() would do nothing.
    if (QThread::currentThread() != this) {
        wait();
        MarkTakenOver(this);
    }
    {
        // Clearing every request and the login signal keeps leftovers of an earlier run out of
        // this one; setting m_bRunning here, not in run(), lets IsKeepAliveRunning and
        // WaitForLogin see 1 as soon as this returns.
        std::unique_lock<std::mutex> lock(m_oMutex);
        m_bRunning = 1;
        m_bQuit = 0;
        m_bStopRequest = 0;
        m_bReloginRequest = 0;
        m_bLoggedIn = 0;
    }
    start(QThread::InheritPriority);
    return 0;
}

void CKeepAliveThread::StopThread()
{
    {
        // Set under the mutex the pause waits with, so the run either sees them before waiting or
        // is woken: m_bQuit ends the loop between attempts, m_bStopRequest ends a pause.
        std::unique_lock<std::mutex> lock(m_oMutex);
        m_bQuit = 1;
        m_bStopRequest = 1;
        m_oWake.notify_all();
    }
    quit();
    if (QThread::currentThread() != this) {
        wait();
        // What the run did with its device is the waiter's from here (its owner may delete it).
        MarkTakenOver(this);
    }
}

void CKeepAliveThread::ReLogin()
{
    std::unique_lock<std::mutex> lock(m_oMutex);
    // Set during a login attempt, the request stays and ends the next pause at once.
    m_bReloginRequest = 1;
    m_oWake.notify_all();
}

int CKeepAliveThread::WaitForLogin(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock<std::mutex> lock(m_oMutex);
    m_oLoginDone.wait_until(lock, deadline, [this] { return m_bLoggedIn != 0 || m_bRunning == 0; });
    if (m_bLoggedIn != 0) {
        // Consumed, so a later call gets 1 unless the run logs in again.
        m_bLoggedIn = 0;
        return 0;
    }
    return 1;
}

int CKeepAliveThread::IsKeepAliveRunning() const
{
    std::unique_lock<std::mutex> lock(m_oMutex);
    return m_bRunning;
}

int CKeepAliveThread::RetrySpreadMs(quintptr threadId)
{
    // Example: id 13 gives (14 % 7 + 1) * 1000 = 1000 ms, id 5 gives (6 + 1) * 1000 = 7000 ms.
    return static_cast<int>((threadId + 1) % 7 + 1) * 1000;
}

int CKeepAliveThread::RetryPeriodMs(quintptr threadId, int connMode, int failureCount)
{
    const int spread = RetrySpreadMs(threadId);
    // With a spread of 3000: connect mode 0 gives 33000 ms; another mode gives 13000 ms at 10
    // failures and 63000 ms at 11.
    if (connMode == 0) {
        return 30000 + spread;
    }
    return (failureCount > 10 ? 60000 : 10000) + spread;
}

bool CKeepAliveThread::QuitRequested() const
{
    std::unique_lock<std::mutex> lock(m_oMutex);
    return m_bQuit != 0;
}

void CKeepAliveThread::LeaveRun()
{
    std::unique_lock<std::mutex> lock(m_oMutex);
    m_bRunning = 0;
    m_oLoginDone.notify_all();
}

CKeepAliveThread::WaitOutcome CKeepAliveThread::WaitPeriod(int periodMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(periodMs);
    WaitOutcome outcome = WaitOutcome::Elapsed;
    {
        std::unique_lock<std::mutex> lock(m_oMutex);
        m_oWake.wait_until(lock, deadline, [this] { return m_bStopRequest != 0 || m_bReloginRequest != 0; });
        // A stop wins when both are set; the relogin flag then stays set.
        if (m_bStopRequest != 0) {
            m_bStopRequest = 0;
            outcome = WaitOutcome::Stop;
        } else if (m_bReloginRequest != 0) {
            m_bReloginRequest = 0;
            outcome = WaitOutcome::Relogin;
        }
    }
    if (outcome == WaitOutcome::Stop) {
        VYM_DEBUG("stop event recved and normal exit");
    } else if (outcome == WaitOutcome::Relogin) {
        VYM_DEBUG("reset event recved and thread continue");
    }
    return outcome;
}

void CKeepAliveThread::run()
{
    RunLogins();
    // The run's end reaches the waiters through QThread::wait, which the race checker cannot see.
    MarkHandedOver(this);
}

void CKeepAliveThread::RunLogins()
{
    CDevice* device = nullptr;
    {
        std::unique_lock<std::mutex> lock(m_oMutex);
        // Used unlocked afterwards: the owner keeps the device alive until StopThread has waited
        // for this run.
        device = m_pDevice;
    }
    if (device == nullptr) {
        VYM_ERROR("pDevice is null");
        LeaveRun();
        return;
    }
    VYM_DEBUG("keepalive thread running");
    const int devId = device->GetDevId();
    VYM_DEBUG("keepalive thread Logout(DevId:%d)", devId);
    // Each run starts from a logged-out device in its initial state.
    device->Logout();
    device->SetState(device->GetInitState());

    const quintptr threadId = reinterpret_cast<quintptr>(QThread::currentThreadId());
    int period = kFirstPeriodMs;
    while (!QuitRequested()) {
        const int parentId = device->GetParentId();
        // -1 means no parent. A channel whose parent is missing from the manager ends with an
        // error; one whose parent has no login handle ends without a further attempt.
        if (parentId != -1) {
            const CRefAutoPtr<CDevice> parent = CDevManager::GetDevice(parentId);
            if (!parent) {
                VYM_ERROR("device(id:%d) not found", parentId);
                LeaveRun();
                return;
            }
            if (parent->GetLoginHandle() == nullptr) {
                break;
            }
        }
        const int result = device->Login();
        if (result == 0) {
            std::unique_lock<std::mutex> lock(m_oMutex);
            m_bLoggedIn = 1;
            m_oLoginDone.notify_all();
            break;
        }
        if (parentId != -1 && result == kCameraOffline) {
            VYM_DEBUG("Cam device keeplive exit(DevId:%d)", devId);
            break;
        }
        if (QuitRequested()) {
            VYM_DEBUG("device keeplive stop(DevId:%d Retcode:%d)", devId, result);
            break;
        }
        const WaitOutcome outcome = WaitPeriod(period);
        if (outcome == WaitOutcome::Stop) {
            break;
        }
        if (outcome == WaitOutcome::Relogin) {
            // Retries at once and keeps the current period for the next pause.
            continue;
        }
        period = RetryPeriodMs(threadId, device->GetConnMode(), device->GetLoginFailCount());
    }
    LeaveRun();
    VYM_DEBUG("keepalive thread quit normally(DevId:%d)", devId);
}
