// Channel cameras: login through the recorder, stream information, logout of their streams, calls
// after the recorder's logout, status and configuration, and the event and alarm reports.

#include "common/common_properties.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "records/api_data_misc.h"
#include "records/api_data_record.h"
#include "records/api_data_stream.h"
#include "test_device_camera_env.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// ------------------------------------------------------------------ login and stream information

TEST_F(CameraTest, LoginTakesTheRecordersLoginAndReadsTheChannel)
{
    CVodrelCamera* camera = LoggedInCamera(1);
    EXPECT_EQ(camera->GetState(), DEV_STATE_ONLINE);
    EXPECT_NE(camera->GetLoginHandle(), nullptr);
    // Reports of the recorder's login belong to its cameras as well.
    EXPECT_EQ(camera->Check(m_pRecorder->GetLoginHandle()), 1);
    // The address of a local pointer stands for a foreign login and answers 0.
    void* other = nullptr;
    EXPECT_EQ(camera->Check(&other), 0);
    EXPECT_EQ(VSIM_GetDeviceLogins("nvr"), 1) << "a camera makes no login of its own";

    unsigned int count = 0;
    // Channel 1 has two streams, so indexes 0 and 1 are valid and index 3 below answers 2.
    EXPECT_EQ(camera->GetMaxStreamCount(&count), 0);
    EXPECT_EQ(count, 2u);
    const long long reads = VSIM_GetCallCount("GetDevConfig");
    CStreamBean main;
    CStreamBean second;
    ASSERT_EQ(camera->GetStreamInfo(0, main), 0);
    ASSERT_EQ(camera->GetStreamInfo(1, second), 0);
    EXPECT_EQ(VSIM_GetCallCount("GetDevConfig"), reads) << "served from the cache filled at login";
    // 1920 × 1080 = 2073600 pixels, the same number GetResolution(8) gives further down.
    EXPECT_EQ(main.m_nEncodeFormat, 13);
    EXPECT_EQ(main.m_nBitRate, 4096);
    EXPECT_EQ(main.m_nStreamValue, 25);
    EXPECT_EQ(main.m_nPixels, 1920 * 1080);
    EXPECT_EQ(second.m_nEncodeFormat, 3);
    EXPECT_EQ(second.m_nPixels, 640 * 360);
    CStreamBean untouched;
    EXPECT_EQ(camera->GetStreamInfo(3, untouched), 2);

    unsigned int width = 0;
    unsigned int height = 0;
    // Stream 1's size matches the 640 × 360 pixels of its stream info.
    EXPECT_EQ(camera->GetVideoResolution(1, &width, &height), 0);
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(height, 360u);
    // Channel 1 has no PTZ and answers 0, while the channel 2 camera answers 1; the PTZ tests
    // below use channel 2.
    EXPECT_EQ(camera->GetPtzSupported(), 0);
    EXPECT_EQ(LoggedInCamera(2, 11)->GetPtzSupported(), 1);
}

TEST_F(CameraTest, LoginResultsFollowTheRecorderAndTheChannel)
{
    struct Case {
        const char* name;
        int channel;
        bool recorderLoggedIn;
        int result;
        int state;
    };
    // Channel 1 is online, channel 3 is offline and channel 7 does not exist on the recorder. For
    // those two failures the login result is the state code itself.
    const Case cases[] = {
        {"recorder not logged in", 1, false, 1, DEV_STATE_CONNECTING},
        {"channel online", 1, true, 0, DEV_STATE_ONLINE},
        {"channel offline", 3, true, DEV_STATE_CAMERA_OFFLINE, DEV_STATE_CAMERA_OFFLINE},
        {"channel missing", 7, true, DEV_STATE_OFFLINE, DEV_STATE_OFFLINE},
    };
    CVodrelDevice* recorder = AddRecorder();
    int id = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder logs in once, for the first case that needs it, and stays logged in for the
        // rest.
        if (c.recorderLoggedIn && recorder->GetLoginHandle() == nullptr) {
            ASSERT_EQ(recorder->Login(), 0);
        }
        // A new id per case keeps the events of earlier cameras out of this log.
        CVodrelCamera* camera = AddCamera(id++, c.channel);
        EventLog events;
        camera->GetEventSubject().Attach(&events);
        EXPECT_EQ(camera->Login(), c.result);
        EXPECT_EQ(camera->GetState(), c.state);
        // A failed login reports its state once; the same failure again reports nothing.
        camera->Login();
        const std::vector<std::string> states = events.OfType(0);
        // A login that answers 1 announces nothing, not even on the second try.
        if (c.result == 1) {
            EXPECT_TRUE(states.empty());
        } else if (c.result == 0) {
            EXPECT_EQ(states.size(), 2u) << "every successful login announces the state";
        } else {
            // Entries read as device id, a colon, then the state.
            EXPECT_EQ(states,
                      std::vector<std::string>{std::to_string(camera->GetDevId()) + ":" + std::to_string(c.result)});
        }
        camera->GetEventSubject().Detach(&events);
    }
}

TEST_F(CameraTest, FactoryMakesCamerasThatLogInThroughTheirRecorder)
{
    // Rows are inserted and the manager is rebuilt below, so every device here comes from the
    // factory.
    CDeviceBean recorder = MakeDevice(kCamNvrId, 48, kCamNvrAddress, -1, kCamNvrPort);
    ASSERT_EQ(InsertRow(recorder), 0);
    // Types 49, 99, 112 and 113 on channels 1 to 4 must all yield CVodrelCamera.
    const int types[] = {49, 99, 112, 113};
    for (int i = 0; i < 4; ++i) {
        CDeviceBean camera = MakeDevice(30 + i, types[i], kCamNvrAddress, kCamNvrId);
        camera.m_strDevCode = CDevice::MakeCamCode(kCamNvrId, std::to_string(i + 1));
        ASSERT_EQ(InsertRow(camera), 0);
    }
    // Resetting and fetching the manager again makes it load the rows just inserted.
    m_pManager.reset();
    Manager();
    for (int i = 0; i < 4; ++i) {
        const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(30 + i);
        ASSERT_TRUE(device);
        EXPECT_NE(dynamic_cast<CVodrelCamera*>(device.Get()), nullptr) << types[i];
    }
    const CRefAutoPtr<CDevice> nvr = CDevManager::GetDevice(kCamNvrId);
    ASSERT_TRUE(nvr);
    // The recorder logs in by itself; the cameras' ReLogin below goes through that login.
    ASSERT_TRUE(WaitUntil([&] { return nvr->GetState() == DEV_STATE_ONLINE; }, 10000));
    const CRefAutoPtr<CDevice> camera = CDevManager::GetDevice(30);
    camera->ReLogin();
    EXPECT_TRUE(WaitUntil([&] { return camera->GetState() == DEV_STATE_ONLINE; }, 10000));
    // Device 32 sits on channel 3, which the recorder reports offline, as in the previous test.
    const CRefAutoPtr<CDevice> offline = CDevManager::GetDevice(32);
    offline->ReLogin();
    EXPECT_TRUE(WaitUntil([&] { return offline->GetState() == DEV_STATE_CAMERA_OFFLINE; }, 10000));
}

// ------------------------------------------------------------------ logout and the open streams

TEST_F(CameraTest, LogoutStopsEachStreamOnceAndKeepsAPlaybackOnTheRecordersLogin)
{
    CVodrelCamera* camera = LoggedInCamera(1);
    long long live = 0;
    long long played = 0;
    long long orphan = 0;
    ASSERT_EQ(camera->StartRealplay(0, VODREL_PROTOCOL_TCP, Window(1), &live), 0);
    ASSERT_EQ(camera->StartVodStream(Recording(1), VODREL_PROTOCOL_TCP, Window(2), &played), 0);
    // Two playbacks of one recording; only the one shown in the pane for Window(2) is kept by the
    // logout below.
    ASSERT_EQ(camera->StartVodStream(Recording(1), VODREL_PROTOCOL_TCP, Window(3), &orphan), 0);
    // A pane plays the first playback; nothing plays the second.
    CPlayCtrl pane(0);
    // The pane's current handle and play status 4 link it to the playback, and AttachPlayCtrl
    // registers it for Window(2).
    pane.SetCurrentStreamHandle(played);
    pane.SetPlayStatus(4);
    CPlayManager::GetInstance()->AttachPlayCtrl(Window(2), &pane);
    ASSERT_EQ(Stats().nLiveOpen, 1);
    ASSERT_EQ(Stats().nPlaybackOpen, 2);

    // Logout stops the live stream and the unshown playback but keeps the shown one while the
    // recorder is online. Each stop is issued once and to a handle of the right kind.
    EXPECT_EQ(camera->Logout(), 0);
    VSIM_Stats stats = Stats();
    EXPECT_EQ(stats.nLiveOpen, 0);
    EXPECT_EQ(stats.nPlaybackOpen, 1);
    EXPECT_EQ(stats.nDoubleStops, 0);
    EXPECT_EQ(stats.nWrongKindStops, 0);
    EXPECT_EQ(stats.nBadHandleCalls, 0);
    EXPECT_EQ(VSIM_GetCallCount("StopRealPlay"), 1);
    EXPECT_EQ(VSIM_GetCallCount("StopPlayBack"), 1);
    // Both stopped streams are reported as event 6 with 2005; the lists are compared sorted, so
    // the order of the stops does not matter.
    const std::vector<std::string> expected = {std::to_string(live) + ":2005", std::to_string(orphan) + ":2005"};
    std::vector<std::string> reported = m_oStreamEvents.OfType(6);
    std::sort(reported.begin(), reported.end());
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(reported, sorted);
    EXPECT_EQ(camera->GetLoginHandle(), nullptr);

    // Taking the camera away stops the kept playback too, reported as destroyed.
    ASSERT_EQ(Manager().TakeOutDevice(camera->GetDevId()), 0);
    stats = Stats();
    EXPECT_EQ(stats.nPlaybackOpen, 0);
    EXPECT_EQ(stats.nDoubleStops, 0);
    // The second StopPlayBack is for the kept playback, and its event carries 2034 instead of
    // 2005.
    EXPECT_EQ(VSIM_GetCallCount("StopPlayBack"), 2);
    EXPECT_EQ(m_oStreamEvents.OfType(6).back(), std::to_string(played) + ":2034");
    // The pane lives on the stack and must be detached before it goes.
    CPlayManager::GetInstance()->DetachPlayCtrl(Window(2));
}

TEST_F(CameraTest, PlaybackIsStoppedWhenTheRecorderLoginChanged)
{
    CVodrelCamera* camera = LoggedInCamera(1);
    long long played = 0;
    ASSERT_EQ(camera->StartVodStream(Recording(1), VODREL_PROTOCOL_TCP, Window(2), &played), 0);
    CPlayCtrl pane(0);
    pane.SetCurrentStreamHandle(played);
    pane.SetPlayStatus(4);
    CPlayManager::GetInstance()->AttachPlayCtrl(Window(2), &pane);
    // The recorder's state no longer online: the playback is not kept.
    m_pRecorder->SetState(DEV_STATE_OFFLINE);
    // With the recorder offline, the shown playback is stopped with 2005 like any other.
    EXPECT_EQ(camera->Logout(), 0);
    EXPECT_EQ(Stats().nPlaybackOpen, 0);
    EXPECT_EQ(m_oStreamEvents.OfType(6), std::vector<std::string>{std::to_string(played) + ":2005"});
    CPlayManager::GetInstance()->DetachPlayCtrl(Window(2));
}

TEST_F(CameraTest, CallsAfterTheRecorderLoggedOutAnswerNotLoggedIn)
{
    CVodrelCamera* camera = LoggedInCamera(2);
    long long live = 0;
    ASSERT_EQ(camera->StartRealplay(0, VODREL_PROTOCOL_TCP, Window(1), &live), 0);
    // Copied before the recorder's logout, so Check can be tried below on a block with the old
    // contents.
    void* reportBlock = m_pRecorder->GetLoginHandle();
    tagVodrelLoginBlock copy{};
    std::memcpy(&copy, reportBlock, sizeof(copy));

    ASSERT_EQ(m_pRecorder->Logout(), 0);
    // Baseline for the count checked after the calls below.
    const long long callsBefore = Stats().llCalls;

    std::list<CResourceBean> list;
    CStreamBean info;
    long long handle = 0;
    std::vector<unsigned char> buffer(CVodrelCamera::kStatusBufferSize, 0);
    // Some calls answer 2 and others 1, GetStreamUrl answers an empty string, and none of them
    // makes an SDK call.
    EXPECT_EQ(camera->StartRealplay(1, VODREL_PROTOCOL_TCP, Window(2), &handle), 2);
    EXPECT_EQ(camera->GetStreamUrl(1, 0), "");
    EXPECT_EQ(camera->GetStatus(120, buffer.data()), 2);
    EXPECT_EQ(camera->GetPtzPresetList(list), 2);
    EXPECT_EQ(camera->SetPtzCommand(VODREL_PTZ_TILT_UP), 2);
    EXPECT_EQ(camera->GetPtzCruiseList(list), 1);
    EXPECT_EQ(camera->GotoPtzCruise(3, 1), 1);
    EXPECT_EQ(camera->StartVoiceTalk(0, &handle), 1);
    EXPECT_EQ(camera->AreaZoomIn(CZoomAreaBean(100, 50, 40, 20, 400, 200)), 1);
    EXPECT_EQ(camera->StartVodStream(Recording(2), VODREL_PROTOCOL_TCP, Window(3), &handle), 2);
    EXPECT_EQ(camera->GetSwitchInList(list), 2);
    EXPECT_EQ(camera->Check(&copy), 0);
    EXPECT_EQ(Stats().llCalls, callsBefore) << "nothing reached the SDK";

    // The stream went with the recorder's login: the camera's logout forgets it without a stop.
    EXPECT_EQ(camera->Logout(), 0);
    const VSIM_Stats stats = Stats();
    // No stop is sent for the handle, yet its end is still reported as event 6 with 2005.
    EXPECT_EQ(stats.nStopsAfterLogout, 0);
    EXPECT_EQ(stats.nBadHandleCalls, 0);
    EXPECT_EQ(m_oStreamEvents.OfType(6), std::vector<std::string>{std::to_string(live) + ":2005"});
}

TEST_F(CameraTest, StopsOfStreamsTheCameraDoesNotKnow)
{
    CVodrelCamera* camera = LoggedInCamera(1);
    long long live = 0;
    // 255 is accepted as a stream index.
    ASSERT_EQ(camera->StartRealplay(255, VODREL_PROTOCOL_TCP, Window(1), &live), 0);
    VSIM_HandleInfo info{};
    ASSERT_EQ(VSIM_GetHandleInfo(live, &info), 1);
    EXPECT_EQ(info.nStream, 0) << "stream 255 plays the main stream";

    // A failed start leaves the map as it was; a long recording name is sent cut to 259 characters.
    CRecordBean longName = Recording(1);
    // 300 characters, beyond the 259 that the start passes on.
    longName.m_oUrl.m_strFileName = std::string(300, 'n');
    long long failed = 0;
    // Cleared so that the search below sees only this start.
    VSIM_ClearJournal();
    EXPECT_NE(camera->StartVodStream(longName, VODREL_PROTOCOL_TCP, Window(2), &failed), 0);
    // The journal line for this start holds the name cut to 259 characters.
    EXPECT_NE(Journal().find("name=" + std::string(259, 'n') + " -> 0"), std::string::npos);

    // A handle the camera never opened: change, playback stop and media stop each answer 8, and
    // the live stream stays open.
    long long unknown = live + 1000;
    EXPECT_EQ(camera->ChangeStream(&unknown), 8);
    EXPECT_EQ(camera->StopVodStream(unknown), 8);
    EXPECT_EQ(camera->StopMediaStream(unknown), 8);
    EXPECT_EQ(Stats().nLiveOpen, 1);

    const long long before = live;
    // ChangeStream writes a new handle in place. One live stream stays open, so the old one was
    // closed and a new one opened.
    EXPECT_EQ(camera->ChangeStream(&live), 0);
    EXPECT_NE(live, before);
    EXPECT_EQ(Stats().nLiveOpen, 1);
    EXPECT_EQ(camera->StopRealplay(live), 0);
    EXPECT_EQ(Stats().nLiveOpen, 0);
    EXPECT_EQ(camera->Logout(), 0);
    // The two calls are ChangeStream's closing of the old handle and StopRealplay's.
    EXPECT_EQ(VSIM_GetCallCount("StopRealPlay"), 2) << "the logout found nothing left to stop";
}

// ------------------------------------------------------------------ stream addresses and statistics

TEST_F(CameraTest, StreamAddressesAreCachedAndTheMediaStreamCarriesTheCredentials)
{
    CVodrelCamera* camera = LoggedInCamera(1);
    const std::string main = camera->GetStreamUrl(0, 1);
    EXPECT_EQ(main, "vsim://nvr/ch1/s0");
    const long long asked = VSIM_GetCallCount("GetStreamUrl");
    // A second request, with 0 as the second argument, is answered from the cache, and the SDK
    // call count does not move.
    EXPECT_EQ(camera->GetStreamUrl(0, 0), main);
    EXPECT_EQ(VSIM_GetCallCount("GetStreamUrl"), asked);

    // Stream 2 of a channel with two streams falls back to the main stream.
    CTvwallMediaStream media;
    long long handle = -1;
    // Stream 2 falls back to the main stream. The call returns handle 0 and the main address with
    // the credentials appended, and no live stream is opened.
    EXPECT_EQ(camera->StartMediaStream(2, "127.0.0.1", 0, &handle, media), 0);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(media.m_nStreamKind, 1);
    EXPECT_EQ(media.m_strUrl, main + " username=admin password=pw-dev");
    EXPECT_EQ(Stats().nLiveOpen, 0);
}

TEST_F(CameraTest, TrafficStatisticsAreClampedAndFailuresAnswerOne)
{
    CVodrelCamera* camera = LoggedInCamera(1);
    CTrafficStatisticsCond condition;
    condition.m_nBeginTime = 1700000000;
    // A 40-hour range; the answer is capped at MAX_ENTRIES entries.
    condition.m_nEndTime = condition.m_nBeginTime + 40 * 3600;
    CTrafficStatisticsData data;
    ASSERT_EQ(camera->GetTrafficStatistic(condition, data), 0);
    EXPECT_EQ(data.m_nCount, CTrafficStatisticsData::MAX_ENTRIES);
    EXPECT_EQ(data.m_llFirst[30], 4096LL * 450);
    EXPECT_EQ(data.m_llSecond[0], 512LL * 450);

    // An end before the begin fails with 1.
    condition.m_nEndTime = condition.m_nBeginTime - 1;
    EXPECT_EQ(camera->GetTrafficStatistic(condition, data), 1);
}

// ------------------------------------------------------------------ status and configuration

TEST_F(CameraTest, SwitchListsHoldTheChannelsOwnSwitches)
{
    CVodrelCamera* camera = LoggedInCamera(1);
    std::list<CResourceBean> inputs;
    ASSERT_EQ(camera->GetSwitchInList(inputs), 0);
    std::vector<std::string> names;
    int id = 0;
    // Ids are the list positions from 0; only the switches named for D1 appear.
    for (const CResourceBean& input : inputs) {
        EXPECT_EQ(input.m_nId, id++);
        names.push_back(input.m_strName);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"D1_1", "Gate D1_2"}));

    std::list<CResourceBean> outputs;
    ASSERT_EQ(camera->GetSwitchOutList(outputs), 0);
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs.front().m_strName, "D1_Siren");
    // The output is switched by name, and the journal records the name with state 0.
    EXPECT_EQ(camera->SwitchOut(0, "D1_Siren"), 0);
    EXPECT_NE(Journal().find("name=D1_Siren state=0 -> 1"), std::string::npos);
}

TEST_F(CameraTest, AreaZoomScalesTheRectangleToThePicture)
{
    struct Case {
        CZoomAreaBean area;
        bool zoomIn;
        int result;
        tagVODRELPtzOperateAreaInfo sent;
    };
    // The expected numbers fit the first four arguments read as centre x, centre y, width and
    // height, scaled to 0–10000 of the picture: begin x = (100 − 40/2) × 10000 / 400 = 2000 and
    // end x = (100 + 40/2) × 10000 / 400 = 3000. Zooming out sends the corners swapped. In the
    // third case half of 3 is 1, which gives 0 and 2 × 10000 / 3 = 6666 after truncation. A
    // picture width or height of 0 answers 2.
    const Case cases[] = {
        {CZoomAreaBean(100, 50, 40, 20, 400, 200), true, 0, {2000, 2000, 3000, 3000}},
        {CZoomAreaBean(100, 50, 40, 20, 400, 200), false, 0, {3000, 3000, 2000, 2000}},
        {CZoomAreaBean(1, 1, 3, 3, 3, 3), true, 0, {0, 0, 6666, 6666}},
        {CZoomAreaBean(100, 50, 40, 20, 0, 200), true, 2, {}},
        {CZoomAreaBean(100, 50, 40, 20, 400, 0), false, 2, {}},
    };
    CVodrelCamera* camera = LoggedInCamera(2);
    for (const Case& c : cases) {
        // Read before each call, so a failing case can show that no zoom request went out.
        const long long calls = VSIM_GetCallCount("PTZSelZoomIn_Other");
        EXPECT_EQ(c.zoomIn ? camera->AreaZoomIn(c.area) : camera->AreaZoomOut(c.area), c.result);
        if (c.result != 0) {
            EXPECT_EQ(VSIM_GetCallCount("PTZSelZoomIn_Other"), calls);
            continue;
        }
        VSIM_PtzState state{};
        // The last area that simulated channel 2 received.
        ASSERT_EQ(VSIM_GetPtzState("nvr", 2, &state), 1);
        EXPECT_EQ(state.stLastArea.nBeginX, c.sent.nBeginX);
        EXPECT_EQ(state.stLastArea.nBeginY, c.sent.nBeginY);
        EXPECT_EQ(state.stLastArea.nEndX, c.sent.nEndX);
        EXPECT_EQ(state.stLastArea.nEndY, c.sent.nEndY);
    }
}

TEST_F(CameraTest, StatusConfigurationAndUnsupportedOperations)
{
    CVodrelCamera* camera = LoggedInCamera(1);
    EXPECT_EQ(camera->IsNTPOpen(), 0);
    CProperties capability;
    EXPECT_EQ(camera->GetCapability(0, capability), 0);
    tagWUx_AlarmMotionCfg motion{};
    ASSERT_EQ(camera->GetMotionConfig(motion), 0);
    // Byte 8 gets a marker value that must come back after the write and a reread.
    motion.byData[8] = 0x5A;
    EXPECT_EQ(camera->SetMotionConfig(motion), 0);
    tagWUx_AlarmMotionCfg reread{};
    ASSERT_EQ(camera->GetMotionConfig(reread), 0);
    EXPECT_EQ(reread.byData[8], 0x5A);

    // Only the camera of a single-channel device (type 112) arms all day; another type asks the
    // device nothing.
    const long long planReads = VSIM_GetCallCount("GetChnWeekPlan");
    EXPECT_EQ(camera->SetAllDayDefend(), 1);
    EXPECT_EQ(VSIM_GetCallCount("GetChnWeekPlan"), planReads);
    // A single-channel device with its camera of type 112 on channel 1.
    CVodrelDevice* single = AddRecorder(kCamIpcId, 0, kCamIpcAddress, 80);
    ASSERT_EQ(single->Login(), 0);
    CVodrelCamera* armed = AddCamera(12, 1, 112, kCamIpcId);
    ASSERT_EQ(armed->Login(), 0);
    EXPECT_EQ(armed->SetAllDayDefend(), 0);
    tagVODRELPlanWeek plan{};
    int enabled = 0;
    CVodrelSdkUtil* sdk = CVodrelSdkUtil::GetInstance();
    // The plan is read straight from the SDK; the camera on channel 1 wrote it to channel index 0.
    ASSERT_EQ(sdk->VODREL_GetChnWeekPlan(single->GetLoginHandle(), 0, VODREL_WEEKPLAN_DEFEND, &plan), 0);
    ASSERT_EQ(sdk->VODREL_GetChnWeekPlanStatus(single->GetLoginHandle(), 0, VODREL_WEEKPLAN_DEFEND, &enabled), 0);
    EXPECT_EQ(enabled, 1);
    // Day 6's first section spans the whole day, and day 0's fourth section begins at 24:00:00.
    EXPECT_STREQ(plan.stDays[6].stSections[0].szBegin, "00:00:00");
    EXPECT_STREQ(plan.stDays[6].stSections[0].szEnd, "23:59:59");
    EXPECT_STREQ(plan.stDays[0].stSections[3].szBegin, "24:00:00");

    struct Case {
        int stream;
        int change;
    };
    // Only stream 0 needs no change; -1, 1 and 255 each answer 1.
    for (const Case& c : {Case{-1, 1}, Case{0, 0}, Case{1, 1}, Case{255, 1}}) {
        EXPECT_EQ(camera->IsNeedChange(Window(1), c.stream), c.change) << c.stream;
    }
    int value = 0;
    std::list<CRecordBean> records;
    // Each of these answers 4 on this camera; UpgradeSystem's 4 is the refusal that the batch
    // upgrade test expects from a plain camera.
    EXPECT_EQ(camera->GetTimeZone(&value), 4);
    EXPECT_EQ(camera->SetNtpServer(1, 0x7F000001), 4);
    EXPECT_EQ(camera->ExportDiagnose("x"), 4);
    EXPECT_EQ(camera->UpgradeSystem("x"), 4);
    EXPECT_EQ(camera->GetOpticsZoom(&value), 4);
    EXPECT_EQ(camera->StartVoiceBroadcast(0, nullptr), 4);
    EXPECT_EQ(camera->AlarmStore(10), 4);
    EXPECT_EQ(camera->SearchRemoteRecord(0, 1, 2, 1, 0, records), 4);
    EXPECT_EQ(camera->IsNewGuardDevice(), 4);
    // 2073600 = 1920 × 1080; index 11 answers 0.
    EXPECT_EQ(CVodrelCamera::GetResolution(8), 2073600);
    EXPECT_EQ(CVodrelCamera::GetResolution(11), 0);
}

TEST_F(CameraTest, ChannelDownloadReachesTheDeviceAndRecordStreamsAreNotSupported)
{
    CVodrelCamera* camera = LoggedInCamera(1);
    // VSIM_Now() divided by 1000; the request covers from 10 to 5 minutes back.
    const long long now = VSIM_Now() / 1000;
    std::string path = AppPath("channel.vsr").toStdString();
    // The request carries no recording name, which the device answers with "no such file".
    EXPECT_EQ(camera->StartDownload(static_cast<int>(now - 600), static_cast<int>(now - 300), &path[0]), 5009);
    // The download did reach the device: exactly one GetFileByName.
    EXPECT_EQ(VSIM_GetCallCount("GetFileByName"), 1);

    const long long opened = VSIM_GetCallCount("PlayBackByName");
    long long handle = 77;
    // Answers 4, leaves the handle at 77 and opens no playback.
    EXPECT_EQ(camera->StartRecordStream(Recording(1), VODREL_PROTOCOL_TCP, Window(1), &handle), 4);
    EXPECT_EQ(handle, 77);
    EXPECT_EQ(VSIM_GetCallCount("PlayBackByName"), opened);
    EXPECT_EQ(Stats().nPlaybackOpen, 0);
}

TEST_F(CameraTest, TalkOpensOnTheChannelAndCloses)
{
    CVodrelCamera* camera = LoggedInCamera(1);
    long long talk = 0;
    ASSERT_EQ(camera->StartVoiceTalk(0, &talk), 0);
    VSIM_HandleInfo info{};
    ASSERT_EQ(VSIM_GetHandleInfo(talk, &info), 1);
    EXPECT_EQ(info.nKind, VSIM_KIND_TALK);
    // The talk runs on the camera's channel, 1.
    EXPECT_EQ(info.nChannel, 1);
    EXPECT_EQ(camera->StopVoiceTalk(talk), 0);
    EXPECT_EQ(Stats().nTalkOpen, 0);
}

// ------------------------------------------------------------------ alarm and event reports

class CameraReportTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // Attached before any report can raise a trap, and detached in TearDown before the base
        // fixture tears down.
        CAlarmHandleThread::AttachAlarmTrapObserver(&m_oTraps);
        // A camera of a recorder that is not there: a new login ends at once. Registered, so
        // that the alarm handling finds the camera a stream-off report names.
        m_pCamera = new CVodrelCamera();
        // Recorder id 99 is not present, so the camera's login cannot succeed. "Yard" is the
        // source that raised alarms must carry.
        CDeviceBean record = MakeDevice(50, 49, kCamNvrAddress, 99);
        record.m_strDevCode = "99#4";
        record.m_strName = "Yard";
        record.m_nState = DEV_STATE_ONLINE;
        m_pCamera->SetDevInfo(record);
        Register(m_pCamera);
    }

    void TearDown() override
    {
        CAlarmHandleThread::DetachAlarmTrapObserver(&m_oTraps);
        CameraTest::TearDown();
    }

    TrapLog m_oTraps;
    CVodrelCamera* m_pCamera = nullptr;  // owned by the registry
};

TEST_F(CameraReportTest, SdkAlarmsMapToServiceAlarmsAndLevels)
{
    struct Case {
        int sdkType;
        int alarmType;  // -1: dropped
        int level;
    };
    // A stream-off report (0x80004) ends its stream and is announced as player event 6 with the
    // stream handle, never as an alarm.
    const Case cases[] = {
        {1, 0x40001, 1},   {3, 0x40008, 1},    {4, 0x40003, 1},    {7, 0x40006, 1},    {100, 0x10004, 2},
        {101, 0x10005, 1}, {200, 0x80004, 4},  {205, 0x80004, 4},  {503, 0x80002, 1},  {504, 0x80001, 1},
        {505, 0x80003, 1}, {1001, 0x40002, 4}, {1003, 0x40009, 4}, {1004, 0x40004, 4}, {1007, 0x40007, 4},
        {5, -1, -1},       {6, -1, -1},        {106, -1, -1},      {206, -1, -1},      {1005, -1, -1},
        {5093, -1, -1},
    };
    // Each trap names device 1 and source "nvr". A raised alarm must carry the camera's id 50 and
    // name instead, while time, input name and stream handle pass through.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sdkType);
        CAlarmTrapBean trap;
        trap.m_llStreamHandle = 77;
        trap.m_nDevId = 1;
        trap.m_nAlarmType = c.sdkType;
        trap.m_strSource = "nvr";
        trap.m_strTime = "2024-03-02 08:00:00";
        trap.m_strInputName = "D4_1";
        // Counted before the report, so only the events this report adds are compared.
        const size_t streamEvents = m_oStreamEvents.OfType(6).size();
        m_pCamera->OnAlarmReport(trap);
        // Take empties the trap log, so each case sees only its own alarms.
        const std::vector<CAlarmTrapBean> raised = m_oTraps.Take();
        const std::vector<std::string> streamOff = m_oStreamEvents.OfType(6);
        if (c.alarmType == 0x80004) {
            EXPECT_TRUE(raised.empty());
            // Both 200 and 205 end stream 77 with 2005.
            EXPECT_EQ(std::vector<std::string>(streamOff.begin() + streamEvents, streamOff.end()),
                      std::vector<std::string>{"77:2005"});
            continue;
        }
        // Every other type adds no stream event.
        EXPECT_EQ(streamOff.size(), streamEvents);
        // Types 5, 6, 106, 206, 1005 and 5093 raise nothing.
        if (c.alarmType == -1) {
            EXPECT_TRUE(raised.empty());
            continue;
        }
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_EQ(raised[0].m_nAlarmType, c.alarmType);
        EXPECT_EQ(raised[0].m_nAlarmLevel, c.level);
        EXPECT_EQ(raised[0].m_nDevId, 50);
        EXPECT_EQ(raised[0].m_strSource, "Yard");
        EXPECT_EQ(raised[0].m_llStreamHandle, 77);
        EXPECT_EQ(raised[0].m_strTime, "2024-03-02 08:00:00");
        EXPECT_EQ(raised[0].m_strInputName, "D4_1");
    }
}

TEST_F(CameraReportTest, OnlyChannelExceptionsOnlineAndOfflineBecomeAlarms)
{
    struct Case {
        int kind;
        long long condition;
        int alarmType;  // -1: none
        bool relogin;
    };
    // Of the kind-0 conditions only 100 and 101 raise an alarm, with the same types as SDK alarms
    // 100 and 101 above, and every kind-0 report starts a new login. Kind 3 does neither.
    const Case cases[] = {
        {0, 100, 0x10004, true}, {0, 101, 0x10005, true}, {0, 106, -1, true},
        {0, 0x8000, -1, true},   {0, 2005, -1, true},     {0, 1, -1, true},
        {0, 4, -1, true},        {0, 5093, -1, true},     {3, 100, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.condition));
        // With the keep-alive thread stopped and the state set online, each case starts with no
        // login running, so a state change shows.
        m_pCamera->GetKeepAliveThread().StopThread();
        m_pCamera->SetState(DEV_STATE_ONLINE);
        EventLog states;
        m_pCamera->GetEventSubject().Attach(&states);
        // Device id 50, the camera's own.
        CEventBean event(0, 50, c.condition, -1, -1);
        m_pCamera->OnEventReport(c.kind, &event);
        const std::vector<CAlarmTrapBean> raised = m_oTraps.Take();
        if (c.alarmType == -1) {
            EXPECT_TRUE(raised.empty());
        } else {
            ASSERT_EQ(raised.size(), 1u);
            EXPECT_EQ(raised[0].m_nAlarmType, c.alarmType);
            EXPECT_EQ(raised[0].m_llStreamHandle, 0);
            EXPECT_EQ(raised[0].m_strSource, "Yard");
            // Stream handle 0 and a time text of 19 characters, the length of the time in the
            // previous test.
            EXPECT_EQ(raised[0].m_strTime.size(), 19u);
        }
        if (c.relogin) {
            // The new login starts with a logout, which reports the camera offline.
            EXPECT_TRUE(WaitUntil([&] { return !states.OfType(0).empty(); }));
            // The new login must finish before the next case stops the thread again.
            m_pCamera->GetKeepAliveThread().wait();
        } else {
            EXPECT_TRUE(states.OfType(0).empty());
            // No new login runs after kind 3.
            EXPECT_EQ(m_pCamera->GetKeepAliveThread().IsKeepAliveRunning(), 0);
        }
        m_pCamera->GetEventSubject().Detach(&states);
    }
    // A null event raises no alarm.
    m_pCamera->OnEventReport(0, nullptr);
    EXPECT_TRUE(m_oTraps.Take().empty());
}

}  // namespace
