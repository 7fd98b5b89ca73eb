/*
 * Sets up the shared fixture for the stream tests. It provides a device simulation loaded before
 * each test, a manual clock fixed at kNow, and recorders for picture, alarm and exception
 * callbacks. SetUp resets the simulation, loads kSimulation and sets the clock before it
 * initialises the SDK. TearDown cleans up the SDK before resetting the simulation. Each recorder
 * appends under its own mutex and notifies its condition variable, and WaitCount waits on it up to
 * a scaled bound.
 */
#include "vodrel_fixture.h"

#include <chrono>
#include <cstring>

// Tests count on these values: nvr serves four streams and has 1 % loss on channel 1. Channel 1's
// streams run at 64x48 and 25 fps, and at 32x16 and 10 fps. Channel 2 has status 0, and cam's
// single channel has no audio.
const char* const kSimulation = R"({
  "download_speed": 16,
  "media_threads": 2,
  "devices": [
    {
      "key": "nvr", "address": "127.0.20.1", "port": 8000, "kind": 101,
      "users": [{"name": "admin", "password": "pw1", "admin": true},
                {"name": "viewer", "password": "pw2", "admin": false}],
      "model": "VR-3104@4CH", "serial": "SN-NVR-1", "version": "V1.0", "mac": "02:00:00:00:00:01",
      "max_logins": 3, "max_streams": 4, "reboot_secs": 5, "zone_index": 27,
      "ntp": {"on": true, "server": "127.0.0.1"},
      "switch_in": ["Input 1", "AlarmIn_D1_1", "AlarmIn_D3_1"],
      "switch_out": ["Siren", "AlarmOut_D1_1"],
      "disks": [{"id": 1, "total": 1000, "free": 400, "status": 3}, {"id": 2, "total": 2000, "free": 2000, "status": 1}],
      "channels": [
        {"number": 1, "loss_per_10000": 100,
         "streams": [{"w": 64, "h": 48, "fps": 25, "kbps": 1000, "fmt": 2}, {"w": 32, "h": 16, "fps": 10, "kbps": 100}],
         "records": [{"event": 1, "every": 3600, "len": 3600, "days": 1},
                     {"event": 3, "every": 600, "len": 30, "days": 1, "offset": 120},
                     {"from": -5400, "to": -5300, "event": 2}]},
        {"number": 2, "status": 0, "streams": [{"w": 32, "h": 16}]},
        {"number": 3, "ptz": true, "streams": [{"w": 32, "h": 16}],
         "presets": [{"id": 5, "name": "Yard"}, {"id": 1, "name": "Gate"}],
         "cruises": [{"id": 1, "name": "Round", "points": [{"preset": 1, "dwell": 5}, {"preset": 5, "dwell": 5}]}],
         "track": true},
        {"number": 4, "ptz": true, "audio": false, "streams": [{"w": 32, "h": 16}], "track": "T1"}
      ]
    },
    {"key": "cam", "address": "127.0.20.2", "aliases": ["localhost"], "kind": 1,
     "users": [{"name": "admin", "password": "pw1"}],
     "channels": [{"number": 1, "audio": false, "streams": [{"w": 32, "h": 16}]}]},
    {"key": "odd", "address": "127.0.20.3", "kind": 7, "class": "DC",
     "users": [{"name": "admin", "password": "pw1"}], "channels": [{"streams": [{"w": 32, "h": 16}]}]},
    {"key": "down", "address": "127.0.20.4", "kind": 1, "online": false,
     "users": [{"name": "admin", "password": "pw1"}], "channels": [{"streams": [{"w": 32, "h": 16}]}]},
    {"key": "slow", "address": "127.0.20.5", "kind": 1, "slow": true,
     "users": [{"name": "admin", "password": "pw1"}], "channels": [{"streams": [{"w": 32, "h": 16}]}]},
    {"key": "hidden", "address": "127.0.20.6", "kind": 2, "discoverable": false,
     "users": [{"name": "admin", "password": "pw1"}], "channels": [{"streams": [{"w": 32, "h": 16}]}]}
  ],
  "cloud": {
    "accounts": [{"user": "acct", "password": "secret"}],
    "devices": [{"name": "CLOUD-NVR", "password": "cpw", "device": "nvr", "reg_code": "RC-1"},
                {"name": "CLOUD-DOWN", "password": "cpw", "device": "down"},
                {"name": "CLOUD-ODD", "password": "cpw", "device": "cam", "kind": 42}]
  }
})";

void PictureLog::Callback(void* playHandle, const tagVODRELPictureData* pic, void* user)
{
    auto* log = static_cast<PictureLog*>(user);
    VSIM_Stamp stamp{};
    // The stamp is read from the first luma row, so a picture without it is still logged but marks
    // the log as not fully copied.
    const bool stamped = VSIM_ReadStamp(pic->pData[0], pic->nWidth, &stamp) == 1;
    // Read every row the way a consumer copies it, so that a short plane would be caught.
    bool readable = pic->nLineSize[0] >= pic->nWidth && pic->nLineSize[1] >= pic->nWidth / 2;
    unsigned int sum = 0;
    // Reading the last byte of each row touches every row at its full width. The sum also requires
    // some nonzero content.
    for (int r = 0; r < pic->nHeight; ++r) {
        sum += pic->pData[0][r * pic->nLineSize[0] + pic->nWidth - 1];
    }
    for (int r = 0; r < pic->nHeight / 2; ++r) {
        sum += pic->pData[1][r * pic->nLineSize[1] + pic->nWidth / 2 - 1];
        sum += pic->pData[2][r * pic->nLineSize[2] + pic->nWidth / 2 - 1];
    }
    readable = readable && sum > 0;
    {
        std::lock_guard<std::mutex> lock(log->m);
        if (stamped) {
            log->stamps.push_back(stamp);
        }
        // handles gets an entry for every picture, so Count includes unstamped ones, while stamps
        // holds only the stamped ones.
        log->handles.push_back(playHandle);
        log->width = pic->nWidth;
        log->height = pic->nHeight;
        log->lineY = pic->nLineSize[0];
        log->lineU = pic->nLineSize[1];
        // fullyCopied stays false once any single picture fails a check.
        log->fullyCopied = log->fullyCopied && readable && stamped;
        // Under the lock: a waiter that wakes may end its log at once.
        log->cv.notify_all();
    }
    // onPicture runs outside the lock, so it may block or stop the stream while the test thread
    // calls Count.
    if (log->onPicture) {
        log->onPicture(playHandle);
    }
}

size_t PictureLog::Count()
{
    std::lock_guard<std::mutex> lock(m);
    return handles.size();
}

void AlarmLog::Callback(void* login, int channel, tagVODRELAlarmInfo info, void*, int, void* user)
{
    auto* log = static_cast<AlarmLog*>(user);
    AlarmRecord r;
    r.login = login;
    r.channel = channel;
    r.type = info.nType;
    r.time = info.nTime;
    // A null name becomes an empty string. switchPointer keeps the pointer exactly as delivered,
    // null included.
    r.switchName = info.pszSwitchName != nullptr ? info.pszSwitchName : "";
    r.switchPointer = info.pszSwitchName;
    r.user = user;
    {
        std::lock_guard<std::mutex> lock(log->m);
        log->alarms.push_back(r);
        // Under the lock: a waiter that wakes may end its log at once.
        log->cv.notify_all();
    }
}

bool AlarmLog::WaitCount(size_t n)
{
    std::unique_lock<std::mutex> lock(m);
    // Returns false when the scaled bound elapses before n alarms have arrived.
    return WaitFor(lock, cv, [&] { return alarms.size() >= n; });
}

void ExceptionLog::Callback(void* login, int type, void*, void* user)
{
    auto* log = static_cast<ExceptionLog*>(user);
    {
        std::lock_guard<std::mutex> lock(log->m);
        log->items.push_back(ExceptionRecord{login, type, user});
        // Under the lock: a waiter that wakes may end its log at once.
        log->cv.notify_all();
    }
}

bool ExceptionLog::WaitCount(size_t n)
{
    std::unique_lock<std::mutex> lock(m);
    return WaitFor(lock, cv, [&] { return items.size() >= n; });
}

void VodrelTest::SetUp()
{
    ASSERT_TRUE(m_oDir.isValid());
    VSIM_Reset();
    char error[256] = {};
    ASSERT_EQ(1, VSIM_LoadConfigText(kSimulation, error, sizeof(error))) << error;
    VSIM_SetManualClock(1);
    // The clock is set in milliseconds, so kNow is scaled by 1000.
    VSIM_SetNow(kNow * 1000);
    ASSERT_EQ(1, VODREL_Init());
}

void VodrelTest::TearDown()
{
    // The SDK is cleaned up before the simulation it talks to is reset.
    VODREL_Cleanup();
    VSIM_Reset();
}

void* VodrelTest::Login(const char* address, unsigned short port, const char* user, const char* password,
                        tagVODRELDeviceInfo* info)
{
    tagVODRELDeviceInfo local{};
    // When the caller passes no info struct, a local one is filled, so the SDK always gets
    // somewhere to write.
    void* login = VODREL_Login_All(address, port, user, password, info != nullptr ? info : &local);
    // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
    // value; callers get null on refusal.
    EXPECT_NE(nullptr, login) << "login " << address << " error " << VODREL_GetLastError();
    return login;
}

long long VodrelTest::OpenLive(void* login, int channel, int stream)
{
    // Filling the request to match the URL keeps both ways of naming the stream consistent.
    char url[VODREL_URL_LEN] = {};
    EXPECT_EQ(1, VODREL_GetStreamUrl(login, channel, stream, url));
    tagVODRELPriviewInfo request{};
    request.nChannel = channel;
    request.nStreamIndex = stream;
    request.nProtocol = VODREL_PROTOCOL_TCP;
    const long long handle = VODREL_RealPlayByUrl(login, url, &request, nullptr, nullptr);
    EXPECT_NE(0, handle) << "error " << VODREL_GetLastError();
    return handle;
}

VSIM_Stats VodrelTest::Stats()
{
    VSIM_Stats stats{};
    VSIM_GetStats(&stats);
    return stats;
}

std::string VodrelTest::Journal()
{
    // The first call with no buffer returns the length. The second writes it into a buffer with
    // room for a terminator, which resize then drops.
    const int size = VSIM_GetJournal(nullptr, 0);
    std::string text(static_cast<size_t>(size) + 1, '\0');
    VSIM_GetJournal(&text[0], size + 1);
    text.resize(static_cast<size_t>(size));
    return text;
}

std::string VodrelTest::Path(const std::string& name) const
{
    // Files live in the fixture's temporary directory, which QTemporaryDir removes when the
    // fixture is destroyed.
    return m_oDir.filePath(QString::fromStdString(name)).toStdString();
}
