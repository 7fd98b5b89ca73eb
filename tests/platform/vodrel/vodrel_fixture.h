// Shared fixture of the device SDK stand-in tests: a small simulation, a manual clock fixed at
// 2024-03-02 08:15:00 UTC, and recorders of what the callbacks deliver.
#pragma once

#include "support/vym_bound.h"
#include "vodrel_sdk.h"
#include "vodrel_sim.h"

#include <QTemporaryDir>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// 2024-03-02 08:00:00 UTC; the fixture's "now" is a quarter of an hour later.
constexpr long long kHour8 = 1709366400;
constexpr long long kNow = kHour8 + 900;

extern const char* const kSimulation;

// Waits on a condition variable with a bound; true when the condition holds. The bound is stretched
// here (ScaledBound): callers pass it plain.
template <class Pred>
bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, Pred pred, int boundMs = 5000)
{
    return cv.wait_for(lock, std::chrono::milliseconds(ScaledBound(boundMs)), pred);
}

struct PictureLog {
    std::mutex m;
    std::condition_variable cv;
    std::vector<VSIM_Stamp> stamps;
    std::vector<void*> handles;
    int width = 0;
    int height = 0;
    int lineY = 0;
    int lineU = 0;
    bool fullyCopied = true;  // every plane row readable up to its width
    std::function<void(void*)> onPicture;

    static void Callback(void* playHandle, const tagVODRELPictureData* pic, void* user);
    size_t Count();
};

struct AlarmRecord {
    void* login = nullptr;
    int channel = 0;
    int type = 0;
    unsigned int time = 0;
    std::string switchName;
    const char* switchPointer = nullptr;
    void* user = nullptr;
};

struct AlarmLog {
    std::mutex m;
    std::condition_variable cv;
    std::vector<AlarmRecord> alarms;

    static void Callback(void* login, int channel, tagVODRELAlarmInfo info, void* buffer, int length, void* user);
    bool WaitCount(size_t n);
};

struct ExceptionRecord {
    void* login = nullptr;
    int type = 0;
    void* user = nullptr;
};

struct ExceptionLog {
    std::mutex m;
    std::condition_variable cv;
    std::vector<ExceptionRecord> items;

    static void Callback(void* login, int type, void* exceptionHandle, void* user);
    bool WaitCount(size_t n);
};

class VodrelTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Logs in to a simulated device; fails the test when the login is refused.
    void* Login(const char* address = "127.0.20.1", unsigned short port = 8000, const char* user = "admin",
                const char* password = "pw1", tagVODRELDeviceInfo* info = nullptr);
    long long OpenLive(void* login, int channel = 1, int stream = 0);
    VSIM_Stats Stats();
    std::string Journal();
    std::string Path(const std::string& name) const;

    QTemporaryDir m_oDir;
};
