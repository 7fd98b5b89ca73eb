#pragma once

#include "common/common_export.h"

#include <QThread>

#include <condition_variable>
#include <mutex>

class CDevice;

// The login-retry thread every device embeds. Started, it logs its device out and then calls the
// device's Login() until a login succeeds, the parent recorder of a channel is not logged in (or
// is gone), a channel reports its camera offline (2020), or the thread is told to stop. Between
// attempts it pauses: kFirstPeriodMs after the first failure, then RetryPeriodMs.
//
// Every flag is read and written under one mutex, which is also the mutex the thread and the
// login waiters wait with, so no request or wake-up can fall between a test and a wait. (Standard
// primitives: a ThreadSanitizer build sees them.)
class VYM_SVC_EXPORT CKeepAliveThread : public QThread
{
public:
    static constexpr int kFirstPeriodMs = 3000;
    static constexpr int kLoginWaitMs = 10000;
    // Result of a channel's Login when its recorder lists the camera offline: no retry.
    static constexpr int kCameraOffline = 2020;

    CKeepAliveThread();
    // Does not stop the thread: its owner stops it first (StopThread).
    ~CKeepAliveThread() override;

    // Binds the thread to a device (not counted: the device owns the thread); 0.
    virtual int InitThread(void* device);
    // Starts a fresh run (requests and the login signal of an earlier run are forgotten); 0.
    virtual int StartThread();
    // Asks the run to end and waits for it without limit; returns at once when none runs. A stop
    // takes effect at once during a pause, or after the login attempt in progress.
    virtual void StopThread();
    // Ends the current pause and tries again at once.
    void ReLogin();
    // 0 once a login of this run succeeded (the signal is consumed); 1 when no run is going, the
    // run ended without a login, or timeoutMs passed first.
    int WaitForLogin(int timeoutMs = kLoginWaitMs);
    // 1 from StartThread until the run has left, on every path.
    int IsKeepAliveRunning() const;

    // The thread's fixed share of every long pause, 1000 to 7000 ms: it keeps the retries of many
    // devices apart.
    static int RetrySpreadMs(quintptr threadId);
    // The pause after every failed attempt but the first: a device reached at its address (connect
    // mode 0) 30000 ms, a cloud-reached one 10000 ms, or 60000 ms after more than 10 failed
    // logins; each plus the spread.
    static int RetryPeriodMs(quintptr threadId, int connMode, int failureCount);

protected:
    void run() override;

private:
    enum class WaitOutcome { Elapsed, Stop, Relogin };

    // The body of run(): logs in until done or told to stop.
    void RunLogins();
    WaitOutcome WaitPeriod(int periodMs);
    bool QuitRequested() const;
    // Clears the running flag and wakes the login waiters.
    void LeaveRun();

    mutable std::mutex m_oMutex;  // guards every member below
    CDevice* m_pDevice = nullptr;
    int m_bRunning = 0;
    int m_bStopRequest = 0;
    int m_bReloginRequest = 0;
    int m_bLoggedIn = 0;
    int m_bQuit = 0;
    std::condition_variable m_oWake;       // stop and relogin requests end a pause
    std::condition_variable m_oLoginDone;  // a login succeeded or the run ended
};
