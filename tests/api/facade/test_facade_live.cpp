// Screens and live play through the facade: stream choice, saved screen state, layout changes,
// screen stops, and a headless run.

#include "common/common_pooljob.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_vodreldevice.h"
#include "mc/device/mc_vodrelsdkutil.h"
#include "mc/play/mc_multiplay.h"
#include "records/api_data_record.h"
#include "test_facade_live_env.h"

#include <QDateTime>
#include <QRunnable>
#include <QThreadPool>

#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>

#include <gtest/gtest.h>

namespace {

constexpr int kUniversalZone = 14;  // the recorder's zone index without bias

// Gives a device record another type for the length of a test.
class ScopedDevType
{
public:
    // Reads the whole info record, saves its type, changes only m_nDevType and writes the record
    // back, so the device's other fields keep their values.
    ScopedDevType(int devId, int type) : m_nDevId(devId)
    {
        CDeviceBean info = CDevManager::GetDevice(devId)->GetDevInfo();
        m_nType = info.m_nDevType;
        info.m_nDevType = type;
        CDevManager::GetDevice(devId)->SetDevInfo(info);
    }
    // Restores the saved type the same read-modify-write way, so each loop case and each later
    // test sees the type that was there before.
    ~ScopedDevType()
    {
        CDeviceBean info = CDevManager::GetDevice(m_nDevId)->GetDevInfo();
        info.m_nDevType = m_nType;
        CDevManager::GetDevice(m_nDevId)->SetDevInfo(info);
    }
    // Copying is deleted so one saved type is restored exactly once per object.
    ScopedDevType(const ScopedDevType&) = delete;
    ScopedDevType& operator=(const ScopedDevType&) = delete;

private:
    int m_nDevId;
    int m_nType = 0;
};

// A pool task that holds its thread until released. Task and test share the gate, so whichever
// lets go last frees it, in an order the thread checker sees (the pool's own wait is a Qt lock).
class HeldTask : public QRunnable
{
public:
    // Shared through a shared_ptr by the task and the test. running tells the test that a pool
    // thread is taken, and released lets the task return. Both flags are read and written only
    // under mutex.
    struct Gate {
        std::mutex mutex;
        std::condition_variable condition;
        bool running = false;
        bool released = false;

        // Sets the flag under the lock but notifies after dropping it. A second call, as from
        // ReleaseAtEnd after an explicit Release, only sets the flag again.
        void Release()
        {
            {
                std::lock_guard<std::mutex> lock(mutex);
                released = true;
            }
            condition.notify_all();
        }
    };
    explicit HeldTask(std::shared_ptr<Gate> gate) : m_pGate(std::move(gate)) {}
    // Marks itself running, wakes the test waiting in wait_for, then sleeps on the same condition.
    // The predicate covers spurious wakeups and a Release that came before the wait.
    void run() override
    {
        std::unique_lock<std::mutex> lock(m_pGate->mutex);
        m_pGate->running = true;
        m_pGate->condition.notify_all();
        m_pGate->condition.wait(lock, [this] { return m_pGate->released; });
    }

private:
    std::shared_ptr<Gate> m_pGate;
};

// Never leaves a held task blocking a pool thread, even when an assertion ends the test early.
struct ReleaseAtEnd {
    // The destructor runs on every exit path, including an ASSERT return, so the pool thread is
    // not left blocked.
    std::shared_ptr<HeldTask::Gate> gate;
    ~ReleaseAtEnd() { gate->Release(); }
};

}  // namespace

TEST_F(LiveTest, StreamIsChosenFromTheLayoutUnlessTheCallerOrTheDeviceTypeFixesIt)
{
    // Each row fixes the device type and layout, requests a stream, and lists what three readers
    // must report.
    struct Case {
        const char* name;
        int layout;
        int requested;
        int devType;
        int opened;       // the stream the camera opened
        int autoFlag;     // AvPlayGetStatus's automatic-stream flag
        int savedStream;  // GetLiveStatus's stream
    };
    // With the default request 255, layout 0 opened stream 0 and layout 8 opened stream 1, while
    // types 99 and 113 opened stream 2 in either layout. An explicit request is opened as given
    // with automatic flag 0. The saved stream keeps the request, 255 included, not the opened
    // stream.
    const Case cases[] = {
        {"one pane takes the main stream", 0, 255, 49, 0, 1, 255},
        {"nine panes take the sub stream", 8, 255, 49, 1, 1, 255},
        {"the caller's stream is kept", 8, 0, 49, 0, 0, 0},
        {"the caller's third stream", 0, 2, 49, 2, 0, 2},
        {"type 99 always takes the third", 0, 255, 99, 2, 1, 255},
        {"type 113 always takes the third", 8, 255, 113, 2, 1, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so each case restores the type at the end of its own
        // iteration.
        const ScopedDevType type(kFacadeCam1, c.devType);
        // The layout is set before playing because the stream opened for request 255 depends on
        // it.
        ASSERT_EQ(Service()->AvSetLayout(0, c.layout), 0);
        ASSERT_EQ(Play(kFacadeCam1, Wnd(0, 0), c.requested), 0);

        CPlayStatusBean status;
        ASSERT_EQ(Service()->AvPlayGetStatus(Wnd(0, 0), status), 0);
        EXPECT_EQ(status.m_nPlayStatus, MURV_PLAY_LIVE);
        EXPECT_EQ(status.m_ullCameraId, CamKey(kFacadeCam1));
        EXPECT_EQ(status.m_nStream, c.opened);
        EXPECT_EQ(status.m_nAutoStream, c.autoFlag);
        VSIM_HandleInfo info{};
        // Checks the handle the pane really opened in VSIM, so the facade's report and the opened
        // stream must agree. A result of 1 means the handle was found.
        ASSERT_EQ(VSIM_GetHandleInfo(PaneOf(Wnd(0, 0))->GetCurrentStreamHandle(), &info), 1);
        EXPECT_EQ(info.nStream, c.opened);

        // One entry per pane of the screen; entry 0 belongs to Wnd(0, 0).
        CLiveStatus saved[64];
        ASSERT_EQ(Service()->GetLiveStatus(0, saved), 0);
        EXPECT_EQ(saved[0].m_nStatus, MURV_PLAY_LIVE);
        EXPECT_EQ(saved[0].m_nGroupId, kFacadeGroup);
        EXPECT_EQ(saved[0].m_nDevId, kFacadeCam1);
        EXPECT_EQ(saved[0].m_nStream, c.savedStream);
        // Each case stops its pane, so the next case plays into an idle pane and LiveOpen can end
        // at 0.
        ASSERT_EQ(Service()->AvStopPlay(Wnd(0, 0)), 0);
    }
    EXPECT_EQ(LiveOpen(), 0);
}

TEST_F(LiveTest, LiveStatusRoundTripRestoresOnlyLivePanesThatHaveAWindow)
{
    // Panes without control report the records' defaults.
    CLiveStatus saved[64];
    // Nothing plays on screen 2 yet, so all 64 entries must hold the defaults.
    ASSERT_EQ(Service()->GetLiveStatus(2, saved), 0);
    for (const CLiveStatus& entry : saved) {
        EXPECT_EQ(entry.m_nStatus, 0);
        EXPECT_EQ(entry.m_nGroupId, -1);
        EXPECT_EQ(entry.m_nDevId, -1);
        EXPECT_EQ(entry.m_nStream, 255);
        EXPECT_EQ(entry.m_nIvaState, 1);
    }

    // Pane 2 plays before the restore, which stops the whole screen first.
    ASSERT_EQ(Play(kFacadeCam2, Wnd(2, 2)), 0);
    // Pane 3 has no window on this screen.
    std::array<void*, kPanes> row{};
    // Screen 2 is registered again with pane 3 null, so entry 3 of the restore has no window to
    // play into.
    for (int pane = 0; pane < kPanes; ++pane) {
        row[static_cast<size_t>(pane)] = pane == 3 ? nullptr : Wnd(2, pane);
    }
    Service()->AvSetScreenWnd(2, row.data());
    // Entries 4 to 63 keep the record defaults with status 0. Entry 0 keeps the default stream
    // 255, and entry 1 asks for stream 1.
    CLiveStatus restore[64];
    restore[0].m_nStatus = MURV_PLAY_LIVE;
    restore[0].m_nGroupId = kFacadeGroup;
    restore[0].m_nDevId = kFacadeCam1;
    restore[1] = restore[0];
    restore[1].m_nStream = 1;
    restore[2].m_nStatus = MURV_PLAY_REMOTE_RECORD;  // not live: not restored
    restore[2].m_nGroupId = kFacadeGroup;
    restore[2].m_nDevId = kFacadeCam2;
    // Entry 3 is live but its pane has no window, so it must come back idle.
    restore[3] = restore[0];
    ASSERT_EQ(Service()->SetLiveStatus(2, restore), 0);
    // Polls because the restored panes report live only after the restore's work runs.
    ASSERT_TRUE(WaitUntil([&] {
        Service()->GetLiveStatus(2, saved);
        return saved[0].m_nStatus == MURV_PLAY_LIVE && saved[1].m_nStatus == MURV_PLAY_LIVE;
    }));
    // Draining the global pool means no pending restore work can still change the entries read
    // next.
    ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
    Service()->GetLiveStatus(2, saved);
    EXPECT_EQ(saved[0].m_nDevId, kFacadeCam1);
    EXPECT_EQ(saved[0].m_nStream, 255);
    EXPECT_EQ(saved[1].m_nDevId, kFacadeCam1);
    EXPECT_EQ(saved[1].m_nStream, 1);
    // Pane 2's earlier camera 2 play ended with the screen stop, and its remote-record entry was
    // not restored, so the pane is idle.
    EXPECT_EQ(saved[2].m_nStatus, MURV_PLAY_IDLE);
    EXPECT_EQ(saved[3].m_nStatus, MURV_PLAY_IDLE);
    EXPECT_EQ(PaneOf(nullptr), nullptr);
    // Two streams: panes 0 and 1, both on camera 1.
    EXPECT_EQ(LiveOpen(), 2);

    // Screens outside 0..5 and null tables change nothing.
    EXPECT_EQ(Service()->SetLiveStatus(6, restore), 5000);
    EXPECT_EQ(Service()->SetLiveStatus(-1, restore), 5000);
    EXPECT_EQ(Service()->GetLiveStatus(6, saved), 5000);
    EXPECT_EQ(Service()->SetLiveStatus(2, nullptr), 2);
    EXPECT_EQ(Service()->GetLiveStatus(2, nullptr), 2);
    EXPECT_EQ(LiveOpen(), 2);
}

TEST_F(LiveTest, SavedScreenStateIsKeptPerScreen)
{
    // The starting values differ from the stored ones, so the reads prove a write.
    int layout = -1;
    int view = 0;
    // Setting the saved state also sets the layout that AvGetLayout reports for screen 3.
    ASSERT_EQ(Service()->SetLastScreenState(3, 8, 7), 0);
    ASSERT_EQ(Service()->GetLastScreenState(3, layout, view), 0);
    EXPECT_EQ(layout, 8);
    EXPECT_EQ(view, 7);
    ASSERT_EQ(Service()->AvGetLayout(3, layout), 0);
    EXPECT_EQ(layout, 8);
    // Screens 6 and -1 return 2, and the failed get leaves layout at its previous 8.
    EXPECT_EQ(Service()->SetLastScreenState(6, 1, 1), 2);
    EXPECT_EQ(Service()->GetLastScreenState(-1, layout, view), 2);
    EXPECT_EQ(layout, 8);
}

TEST_F(LiveTest, LayoutChangeReturnsWhileAnotherPoolTaskIsHeld)
{
    // Request 255 in layout 2 opens the main stream with the automatic flag, so a layout change
    // may switch it.
    ASSERT_EQ(Play(kFacadeCam1, Wnd(0, 0)), 0);     // layout 2: main stream, automatic
    ASSERT_EQ(Play(kFacadeCam1, Wnd(0, 1), 0), 0);  // the caller's stream stays
    // The held task occupies one global pool thread until it is released.
    const auto gate = std::make_shared<HeldTask::Gate>();
    const ReleaseAtEnd releaser{gate};
    QThreadPool::globalInstance()->start(new HeldTask(gate));
    {
        // Waits until the task runs, so the pool thread is really taken before the change. The
        // bound stops a stuck pool from hanging the test.
        std::unique_lock<std::mutex> lock(gate->mutex);
        ASSERT_TRUE(gate->condition.wait_for(lock, std::chrono::milliseconds(ScaledBound(5000)),
                                             [&] { return gate->running; }));
    }

    // Layout 8 is the layout in which an automatic pane opened stream 1 in the stream test.
    ASSERT_EQ(Service()->AvSetLayout(0, 8), 0);
    std::list<void*> windows{Wnd(0, 0), Wnd(0, 1)};
    EXPECT_EQ(Service()->AvLayoutChanged(0, windows), 0);
    // Polls because pane 0 switches from stream 0 to stream 1 after the call returns.
    EXPECT_TRUE(WaitUntil([&] { return PaneOf(Wnd(0, 0))->GetCurrentStreamId() == 1; }));
    {
        std::lock_guard<std::mutex> lock(gate->mutex);
        EXPECT_FALSE(gate->released);  // the change did not wait for the held task
    }
    // Only now can the pool drain.
    gate->Release();
    ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
    // Pane 1's explicit stream 0 survives the layout change.
    EXPECT_EQ(PaneOf(Wnd(0, 1))->GetCurrentStreamId(), 0);

    std::list<void*> none;
    // An empty window list succeeds. Screen 6 gives 1, unlike the 5000 that AvStopPlay and
    // SetLiveStatus give for the same screen.
    EXPECT_EQ(Service()->AvLayoutChanged(0, none), 0);
    EXPECT_EQ(Service()->AvLayoutChanged(6, windows), 1);
}

TEST_F(LiveTest, ScreenStopEndsItsPanesAndItsMultiPlayButNoOtherScreen)
{
    // Two panes on screen 0 and one on screen 2, so the screen stop must leave exactly one stream.
    ASSERT_EQ(Play(kFacadeCam1, Wnd(0, 0)), 0);
    ASSERT_EQ(Play(kFacadeCam2, Wnd(0, 5)), 0);
    ASSERT_EQ(Play(kFacadeCam1, Wnd(2, 0)), 0);
    // A group play covering every screen 0 pane, attached to screen 0. The count of three
    // afterwards shows the attach opened no stream of its own.
    auto group = std::make_shared<CGroupPlay>(kFacadeGroup, 2);
    std::array<void*, kPanes> row{};
    for (int pane = 0; pane < kPanes; ++pane) {
        row[static_cast<size_t>(pane)] = Wnd(0, pane);
    }
    group->SetPlayWnd(0, row.data());
    EXPECT_EQ(CPlayManager::GetInstance()->AttachMultiPlay(0, group), nullptr);
    // After this reset the group is reachable only through CPlayManager, which GetMultiPlay(0)
    // checks after the stop.
    group.reset();
    ASSERT_EQ(LiveOpen(), 3);

    // Screens outside 0..5 touch nothing.
    EXPECT_EQ(Service()->AvStopPlay(6), 5000);
    EXPECT_EQ(Service()->AvStopPlay(-1), 5000);
    EXPECT_EQ(LiveOpen(), 3);

    // Stopping screen 0 drops its multi-play and closes both of its panes, leaving only screen 2's
    // stream.
    EXPECT_EQ(Service()->AvStopPlay(0), 0);
    EXPECT_EQ(CPlayManager::GetInstance()->GetMultiPlay(0), nullptr);
    CPlayStatusBean status;
    Service()->AvPlayGetStatus(Wnd(0, 5), status);
    EXPECT_EQ(status.m_nPlayStatus, MURV_PLAY_IDLE);
    Service()->AvPlayGetStatus(Wnd(2, 0), status);
    EXPECT_EQ(status.m_nPlayStatus, MURV_PLAY_LIVE);
    EXPECT_EQ(LiveOpen(), 1);

    // One pane: none without control, else the stop's code.
    EXPECT_EQ(Service()->AvStopPlay(kLoneWindow), 0);
    // Stopping the last live pane brings LiveOpen to 0.
    EXPECT_EQ(Service()->AvStopPlay(Wnd(2, 0)), 0);
    EXPECT_EQ(LiveOpen(), 0);
}

TEST_F(LiveTest, CapabilityOfAlarmPageAndUnregisteredPanesAndIdlePanes)
{
    ASSERT_EQ(Play(kFacadeCam1, Wnd(5, 0)), 0);
    ASSERT_EQ(Play(kFacadeCam1, Wnd(0, 0)), 0);
    unsigned bits = 0;
    // Screen 5's pane has bit 0x400 among its bits. The unregistered window reports exactly 0x400,
    // and a screen 0 pane reports its control's own bits without it.
    Service()->AvPlayGetCapability(Wnd(5, 0), &bits);
    EXPECT_NE(bits & 0x400U, 0U);
    Service()->AvPlayGetCapability(kLoneWindow, &bits);
    EXPECT_EQ(bits, 0x400U);
    Service()->AvPlayGetCapability(Wnd(0, 0), &bits);
    EXPECT_EQ(bits, PaneOf(Wnd(0, 0))->GetPlayCapibility());
    EXPECT_EQ(bits & 0x400U, 0U);
    // Pane 9 is registered but idle, so it reports 0, not 0x400.
    Service()->AvPlayGetCapability(Wnd(0, 9), &bits);
    EXPECT_EQ(bits, 0U);  // nothing plays there
    // No result is checked for a null output; the call only has to return.
    Service()->AvPlayGetCapability(Wnd(0, 0), nullptr);
}

TEST_F(LiveTest, RecordingIsAskedOfTheCamerasRecorder)
{
    const std::string code = CDevManager::GetDevice(kFacadeCam1)->GetDevInfo().m_strDevCode;
    const std::string recorder = CDevManager::GetDevice(kFacadeRec)->GetDevInfo().m_strDevCode;
    struct Case {
        const char* name;
        std::string code;
        long long nowS;  // the recorder's clock
        bool searchFails;
        int result;
        int recording;
    };
    // Each case sets the recorder's clock to nowS and expects a result code and the recording
    // flag.
    const Case cases[] = {
        {"inside a recording", code, kDayOne + 300, false, 0, 1},
        {"after the recordings", code, kDayOne + 1000, false, 0, 0},
        {"a recorder is no channel", recorder, kDayOne + 300, false, 0, 0},
        {"an unknown camera", "nobody#1", kDayOne + 300, false, 8, -5},
        {"the recorder's search times out", code, kDayOne + 300, true, 5023, -5},
    };
    // The recorder tells its wall time in its own zone while its recordings are stamped in
    // universal time; in universal time both agree, and the clock is set so that it tells nowS.
    auto* nvr = dynamic_cast<CVodrelDevice*>(CDevManager::GetDevice(kFacadeRec).Get());
    ASSERT_NE(nvr, nullptr);
    CVodrelSdkUtil* sdk = CVodrelSdkUtil::GetInstance();
    // The config is read first, so the set below changes only the zone and the date-time fields.
    tagVODRELSystemTimeInfo clock{};
    ASSERT_EQ(sdk->VODREL_GetSystemTimeCfg(nvr->GetLoginHandle(), &clock), 0);
    clock.nTimeZone = kUniversalZone;
    const QDateTime universal = QDateTime::fromMSecsSinceEpoch(VSIM_Now(), Qt::UTC);
    clock.nYear = universal.date().year();
    clock.nMonth = universal.date().month();
    clock.nDay = universal.date().day();
    clock.nHour = universal.time().hour();
    clock.nMinute = universal.time().minute();
    clock.nSecond = universal.time().second();
    ASSERT_EQ(sdk->VODREL_SetSystemTimeCfg(nvr->GetLoginHandle(), &clock), 0);
    int told = 0;
    ASSERT_EQ(nvr->GetNvrCurTime(told), 0);
    // offset is the recorder's told seconds minus VSIM's seconds. For example, told 1000 and VSIM
    // 998 give offset 2, so nowS 1300 sets VSIM to 1298 s and the recorder tells 1300.
    const long long offset = told - VSIM_Now() / 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // VSIM_SetNow takes milliseconds and returns 1 on success.
        ASSERT_EQ(VSIM_SetNow((c.nowS - offset) * 1000), 1);
        // The fault makes the recorder's FindFileByEvent answer VODREL_ERR_TIMEOUT. It is added
        // only for the timeout case.
        VSIM_Fault fault{"FindFileByEvent", "nvr", 0, VODREL_ERR_TIMEOUT, -1, 0, 0};
        if (c.searchFails) {
            ASSERT_EQ(VSIM_AddFault(&fault), 1);
        }
        // Preset to -5 so the failing cases show the flag was not written.
        int recording = -5;
        EXPECT_EQ(Service()->AvIsRecording(c.code, 0, recording), c.result);
        EXPECT_EQ(recording, c.recording);
        // Cleared every iteration so the timeout fault cannot reach later cases or tests.
        VSIM_ClearFaults();
    }
}

TEST_F(LiveTest, HeadlessRunShowsFourCamerasThenCleansUp)
{
    // Every channel online, so that four cameras deliver frames.
    ASSERT_EQ(VSIM_SetChannelStatus("nvr", 3, 1, 1), 1);
    ASSERT_EQ(VSIM_SetChannelStatus("nvr", 4, 1, 1), 1);
    // The two channels come online through their own logins, which the fixture's settling does not
    // wait for: a camera asked to play before its login has no stream address yet.
    ASSERT_TRUE(WaitUntil([] {
        // A camera is ready when it exists, its state is 0 and its keep-alive thread is no longer
        // running.
        for (const int id : {kFacadeCam3, kFacadeCam4}) {
            const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(id);
            if (!device || device->GetState() != 0 || device->GetKeepAliveThread().isRunning()) {
                return false;
            }
        }
        return true;
    }));
    ASSERT_TRUE(Settled());
    const int cameras[] = {kFacadeCam1, kFacadeCam2, kFacadeCam3, kFacadeCam4};
    for (int i = 0; i < 4; ++i) {
        // Cameras 1 to 4 go into panes 0 to 3; a failure prints the camera id.
        ASSERT_EQ(Play(cameras[i], Wnd(0, i)), 0) << cameras[i];
    }
    // framed remembers each pane that has shown a valid frame once, so the four panes need not be
    // valid on the same poll.
    std::array<bool, 4> framed{};
    ASSERT_TRUE(WaitUntil([&] {
        // Moves the VSIM clock on by 40 before each round of reads so frames can be delivered.
        VSIM_Advance(40);
        for (int i = 0; i < 4; ++i) {
            VideoData frame;
            Service()->AvGetVideoData(Wnd(0, i), frame);
            framed[static_cast<size_t>(i)] = framed[static_cast<size_t>(i)] || (frame.nValid == 1 && frame.nWidth > 0);
        }
        return framed == std::array<bool, 4>{{true, true, true, true}};
    }));
    VideoData untouched;
    // 7 is neither 0 nor 1, so any write to nValid would show.
    untouched.nValid = 7;
    Service()->AvGetVideoData(kLoneWindow, untouched);
    EXPECT_EQ(untouched.nValid, 7);

    EXPECT_EQ(Service()->AvStopPlay(0), 0);
    EXPECT_EQ(LiveOpen(), 0);
    // After a full stop VSIM must count no live stream, no login and no leak. The service is then
    // started again and settled, so TearDown runs against a started facade.
    StopService();
    const VSIM_Stats stats = Stats();
    EXPECT_EQ(stats.nLiveOpen, 0);
    EXPECT_EQ(stats.nLoginsOpen, 0);
    EXPECT_EQ(stats.nLeakedAtCleanup, 0);
    StartService();
    ASSERT_TRUE(Settled());
}
