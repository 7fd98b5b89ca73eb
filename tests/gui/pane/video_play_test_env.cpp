/*
 * Implements the PaneTest fixture for the video pane tests. SetUp loads a three-device
 * configuration: a recorder with channels Gate, Yard and Dark, a one-channel camera device, and a
 * device marked offline. It then logs in as administrator, adds all three to the group "Panes",
 * and waits with bounded polls until the channel ids and device logins are ready and background
 * work is idle. The helpers create shown VideoPlay panes, hand their play window to a screen of
 * the service, and poll a pane's busy flag, instant search and play state. TearDown resets
 * process-wide hooks and the g_PlayingWnds registry so that one test cannot affect the next.
 */
#include "video_play_test_env.h"

#include "api/api_service.h"
#include "common/common_pooljob.h"
#include "gui/common/playing_registry.h"
#include "gui/pane/video_play_ctrl.h"
#include "gui/pane/video_play_widget.h"
#include "mc/users/mc_sysinfo.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"
#include "util/api_util.h"
#include "vodrel_sim.h"

#include <QPushButton>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <list>

// Yard has two streams and the camera device's only channel has three, while every other channel
// has one.
const char PaneTest::kSimulation[] = R"({"devices": [
  {"key": "nvr", "address": "127.0.30.1", "port": 8000, "kind": 101, "class": "NVR",
   "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
   "channels": [{"number": 1, "name": "Gate", "streams": [{"w": 176, "h": 144, "fps": 10}]},
                {"number": 2, "name": "Yard", "ptz": true, "presets": [{"id": 1, "name": "Door"}],
                 "cruises": [{"id": 1, "name": "Round", "points": [{"preset": 1, "dwell": 5, "speed": 2}]}],
                 "streams": [{"w": 176, "h": 144, "fps": 10}, {"w": 176, "h": 144, "fps": 10}]},
                {"number": 3, "name": "Dark", "status": 0, "streams": [{"w": 176, "h": 144, "fps": 10}]}]},
  {"key": "cam", "address": "127.0.30.2", "port": 8000, "kind": 1, "class": "IPC",
   "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
   "channels": [{"number": 1, "streams": [{"w": 176, "h": 144, "fps": 10}, {"w": 176, "h": 144, "fps": 10},
                                          {"w": 176, "h": 144, "fps": 10}]}]},
  {"key": "off", "address": "127.0.30.3", "port": 8000, "kind": 1, "online": false,
   "users": [{"name": "admin", "password": "sim-pass", "admin": true}]}
]})";

namespace {

CServiceManager* Svc()
{
    return CServiceManager::GetInstance();
}

// Returns the device id read from the record after the add. A failed add is reported as a
// non-fatal failure naming the device, and whatever id the record holds is still returned.
int AddDevice(const char* name, const char* address, int groupId)
{
    CDeviceBean record = SimDevice(name, address);
    EXPECT_EQ(Svc()->DevAddElement(record, groupId), 0) << name;
    return record.m_nDevId;
}

}  // namespace

// Finds a button by object name on the pane's control bar. A missing button is a non-fatal failure
// that yields nullptr, so callers must check the result before using it.
QPushButton* PaneButton(const VideoPlay& pane, const char* name)
{
    auto* button = pane.GetCtrl()->findChild<QPushButton*>(QLatin1String(name));
    EXPECT_NE(button, nullptr) << name;
    return button;
}

void PaneTest::SetUp()
{
    GuiTest::SetUp();
    // A failed ASSERT only returns from GuiTest::SetUp, so this check stops the fixture before it
    // touches the service.
    if (HasFatalFailure()) {
        return;
    }
    char error[256] = {};
    ASSERT_EQ(VSIM_LoadConfigText(kSimulation, error, sizeof(error)), 1) << error;
    ASSERT_EQ(LoginAdmin(), 0);
    CGroupBean group;
    group.m_strName = "Panes";
    ASSERT_EQ(Svc()->GroupAddElement(group), 0);
    m_nGroup = group.m_nGroupId;
    m_nRecorder = AddDevice("NVR", "127.0.30.1", m_nGroup);
    m_nCameraDevice = AddDevice("IPC", "127.0.30.2", m_nGroup);
    m_nOfflineDevice = AddDevice("OFF", "127.0.30.3", m_nGroup);
    int gate = -1;
    int yard = -1;
    int dark = -1;
    int lobby = -1;
    // Channel ids appear only after the adds complete, so this polls for up to 10000 ms until none
    // of the four ids is -1.
    ASSERT_TRUE(WaitUntil(
        [&] {
            gate = GroupChannelId(m_nGroup, m_nRecorder, 1, false);
            yard = GroupChannelId(m_nGroup, m_nRecorder, 2, false);
            dark = GroupChannelId(m_nGroup, m_nRecorder, 3, false);
            lobby = GroupChannelId(m_nGroup, m_nCameraDevice, 1, false);
            return gate != -1 && yard != -1 && dark != -1 && lobby != -1;
        },
        10000));
    m_ullGate = Camera(m_nGroup, gate);
    m_ullYard = Camera(m_nGroup, yard);
    m_ullDark = Camera(m_nGroup, dark);
    m_ullLobby = Camera(m_nGroup, lobby);
    // The offline device has no channels, so its camera id is built from the device id itself.
    m_ullOffline = Camera(m_nGroup, m_nOfflineDevice);
    // A camera plays once its device has logged in; under load the logins may still be running.
    for (const int device : {m_nRecorder, m_nCameraDevice, gate, yard, lobby}) {
        ASSERT_TRUE(DeviceOnline(device)) << "device " << device;
    }
    // Waiting for the global thread pool and VSIM to go idle, then draining events, keeps
    // background work left from setup from landing inside a test.
    ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
    ASSERT_EQ(VSIM_WaitIdle(ScaledBound(5000)), 1);
    DrainEvents();
    // Each test begins with an empty g_PlayingWnds, after the events drained above.
    g_PlayingWnds.clear();
}

void PaneTest::TearDown()
{
    // Undoes injected faults, the fixed load, the file chooser and the clock that tests may have
    // set, and empties the registry again before the base teardown.
    VSIM_ClearFaults();
    CSystemInfo::SetFixedLoad(-1);
    VideoPlay::SetFileChooser(nullptr);
    VideoPlay::SetSecClock(nullptr);
    g_PlayingWnds.clear();
    GuiTest::TearDown();
}

std::unique_ptr<VideoPlay> PaneTest::MakePane(bool live, int index, int screen)
{
    auto pane = std::make_unique<VideoPlay>(live, index, screen);
    pane->resize(400, 300);
    pane->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    // With a screen of -1, the pane is neither attached to a screen nor refreshed.
    if (screen != -1) {
        // As a live page does after making its panes: the handle is named, then the panes refresh.
        AttachToScreen(*pane, screen);
        pane->RefreshPlayStatus();
    }
    return pane;
}

void PaneTest::AttachToScreen(VideoPlay& pane, int screen)
{
    // A 64-entry table in which only this pane's slot is filled, so GetIndex must return less than
    // 64.
    void* windows[64] = {};
    windows[pane.GetIndex()] = pane.GetPlayWnd();
    Svc()->AvSetScreenWnd(screen, windows);
}

bool PaneTest::WaitTaskDone(VideoPlay& pane)
{
    // Waits up to 5000 ms for the pane's task to finish, and returns false if it is still busy.
    return WaitUntil([&pane] { return !pane.IsBusy(); }, 5000);
}

bool PaneTest::WaitInstantSearch(VideoPlay& pane)
{
    // Events are drained even after a timeout, so any answer already queued still reaches the pane
    // before the caller checks it.
    const bool answered = WaitUntil([&pane] { return !pane.IsInstantSearching(); }, 10000);
    DrainEvents();
    return answered;
}

bool PaneTest::WaitForState(VideoPlay& pane, int state, int boundMs)
{
    // Each poll calls RefreshPlayStatus first, because GetLastPlayState only reports the last
    // refreshed state.
    return WaitUntil(
        [&pane, state] {
            pane.RefreshPlayStatus();
            return pane.GetLastPlayState() == state;
        },
        boundMs);
}

bool PaneTest::PlayLive(VideoPlay& pane, unsigned long long camera, int stream)
{
    // Returns false after a non-fatal failure when PlayCamera does not return 0, the task is not
    // done within 5 s, or the state never reaches kStateLive. Callers should stop when they get
    // false.
    const int started = pane.PlayCamera(camera, stream, true);
    if (started != 0 || !WaitTaskDone(pane)) {
        ADD_FAILURE() << "no play task: " << started;
        return false;
    }
    if (!WaitForState(pane, VideoPlay::kStateLive)) {
        ADD_FAILURE() << "the pane stays in state " << pane.GetLastPlayState();
        return false;
    }
    return true;
}

unsigned long long PaneTest::Camera(int groupId, int deviceId)
{
    // The camera id is composed from the group and device ids, so the same device in another group
    // gets a different camera.
    return CCommonUtil::MakeCameraId(groupId, deviceId);
}
