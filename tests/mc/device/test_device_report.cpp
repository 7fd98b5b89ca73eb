// SDK reports (alarms and exceptions): intake on the SDK's thread, per-device dispatch in order,
// and delivery to the recorder or to the camera of the reporting channel.

#include "api/api_service.h"
#include "common/common_pooljob.h"
#include "mc/alarm/mc_alarmrcdmanager.h"
#include "mc/device/mc_devreport.h"
#include "mc/groups/test_groups_env.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "mc/users/mc_customized.h"
#include "mc/users/mc_session.h"
#include "mc/users/mc_sysconfig.h"
#include "records/api_data_user.h"
#include "test_device_recorder_env.h"

#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <iterator>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int kRecId = 21;
constexpr int kCam1 = 22;  // channel 1
constexpr int kCam2 = 23;  // channel 2
constexpr int kCam3 = 24;  // channel 3; channel 4 has no camera object
const auto kBound = std::chrono::milliseconds(ScaledBound(10000));

CDevReportDispatcher& Dispatcher()
{
    return CDevReportDispatcher::Instance();
}

void* FakeKey(quintptr n)
{
    return reinterpret_cast<void*>(0x5EED0000 + n * 16);
}

// Holds a key's queue: a job that runs until released, so that what is posted after it waits.
class QueueHold
{
public:
    // The job shares its state with the hold, so a job still waking from its wait after the hold went
    // touches nothing that has gone.
    explicit QueueHold(void* key) : m_pState(std::make_shared<State>())
    {
        Dispatcher().Post(key, [state = m_pState] {
            std::unique_lock<std::mutex> lock(state->mutex);
            state->started = true;
            state->cv.notify_all();
            state->cv.wait_for(lock, kBound, [&state] { return state->released; });
        });
        std::unique_lock<std::mutex> lock(m_pState->mutex);
        m_pState->cv.wait_for(lock, kBound, [this] { return m_pState->started; });
    }
    ~QueueHold() { Release(); }

    void Release()
    {
        std::lock_guard<std::mutex> lock(m_pState->mutex);
        m_pState->released = true;
        m_pState->cv.notify_all();
    }
    bool Started()
    {
        std::lock_guard<std::mutex> lock(m_pState->mutex);
        return m_pState->started;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable cv;
        bool started = false;
        bool released = false;
    };
    std::shared_ptr<State> m_pState;
};

tagVODRELAlarmInfo Alarm(int type, const char* switchName = nullptr, unsigned int time = kDayOne)
{
    tagVODRELAlarmInfo info;
    std::memset(&info, 0, sizeof(info));
    info.nType = type;
    info.nTime = time;
    info.pszSwitchName = switchName;
    return info;
}

// A parameter record as the intake makes it, for calling the worker directly.
CDevReportCbParam* Report(void* userHandle, int channel, int eventType, const tagVODRELAlarmInfo* alarm)
{
    unsigned char block[CDevReportCbParam::kHandleBlockSize] = {};
    std::memcpy(block, &userHandle, sizeof(userHandle));
    auto* param = new CDevReportCbParam(48, block);
    param->m_nChannel = channel;
    param->m_nEventType = eventType;
    if (alarm != nullptr) {
        param->m_pAlarmInfo = new tagVODRELAlarmInfo(*alarm);
        param->m_pAlarmInfo->pszSwitchName = nullptr;
        if (alarm->pszSwitchName != nullptr) {
            param->m_strSwitchName = alarm->pszSwitchName;
        }
    }
    return param;
}

// 0, 1, ... n - 1.
std::vector<int> Sequence(int n)
{
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(i);
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------- switch names

TEST(DeviceReportParse, SwitchNamesGiveTheChannelAfterTheD)
{
    const struct {
        const char* name;
        int result;
        int channel;  // starting from 7
    } cases[] = {
        {"AlarmIn_D3_x", 1, 3},
        {"AlarmIn_D12_3_4", 1, 12},
        {"D_1", 0, 7},
        {"AlarmIn_D_", 0, 7},
        {"Input1", 1, 0},
        {nullptr, 1, 0},
        {"", 1, 0},
        {"D12", 1, 0},
        {"x_D5", 1, 5},
        {"AlarmIn_Dx_1", 1, 0},
        {"Door_D", 1, 0},
        {"A_B", 1, 0},
    };
    for (const auto& c : cases) {
        int channel = 7;
        EXPECT_EQ(ParseSwitchInInfo(c.name, channel), c.result) << (c.name != nullptr ? c.name : "(null)");
        EXPECT_EQ(channel, c.channel) << (c.name != nullptr ? c.name : "(null)");
    }
}

// ---------------------------------------------------------------------------- dispatcher

TEST(DeviceReportDispatcher, JobsOfOneKeyRunInPostingOrderOneAtATime)
{
    constexpr int kJobs = 300;
    void* keys[] = {FakeKey(1), FakeKey(2), FakeKey(3)};
    std::mutex mutex;
    std::vector<int> seen[3];
    std::atomic<int> running[3] = {};
    std::atomic<int> overlaps{0};
    for (int i = 0; i < kJobs; ++i) {
        for (int k = 0; k < 3; ++k) {
            Dispatcher().Post(keys[k], [&, i, k] {
                if (running[k].fetch_add(1) != 0) {
                    ++overlaps;
                }
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    seen[k].push_back(i);
                }
                running[k].fetch_sub(1);
            });
        }
    }
    ASSERT_TRUE(WaitUntil([] { return Dispatcher().IsIdle() == 1; }, 10000));
    const std::vector<int> expected = Sequence(kJobs);
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& order : seen) {
        EXPECT_EQ(order, expected);
    }
    EXPECT_EQ(overlaps.load(), 0);
}

TEST(DeviceReportDispatcher, KeysDrainInParallel)
{
    // One device's slow report must not hold another device's reports up.
    if (QThreadPool::globalInstance()->maxThreadCount() < 4) {
        QThreadPool::globalInstance()->setMaxThreadCount(4);
    }
    QueueHold slow(FakeKey(10));
    ASSERT_TRUE(slow.Started());
    std::atomic<int> ran{0};
    Dispatcher().Post(FakeKey(10), [&ran] { ran |= 1; });
    Dispatcher().Post(FakeKey(11), [&ran] { ran |= 2; });
    ASSERT_TRUE(WaitUntil([&ran] { return ran.load() == 2; }));
    EXPECT_EQ(Dispatcher().QueuedCount(FakeKey(10)), 1);
    slow.Release();
    ASSERT_TRUE(WaitUntil([] { return Dispatcher().IsIdle() == 1; }));
    EXPECT_EQ(ran.load(), 3);
}

TEST(DeviceReportDispatcher, PostsRacingTheEndOfADrainAreNeitherLostNorReordered)
{
    // Posters that find the drain about to end: every job runs, each poster's in its order.
    constexpr int kPosters = 4;
    constexpr int kJobs = 2000;
    void* key = FakeKey(20);
    std::mutex mutex;
    std::vector<std::vector<int>> seen(kPosters);
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
        posters.emplace_back([&, p] {
            for (int i = 0; i < kJobs; ++i) {
                Dispatcher().Post(key, [&, p, i] {
                    std::lock_guard<std::mutex> lock(mutex);
                    seen[static_cast<std::size_t>(p)].push_back(i);
                });
            }
        });
    }
    for (std::thread& poster : posters) {
        poster.join();
    }
    ASSERT_TRUE(WaitUntil([] { return Dispatcher().IsIdle() == 1; }, 10000));
    const std::vector<int> expected = Sequence(kJobs);
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& order : seen) {
        EXPECT_EQ(order, expected);
    }
}

// ---------------------------------------------------------------------------- with a recorder

// A logged-in recorder of four channels in the registry with cameras on channels 1 to 3.
class DeviceReportTest : public RecorderTest
{
protected:
    void SetUp() override
    {
        RecorderTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_pRec = RegisteredRecorder(kRecId);
        ASSERT_NE(m_pRec, nullptr);
        RegisterCamera(kCam1, kRecId, 1);
        RegisterCamera(kCam2, kRecId, 2);
        RegisterCamera(kCam3, kRecId, 3);
        void* block = m_pRec->GetLoginHandle();
        ASSERT_NE(block, nullptr);
        std::memcpy(&m_pUser, block, sizeof(m_pUser));
        ASSERT_TRUE(Settle());
        m_nTrapBase = m_oTraps.Traps().size();
    }

    void TearDown() override
    {
        VSIM_SetStrict(0);
        EXPECT_TRUE(Settle());
        RecorderTest::TearDown();
    }

    // Every report delivered and handled, and the logins it started done.
    bool Settle()
    {
        if (VSIM_WaitIdle(ScaledBound(5000)) != 1 || !WaitUntil([] { return Dispatcher().IsIdle() == 1; })) {
            return false;
        }
        if (!WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000))) {
            return false;
        }
        DrainEvents();
        for (int id : {kRecId, kCam1, kCam2, kCam3}) {
            const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(id);
            if (device) {
                device->GetKeepAliveThread().wait();
            }
        }
        return true;
    }

    // Traps that arrived during the test itself.
    std::vector<CAlarmTrapBean> NewTraps() const
    {
        const std::vector<CAlarmTrapBean> all = m_oTraps.Traps();
        return std::vector<CAlarmTrapBean>(all.begin() + static_cast<std::ptrdiff_t>(m_nTrapBase), all.end());
    }

    // Waits for a new trap of the device and alarm type.
    bool WaitTrap(int devId, int type, CAlarmTrapBean* found = nullptr) const
    {
        return WaitUntil([&] {
            for (const CAlarmTrapBean& trap : NewTraps()) {
                if (trap.m_nDevId == devId && trap.m_nAlarmType == type) {
                    if (found != nullptr) {
                        *found = trap;
                    }
                    return true;
                }
            }
            return false;
        });
    }

    CVodrelDevice* m_pRec = nullptr;
    void* m_pUser = nullptr;  // the recorder's SDK user handle, which its reports carry
    std::size_t m_nTrapBase = 0;
};

TEST_F(DeviceReportTest, IntakeQueuesAcceptedAlarmsBehindTheDevicesRunningReport)
{
    QueueHold hold(m_pUser);
    ASSERT_TRUE(hold.Started());
    const int accepted[] = {1,   3,   4,   5,   6,   7,   11,   12,   100,  101,  106,  200,  201,
                            202, 203, 204, 205, 401, 402, 1001, 1003, 1004, 1005, 1007, 1201, 1202};
    const int dropped[] = {0, 2, 8, 102, 206, 1002, 1006, 9999, -1};
    int queued = 0;
    for (int type : dropped) {
        _VodrelAlarmMessCallBack(m_pUser, 1, Alarm(type), nullptr, 0, nullptr);
        EXPECT_EQ(Dispatcher().QueuedCount(m_pUser), queued) << type;
    }
    // Type 4 and 1004 with nothing between the D and the underscore are dropped too.
    _VodrelAlarmMessCallBack(m_pUser, 1, Alarm(4, "D_1"), nullptr, 0, nullptr);
    _VodrelAlarmMessCallBack(m_pUser, 1, Alarm(1004, "AlarmIn_D_"), nullptr, 0, nullptr);
    EXPECT_EQ(Dispatcher().QueuedCount(m_pUser), 0);
    for (int type : accepted) {
        // Channel 4 has no camera: the workers find no receiver and raise nothing.
        _VodrelAlarmMessCallBack(m_pUser, 4, Alarm(type, "AlarmIn_D4_1"), nullptr, 0, nullptr);
        EXPECT_EQ(Dispatcher().QueuedCount(m_pUser), ++queued) << type;
    }
    _VodrelExceptionMessCallback(m_pUser, 9999, nullptr, nullptr);
    EXPECT_EQ(Dispatcher().QueuedCount(m_pUser), ++queued);
    // Another device's reports do not wait for this one.
    _VodrelAlarmMessCallBack(FakeKey(30), 1, Alarm(1), nullptr, 0, nullptr);
    EXPECT_TRUE(WaitUntil([] { return Dispatcher().QueuedCount(FakeKey(30)) == 0; }));
    EXPECT_EQ(Dispatcher().QueuedCount(m_pUser), queued);

    hold.Release();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(NewTraps().empty());
}

TEST_F(DeviceReportTest, StandInAlarmsReachTheCameraOfTheirChannelAsTraps)
{
    // Strict: the stand-in spoils each switch name as soon as the callback returns.
    ASSERT_EQ(VSIM_SetStrict(1), 1);
    const struct {
        int channel;
        int type;
        const char* name;
        int devId;
        int trapType;
        int level;
        const char* input;
    } cases[] = {
        {1, VODREL_ALARM_SWITCH_IN, "AlarmIn_D3_x", kCam3, 0x40003, 1, "AlarmIn_D3_x"},
        {1, VODREL_ALARM_SWITCH_IN_CLEAR, "AlarmIn_D2_1", kCam2, 0x40004, 4, "AlarmIn_D2_1"},
        {2, VODREL_ALARM_MOTION, "", kCam2, 0x40001, 1, ""},
        {1, VODREL_ALARM_AUDIO_CLEAR, "", kCam1, 0x40007, 4, ""},
        // No D: channel 0, the recorder's own alarm input.
        {1, VODREL_ALARM_SWITCH_IN, "Input1", kRecId, CVodrelDevice::kAlarmInput, 1, "Input1"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(VSIM_RaiseAlarm("nvr", c.channel, c.type, c.name), 1);
        CAlarmTrapBean trap;
        ASSERT_TRUE(WaitTrap(c.devId, c.trapType, &trap)) << c.type << " " << c.name;
        EXPECT_EQ(trap.m_nAlarmLevel, c.level) << c.type;
        EXPECT_EQ(trap.m_strInputName, c.input) << c.type;
        EXPECT_EQ(trap.m_strTime, "2024-03-05 00:00:00") << c.type;
        EXPECT_EQ(trap.m_llStreamHandle, 0) << c.type;
        EXPECT_EQ(trap.m_strSource, "dev" + std::to_string(c.devId)) << c.type;
    }
    ASSERT_TRUE(Settle());
    EXPECT_EQ(NewTraps().size(), sizeof(cases) / sizeof(cases[0]));
}

TEST_F(DeviceReportTest, ChannelCameraWithALowerIdDoesNotHideItsRecorder)
{
    // A second camera of channel 1 that comes before the recorder in id order and shares its login.
    RegisterCamera(5, kRecId, 1);
    ASSERT_TRUE(WaitUntil([] { return CDevManager::GetDevice(5)->GetLoginHandle() != nullptr; }));
    ASSERT_EQ(VSIM_RaiseAlarm("nvr", 1, VODREL_ALARM_MOTION, ""), 1);
    CAlarmTrapBean trap;
    EXPECT_TRUE(WaitTrap(5, 0x40001, &trap));
    ASSERT_TRUE(Settle());
}

TEST_F(DeviceReportTest, SwitchNameIsCopiedBeforeTheCallbackReturns)
{
    // The worker runs only after the SDK has reused the buffer.
    {
        QueueHold hold(m_pUser);
        ASSERT_TRUE(hold.Started());
        char name[32];
        std::strcpy(name, "AlarmIn_D3_x");
        _VodrelAlarmMessCallBack(m_pUser, 1, Alarm(VODREL_ALARM_SWITCH_IN, name), nullptr, 0, nullptr);
        std::memset(name, 'Z', sizeof(name) - 1);
        name[sizeof(name) - 1] = '\0';
        EXPECT_EQ(Dispatcher().QueuedCount(m_pUser), 1);
    }
    CAlarmTrapBean trap;
    ASSERT_TRUE(WaitTrap(kCam3, 0x40003, &trap));
    EXPECT_EQ(trap.m_strInputName, "AlarmIn_D3_x");
    EXPECT_EQ(trap.m_strTime, "2024-03-01 00:00:00");

    // An overlong name is cut to the bound, never inside a character.
    std::string longName = "AlarmIn_D2_";
    for (int i = 0; i < 200; ++i) {
        longName += "\xC3\xA9";
    }
    _VodrelAlarmMessCallBack(m_pUser, 1, Alarm(VODREL_ALARM_SWITCH_IN, longName.c_str()), nullptr, 0, nullptr);
    ASSERT_TRUE(WaitTrap(kCam2, 0x40003, &trap));
    EXPECT_EQ(trap.m_strInputName, longName.substr(0, 255));
    EXPECT_EQ(QString::fromUtf8(trap.m_strInputName.c_str()).toUtf8().toStdString(), trap.m_strInputName);
}

TEST_F(DeviceReportTest, WorkerResultsFollowTheReceiverFound)
{
    const tagVODRELAlarmInfo motion = Alarm(VODREL_ALARM_MOTION);
    const tagVODRELAlarmInfo input = Alarm(VODREL_ALARM_SWITCH_IN, "Input1");
    EXPECT_EQ(EnvrAnsycEventEntry(nullptr), 2U);
    const struct {
        const char* what;
        void* handle;
        int channel;
        int eventType;
        const tagVODRELAlarmInfo* alarm;
        unsigned int result;
    } cases[] = {
        {"camera alarm", m_pUser, 1, -1, &motion, 0},
        {"recorder alarm", m_pUser, 0, -1, &input, 0},
        {"channel without camera", m_pUser, 4, -1, &motion, 8},
        {"recorder event", m_pUser, 0, 9999, nullptr, 0},
        {"unknown handle", FakeKey(40), 1, -1, &motion, 8},
        {"unknown handle event", FakeKey(40), 0, 101, nullptr, 8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EnvrAnsycEventEntry(Report(c.handle, c.channel, c.eventType, c.alarm)), c.result) << c.what;
    }
    ASSERT_TRUE(WaitTrap(kCam1, 0x40001));
    ASSERT_TRUE(WaitTrap(kRecId, CVodrelDevice::kAlarmInput));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(NewTraps().size(), 2U);
}

TEST_F(DeviceReportTest, ChannelStateReportsGoThroughTheRecorder)
{
    // Alarms 100 and 101 are state reports: the recorder passes them to the channel's camera,
    // which raises its own trap stamped with the time of handling, not with the SDK's time.
    const struct {
        int status;
        int trapType;
    } cases[] = {{VODREL_CHANNEL_OFFLINE, CVodrelDevice::kAlarmDeviceOffline},
                 {VODREL_CHANNEL_ONLINE, CVodrelDevice::kAlarmDeviceOnline}};
    for (const auto& c : cases) {
        ASSERT_EQ(VSIM_SetChannelStatus("nvr", 2, c.status, 1), 1);
        CAlarmTrapBean trap;
        ASSERT_TRUE(WaitTrap(kCam2, c.trapType, &trap)) << c.status;
        EXPECT_NE(trap.m_strTime, "2024-03-05 00:00:00");
        ASSERT_TRUE(Settle());
    }
    // A lost channel (106) is no alarm: the recorder marks the channel offline.
    ASSERT_EQ(VSIM_SetChannelStatus("nvr", 2, VODREL_CHANNEL_LOST, 1), 1);
    ASSERT_TRUE(Settle());
    std::list<CDevCameraBean> cameras;
    ASSERT_EQ(m_pRec->QueryCameraList(cameras, 0), 0);
    ASSERT_EQ(cameras.size(), 4U);
    EXPECT_EQ(std::next(cameras.begin())->m_nState, 2020);
    EXPECT_EQ(NewTraps().size(), 2U);
}

TEST_F(DeviceReportTest, ExceptionMakesTheRecorderLogInAgain)
{
    const long long logins = LoginCalls();
    ASSERT_EQ(VSIM_RaiseException("nvr", 0, VODREL_EXCEPTION_CONNECTION_LOST), 1);
    ASSERT_TRUE(WaitUntil([logins] { return LoginCalls() > logins; }));
    ASSERT_TRUE(WaitUntil([this] { return m_pRec->GetState() == 0; }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Logins("nvr"), 1);
}

TEST_F(DeviceReportTest, ReportsAfterTheManagerIsGoneAreIgnored)
{
    ASSERT_TRUE(Settle());
    m_pManager.reset();
    DrainEvents();
    // The recorder's own offline alarm of its logout is not a report of the SDK's.
    ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
    m_nTrapBase = m_oTraps.Traps().size();
    // The entries drop everything once the handlers are cleared.
    VodrelAlarmMessCallBack(m_pUser, 1, Alarm(VODREL_ALARM_MOTION), nullptr, 0, nullptr);
    VodrelExceptionMessCallBack(m_pUser, VODREL_EXCEPTION_OFFLINE, nullptr, nullptr);
    EXPECT_EQ(Dispatcher().IsIdle(), 1);
    // Reports already on their way find no device.
    const tagVODRELAlarmInfo motion = Alarm(VODREL_ALARM_MOTION);
    EXPECT_EQ(EnvrAnsycEventEntry(Report(m_pUser, 1, -1, &motion)), 8U);
    _VodrelAlarmMessCallBack(m_pUser, 1, Alarm(VODREL_ALARM_MOTION), nullptr, 0, nullptr);
    _VodrelExceptionMessCallback(m_pUser, VODREL_EXCEPTION_OFFLINE, nullptr, nullptr);
    ASSERT_TRUE(WaitUntil([] { return Dispatcher().IsIdle() == 1; }));
    EXPECT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
    EXPECT_TRUE(NewTraps().empty());
}

// ---------------------------------------------------------------------------- stream handles

// The started service with the recorder and its channel-1 camera, which the viewer may watch.
class DeviceReportStreamTest : public RecorderTest
{
protected:
    static constexpr int kGroup = 1;

    void SetUp() override
    {
        RecorderTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(InsertRow(RecorderRecord(kRecId)), 0);
        CDeviceBean camera = MakeDevice(kCam1, 49, kRecAddress, kRecId, kRecPort);
        camera.m_strDevCode = CDevice::MakeCamCode(kRecId, "1");
        ASSERT_EQ(InsertRow(camera), 0);
        InsertGroup(kGroup, "Hall");
        InsertMember(kGroup, kCam1, "cam");
        TestGroupManager::ClearCache();
        StartService();
        ASSERT_TRUE(LoginsSettled());

        LogInViewer({{kGroup, kCam1}});
        CDevice::RegPlayerEvent(&m_oPlayerEvents);
    }

    void TearDown() override
    {
        CDevice::UnRegPlayerEvent(&m_oPlayerEvents);
        if (m_pPane != nullptr) {
            m_pPane->StopPlay(1);
            CPlayManager::GetInstance()->DetachPlayCtrl(Window());
        }
        CSession::ClearCurrentUser();
        EXPECT_EQ(VSIM_WaitIdle(ScaledBound(5000)), 1);
        EXPECT_TRUE(WaitUntil([] { return Dispatcher().IsIdle() == 1; }));
        EXPECT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
        EXPECT_TRUE(LoginsSettled());
        TestGroupManager::ClearCache();
        StopService();
        EXPECT_FALSE(CDevManager::GetDevice(kRecId));
        RecorderTest::TearDown();
    }

    static void* Window() { return reinterpret_cast<void*>(0x7E5000); }

    // Both devices online with no login thread running, also after the events their logins
    // posted have been handled (the recorder's channel list starts the camera's login again).
    static bool LoginsSettled()
    {
        const auto idle = [] {
            for (int id : {kRecId, kCam1}) {
                const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(id);
                if (!device || device->GetState() != 0 || device->GetKeepAliveThread().isRunning()) {
                    return false;
                }
            }
            return true;
        };
        for (int round = 0; round < 2; ++round) {
            if (!WaitUntil(idle)) {
                return false;
            }
            DrainEvents();
        }
        return idle();
    }

    CPlayCtrl* m_pPane = nullptr;
    EventLog m_oPlayerEvents;
};

TEST_F(DeviceReportStreamTest, StreamReportReachesTheCameraOfThePaneThatPlaysIt)
{
    m_pPane = CPlayManager::GetInstance()->GetOrCreatePlayCtrl(Window());
    ASSERT_NE(m_pPane, nullptr);
    ASSERT_EQ(m_pPane->StartPlay(kGroup, kCam1, Window(), 0), 0);
    const long long live = m_pPane->GetCurrentStreamHandle();
    ASSERT_NE(live, -1);

    // The stand-in reports a broken stream with the stream handle in place of the login handle;
    // the alarm handling ends the stream on the pane's camera and announces it, storing nothing.
    ASSERT_EQ(VSIM_BreakStream(live, 203), 1);
    const std::string announced = std::to_string(live) + ":2005";
    ASSERT_TRUE(WaitUntil([this, &announced] {
        const std::vector<std::string> events = m_oPlayerEvents.OfType(6);
        return std::find(events.begin(), events.end(), announced) != events.end();
    }));
    EXPECT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
    for (const CAlarmTrapBean& trap : m_oTraps.Traps()) {
        EXPECT_NE(trap.m_llStreamHandle, live);
    }
    unsigned stored = 1;
    EXPECT_EQ(CAlarmRcdManager().Query("fl_alarm_type=524292", &stored), 0);
    EXPECT_EQ(stored, 0u);

    // A stream handle no pane plays finds no receiver.
    const tagVODRELAlarmInfo broken = Alarm(203);
    EXPECT_EQ(EnvrAnsycEventEntry(Report(reinterpret_cast<void*>(static_cast<quintptr>(live + 1000)), 1, -1, &broken)),
              8U);
}
