// The play control of one pane: live play of a simulated camera, the frame queue and pane state.

#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "mc/users/mc_session.h"
#include "mc/device/test_device_camera_env.h"
#include "mc/groups/test_groups_env.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// kGroup holds all three cameras and kEmptyGroup has no members. kAbsentCamId gets a device row
// and a membership like the others, but no test here logs it in with LoggedInCamera, and its start
// is expected to return 8.
constexpr int kGroup = 1;
constexpr int kCamId = 10;
constexpr int kSmsCamId = 11;
constexpr int kAbsentCamId = 77;
constexpr int kEmptyGroup = 2;

// A frame whose Y plane starts with the given byte; sizes 4 x 2.
VideoData Frame(char mark)
{
    // nValid of 1 marks a real picture for the queue. The plane sizes follow 4 x 2: Y is 4 * 2 = 8
    // bytes, and U and V are each (4 / 2) * (2 / 2) = 2 bytes.
    VideoData frame;
    frame.nValid = 1;
    frame.nWidth = 4;
    frame.nHeight = 2;
    frame.oY = QByteArray(8, mark);
    frame.oU = QByteArray(2, mark);
    frame.oV = QByteArray(2, mark);
    return frame;
}

// The fixture gives every test three camera rows, two groups and a logged-in viewer. It also
// records pane events and unbinds every pane it created from the process-wide play manager.
class PlayCtrlTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // Stops here when the base setup already failed, so no rows are inserted into a broken
        // environment.
        if (HasFatalFailure()) {
            return;
        }
        // All three devices share the same NVR address and id. Only the membership data below
        // tells them apart.
        for (int id : {kCamId, kSmsCamId, kAbsentCamId}) {
            ASSERT_EQ(InsertRow(MakeDevice(id, 49, kCamNvrAddress, kCamNvrId)), 0);
        }
        InsertGroup(kGroup, "Hall");
        InsertGroup(kEmptyGroup, "Empty");
        InsertMember(kGroup, kCamId, "cam");
        // The extra argument 5 is the only difference from the other members. The start case for
        // this camera expects code 4.
        InsertMember(kGroup, kSmsCamId, "served", 5);
        InsertMember(kGroup, kAbsentCamId, "gone");
        // The group cache is cleared before the manager is built and again in TearDown, so group
        // data never carries over between tests.
        TestGroupManager::ClearCache();
        m_pGroups = std::make_unique<TestGroupManager>();
        // The observer is registered on the class, not on a pane. TearDown must detach it before
        // the fixture and its EventLog are destroyed.
        CPlayCtrl::AttachObserver(&m_oPaneEvents);
        // The default viewer may see only kCamId in kGroup. Tests that need other rights call
        // Viewer again.
        Viewer({kGroup, kCamId});
    }

    void TearDown() override
    {
        // Unbinds each window handed out by Pane, so the single manager keeps no pointer to a pane
        // of this test.
        for (void* window : m_oWindows) {
            CPlayManager::GetInstance()->DetachPlayCtrl(window);
        }
        CPlayCtrl::DetachObserver(&m_oPaneEvents);
        CSession::ClearCurrentUser();
        m_pGroups.reset();
        TestGroupManager::ClearCache();
        CameraTest::TearDown();
    }

    // An operator of level 2 who may view the listed camera (group, device), or none.
    static void Viewer(std::pair<int, int> camera)
    {
        // A negative group id yields an empty rights list, so the viewer may view nothing.
        // LiveStartResults passes (-1, -1) for its no-right case.
        LogInViewer(camera.first >= 0 ? std::vector<std::pair<int, int>>{camera} : std::vector<std::pair<int, int>>{});
    }

    // A pane bound to the window for this test only: later tests find no pane of ours.
    CPlayCtrl* Pane(int n)
    {
        // The window is recorded before the pane is created, so TearDown unbinds it even if the
        // test fails later. Window(n) is called twice and must give the same handle both times.
        m_oWindows.push_back(Window(n));
        return CPlayManager::GetInstance()->GetOrCreatePlayCtrl(Window(n));
    }

    // Play-status events of the window, as play types in order.
    std::vector<long long> StatusEvents(void* window) const
    {
        // Keeps only events of type 26 whose object id is this window's handle taken as an
        // integer, each reduced to its first parameter.
        std::vector<long long> out;
        for (const CEventBean& event : m_oPaneEvents.Events()) {
            if (event.m_nType == 26 && event.m_llObjectId == reinterpret_cast<qintptr>(window)) {
                out.push_back(event.m_llParam1);
            }
        }
        return out;
    }

    // The test's group manager, created in SetUp after the cache is cleared and reset in TearDown
    // before the cache is cleared again.
    std::unique_ptr<TestGroupManager> m_pGroups;
    // Every event the pane class reports while the observer is attached.
    EventLog m_oPaneEvents;
    // Windows bound by Pane, unbound in TearDown.
    std::vector<void*> m_oWindows;
};

// Frame number written by the stand-in into the first row of the picture.
unsigned FrameNo(const VideoData& frame)
{
    // The stamp starts zeroed, and the read must return 1. nWidth serves as the row length because
    // the queued Y plane carries no padding.
    VSIM_Stamp stamp{};
    EXPECT_EQ(VSIM_ReadStamp(reinterpret_cast<const unsigned char*>(frame.oY.constData()), frame.nWidth, &stamp), 1);
    return stamp.nFrameNo;
}

}  // namespace

TEST_F(PlayCtrlTest, LivePlayQueuesTheNewestTenFramesAFetchTakesTheNewestAndStopClosesTheStream)
{
    // Only kCamId is logged in, so only that camera can open a live stream.
    LoggedInCamera(1, kCamId);
    // An odd height: its chroma planes get (h - 1) / 2 rows; the stand-in pads every row.
    ASSERT_EQ(VSIM_SetFrameShape("nvr", 1, 0, 64, 35, -1), 1);
    CPlayCtrl* pane = Pane(50);
    // Stream 0 starts live play, which these tests see as play type 2 with a handle other than -1.
    // An idle pane reports -1.
    ASSERT_EQ(pane->StartPlay(kGroup, kCamId, Window(50), 0), 0);
    EXPECT_EQ(pane->GetPlayType(), 2);
    EXPECT_EQ(pane->IsPlaying(), 1);
    EXPECT_EQ(pane->GetCurrentStreamId(), 0);
    EXPECT_EQ(pane->GetCurrentDevId(), kCamId);
    EXPECT_NE(pane->GetCurrentStreamHandle(), -1);
    // nLiveOpen counts the live streams the device has open. After the start exactly one must be
    // open.
    EXPECT_EQ(Stats().nLiveOpen, 1);

    // 25 frames a second: a second brings more than the queue keeps.
    ASSERT_EQ(VSIM_Advance(1000), 1);
    // At 25 frames a second, one second gives about 25 frames, and at least 20 are demanded. Every
    // frame beyond kMaxQueuedFrames is counted lost. For example, 25 delivered gives 10 queued and
    // 15 lost.
    ASSERT_GE(Stats().llFramesDelivered, 20);
    ASSERT_EQ(pane->QueuedFrameCount(), CPlayCtrl::kMaxQueuedFrames);
    EXPECT_EQ(pane->LostFrameCount(), Stats().llFramesDelivered - CPlayCtrl::kMaxQueuedFrames);
    // A live pane that fell behind shows the newest picture at once; the older ones are stale.
    VideoData frame;
    // The fetch returns the newest frame, counts the other kMaxQueuedFrames - 1 as stale and
    // empties the queue.
    pane->DequeueVideoData(frame);
    ASSERT_EQ(frame.nValid, 1);
    EXPECT_EQ(frame.nWidth, 64);
    EXPECT_EQ(frame.nHeight, 35);
    EXPECT_EQ(frame.oY.size(), 64 * 35);
    EXPECT_EQ(frame.oU.size(), 32 * 17);
    EXPECT_EQ(frame.oV.size(), 32 * 17);
    // Frame numbers start at zero, so the newest of 25 delivered frames carries number 24.
    EXPECT_EQ(FrameNo(frame) + 1, static_cast<unsigned>(Stats().llFramesDelivered));
    EXPECT_EQ(pane->StaleFrameCount(), CPlayCtrl::kMaxQueuedFrames - 1);
    EXPECT_EQ(pane->QueuedFrameCount(), 0);

    // 200 ms brings about five new frames, so the queue is not empty when the stop must clear it.
    ASSERT_EQ(VSIM_Advance(200), 1);
    EXPECT_GT(pane->QueuedFrameCount(), 0);
    EXPECT_EQ(pane->StopPlay(1), 0);
    const VSIM_Stats stats = Stats();
    EXPECT_EQ(stats.nLiveOpen, 0);
    EXPECT_EQ(stats.nDoubleStops, 0);
    EXPECT_EQ(stats.nBadHandleCalls, 0);
    // The stop must close the stream with exactly one device call, and must not stop twice or pass
    // a bad handle.
    EXPECT_EQ(VSIM_GetCallCount("StopRealPlay"), 1);
    EXPECT_EQ(pane->GetCurrentStreamHandle(), -1);
    EXPECT_EQ(pane->GetPlayType(), 0);
    // After the stop the stream id reads 255, while the handle and play type return to their idle
    // values.
    EXPECT_EQ(pane->GetCurrentStreamId(), 255);
    EXPECT_EQ(pane->QueuedFrameCount(), 0);
    // Nothing reaches the pane any more, and a second stop changes nothing.
    ASSERT_EQ(VSIM_Advance(200), 1);
    EXPECT_EQ(pane->QueuedFrameCount(), 0);
    // The second stop on the already stopped pane still returns 0.
    EXPECT_EQ(pane->StopPlay(1), 0);
    // The start reports type 2 twice and the stop reports 0.
    EXPECT_EQ(StatusEvents(Window(50)), (std::vector<long long>{2, 2, 0}));
    // One operation-log row for the start (with the camera's name) and one for the stop.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_log WHERE fl_log_type = 2 AND fl_log_module = 0 AND fl_log_user = "
                     "'viewer' AND fl_log_result = 0 AND fl_log_str = 42 AND fl_log_devname = 'cam1'"),
              1);
    // Each count must be exactly 1, so a duplicated log row fails the test as surely as a missing
    // one.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_log WHERE fl_log_user = 'viewer' AND fl_log_str = 44"), 1);
}

TEST_F(PlayCtrlTest, LiveStartResults)
{
    LoggedInCamera(1, kCamId);
    // Both cameras are logged in, so each failing case below fails on rights, group or server, not
    // on login.
    LoggedInCamera(1, kSmsCamId);
    struct Case {
        const char* name;
        int group;
        int dev;
        int stream;
        bool granted;
        int result;
        int playType;
        int streamId;
        int liveOpen;
    };
    // Each case gives the expected return, play type, stream id and number of open streams. Stream
    // 255 and stream 7 both land on stream 1, so this camera has two streams. The stream id is
    // checked only for live cases. "not in the group" returns 0 yet opens nothing.
    const Case cases[] = {
        {"first stream", kGroup, kCamId, 0, true, 0, 2, 0, 1},
        {"255 takes the last stream", kGroup, kCamId, 255, true, 0, 2, 1, 1},
        {"beyond the count takes the last", kGroup, kCamId, 7, true, 0, 2, 1, 1},
        {"no right 100", kGroup, kCamId, 0, false, 2026, 0, 255, 0},
        {"not in the group", kEmptyGroup, kCamId, 0, true, 0, 0, 255, 0},
        {"device missing", kGroup, kAbsentCamId, 0, true, 8, 0, 0, 0},
        {"served by a stream media server", kGroup, kSmsCamId, 0, true, 4, 0, 0, 0},
    };
    // Pre-incremented, so the cases use windows 61 to 67, one fresh pane each.
    int window = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rights are replaced for every case. A refused case logs in a viewer with no rights at
        // all.
        Viewer(c.granted ? std::make_pair(c.group, c.dev) : std::make_pair(-1, -1));
        CPlayCtrl* pane = Pane(++window);
        EXPECT_EQ(pane->StartPlay(c.group, c.dev, Window(window), c.stream), c.result);
        EXPECT_EQ(pane->GetPlayType(), c.playType);
        EXPECT_EQ(Stats().nLiveOpen, c.liveOpen);
        if (c.playType == 2) {
            EXPECT_EQ(pane->GetCurrentStreamId(), c.streamId);
        }
        // Stop returns 0 even on a pane that never started. nLiveOpen must return to 0, so no case
        // leaves a stream open for the next one.
        EXPECT_EQ(pane->StopPlay(1), 0);
        EXPECT_EQ(Stats().nLiveOpen, 0);
    }
}

TEST_F(PlayCtrlTest, ANewLiveStartStopsTheStreamPlayingBefore)
{
    LoggedInCamera(1, kCamId);
    CPlayCtrl* pane = Pane(80);
    ASSERT_EQ(pane->StartPlay(kGroup, kCamId, Window(80), 0), 0);
    // The first handle is kept to show that the second start opens a new stream. With nLiveOpen
    // still 1, the first stream must have been closed.
    const long long first = pane->GetCurrentStreamHandle();
    ASSERT_EQ(pane->StartPlay(kGroup, kCamId, Window(80), 1), 0);
    EXPECT_NE(pane->GetCurrentStreamHandle(), first);
    EXPECT_EQ(Stats().nLiveOpen, 1);
    EXPECT_EQ(pane->GetCurrentStreamId(), 1);
    EXPECT_EQ(pane->StopPlay(1), 0);
    EXPECT_EQ(Stats().nLiveOpen, 0);
}

TEST_F(PlayCtrlTest, UnreadablePicturesAreDropped)
{
    // The pane is built on the stack and bound by hand. The manager finds it by its stream handle
    // when the handler is called.
    CPlayCtrl pane(0);
    constexpr long long kHandle = 0x5150;
    // The handler receives this value as its first argument, cast to a pointer, and uses it to
    // find the pane.
    pane.SetCurrentStreamHandle(kHandle);
    CPlayManager::GetInstance()->AttachPlayCtrl(Window(90), &pane);

    // Rows padded to 8 bytes; width 6, height 5.
    std::vector<unsigned char> y(8 * 5);
    std::vector<unsigned char> u(4 * 2);
    std::vector<unsigned char> v(4 * 2);
    // Y bytes equal their index, and U and V start at 100 and 200, so every copied byte shows
    // where it came from.
    for (std::size_t i = 0; i < y.size(); ++i) {
        y[i] = static_cast<unsigned char>(i);
    }
    for (std::size_t i = 0; i < u.size(); ++i) {
        u[i] = static_cast<unsigned char>(100 + i);
        v[i] = static_cast<unsigned char>(200 + i);
    }
    // Builds a valid picture: the line sizes 8, 4 and 4 are at least the width 6 and the half
    // width 3. Each case below spoils one field of a fresh copy.
    const auto good = [&] {
        tagVODRELPictureData picture{};
        picture.pData[0] = y.data();
        picture.pData[1] = u.data();
        picture.pData[2] = v.data();
        picture.nLineSize[0] = 8;
        picture.nLineSize[1] = 4;
        picture.nLineSize[2] = 4;
        picture.nWidth = 6;
        picture.nHeight = 5;
        return picture;
    };
    struct Case {
        const char* name;
        void (*spoil)(tagVODRELPictureData&);
    };
    // Line size 5 is below width 6, and line size 2 is below half width 3. Like null planes and
    // non-positive sizes, these must queue nothing.
    const Case cases[] = {
        {"no Y plane", [](tagVODRELPictureData& p) { p.pData[0] = nullptr; }},
        {"no U plane", [](tagVODRELPictureData& p) { p.pData[1] = nullptr; }},
        {"no V plane", [](tagVODRELPictureData& p) { p.pData[2] = nullptr; }},
        {"zero width", [](tagVODRELPictureData& p) { p.nWidth = 0; }},
        {"negative height", [](tagVODRELPictureData& p) { p.nHeight = -2; }},
        {"wider than a Y row", [](tagVODRELPictureData& p) { p.nLineSize[0] = 5; }},
        {"half width beyond a U row", [](tagVODRELPictureData& p) { p.nLineSize[1] = 2; }},
        {"half width beyond a V row", [](tagVODRELPictureData& p) { p.nLineSize[2] = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagVODRELPictureData picture = good();
        c.spoil(picture);
        GetVideoDataHandler(reinterpret_cast<void*>(static_cast<qintptr>(kHandle)), &picture, nullptr);
        EXPECT_EQ(pane.QueuedFrameCount(), 0);
    }
    // A picture of another stream finds no pane.
    tagVODRELPictureData picture = good();
    // No pane carries kHandle + 1, so the picture is dropped and the pane's queue stays empty.
    GetVideoDataHandler(reinterpret_cast<void*>(static_cast<qintptr>(kHandle + 1)), &picture, nullptr);
    EXPECT_EQ(pane.QueuedFrameCount(), 0);

    // The sound picture loses its padding; an odd height gives two chroma rows.
    GetVideoDataHandler(reinterpret_cast<void*>(static_cast<qintptr>(kHandle)), &picture, nullptr);
    VideoData frame;
    pane.DequeueVideoData(frame);
    // Unbinding comes before the first ASSERT, so a failure cannot leave the manager pointing at
    // the stack pane after it is destroyed.
    CPlayManager::GetInstance()->DetachPlayCtrl(Window(90));
    ASSERT_EQ(frame.nValid, 1);
    QByteArray expectedY;
    // The expected Y plane is built row by row, skipping the two padding bytes at the end of each
    // row.
    for (int row = 0; row < 5; ++row) {
        expectedY.append(reinterpret_cast<const char*>(y.data()) + row * 8, 6);
    }
    EXPECT_EQ(frame.oY, expectedY);
    EXPECT_EQ(frame.oU, QByteArray(reinterpret_cast<const char*>(u.data()), 3) +
                            QByteArray(reinterpret_cast<const char*>(u.data()) + 4, 3));
    EXPECT_EQ(frame.oV, QByteArray(reinterpret_cast<const char*>(v.data()), 3) +
                            QByteArray(reinterpret_cast<const char*>(v.data()) + 4, 3));
}

TEST(PlayCtrlQueue, KeepsTheTenNewestFramesAndLeavesTheRecordOnAnEmptyQueue)
{
    // A pane that is not live fetches the oldest frame. Of marks 'a' to 'l', the two oldest are
    // lost and 'c' is the first kept.
    CPlayCtrl pane(0);
    for (char mark = 'a'; mark < 'a' + 12; ++mark) {
        pane.EnqueueVideoData(Frame(mark));
    }
    EXPECT_EQ(pane.QueuedFrameCount(), 10);
    EXPECT_EQ(pane.LostFrameCount(), 2);
    VideoData out;
    pane.DequeueVideoData(out);
    EXPECT_EQ(out.nValid, 1);
    EXPECT_EQ(out.oY, QByteArray(8, 'c'));
    // Each frame is stamped when it is queued: the stamp is above zero and not later than the
    // queue clock now.
    EXPECT_GT(out.llQueuedUs, 0);
    EXPECT_LE(out.llQueuedUs, QueueClockUs());

    // After the clear only 'z' is queued. The second fetch finds the queue empty and sets nValid
    // to 0, but the other fields keep the last frame fetched.
    pane.ClearVideoData();
    pane.EnqueueVideoData(Frame('z'));
    pane.DequeueVideoData(out);
    EXPECT_EQ(out.nValid, 1);
    pane.DequeueVideoData(out);
    EXPECT_EQ(out.nValid, 0);
    EXPECT_EQ(out.nWidth, 4);
    EXPECT_EQ(out.nHeight, 2);
    EXPECT_EQ(out.oY, QByteArray(8, 'z'));
}

TEST(PlayCtrlQueue, ALiveFetchTakesTheNewestAndCountsTheOlderAsStale)
{
    struct Case {
        int queued;
        char taken;
        long long stale;
        int left;
    };
    // With 10 frames queued, the live fetch takes 'j', counts 9 as stale and leaves none queued.
    for (const Case c : {Case{1, 'a', 0, 0}, Case{2, 'b', 1, 0}, Case{10, 'j', 9, 0}}) {
        SCOPED_TRACE(c.queued);
        CPlayCtrl pane(0);
        // The live status switches the fetch from oldest-first to newest-only.
        pane.SetPlayStatus(MURV_PLAY_LIVE);
        for (char mark = 'a'; mark < 'a' + c.queued; ++mark) {
            pane.EnqueueVideoData(Frame(mark));
        }
        VideoData out;
        pane.DequeueVideoData(out);
        EXPECT_EQ(out.oY, QByteArray(8, c.taken));
        EXPECT_EQ(pane.StaleFrameCount(), c.stale);
        EXPECT_EQ(pane.QueuedFrameCount(), c.left);
    }
}

TEST(PlayCtrlState, ANewPaneIsIdle)
{
    CPlayCtrl pane(0);
    // A new pane reports type 0 and -1 for handle, device and group. GetIvaState returns 0 and
    // sets 1. GetDcChlId returns 1 and sets all bits of the channel.
    EXPECT_EQ(pane.GetPlayType(), 0);
    EXPECT_EQ(pane.IsPlaying(), 0);
    EXPECT_EQ(pane.GetCurrentStreamHandle(), -1);
    EXPECT_EQ(pane.GetCurrentDevId(), -1);
    EXPECT_EQ(pane.GetCurrentGroupId(), -1);
    EXPECT_TRUE(pane.IsPlayFinished());
    int iva = 0;
    EXPECT_EQ(pane.GetIvaState(iva), 0);
    EXPECT_EQ(iva, 1);
    unsigned long long channel = 0;
    EXPECT_EQ(pane.GetDcChlId(channel), 1);
    EXPECT_EQ(channel, ~0ULL);
    // Play types 0 and 1 are not playing; the rest are.
    const int expected[] = {0, 0, 1, 1, 1, 1, 1};
    for (int type = 0; type < 7; ++type) {
        pane.SetPlayStatus(type);
        EXPECT_EQ(pane.IsPlaying(), expected[type]) << type;
    }
}

TEST(PlayCtrlState, StreamIdIsBoundedByTheCamerasStreamCount)
{
    struct Case {
        int stream;
        unsigned count;
        int bound;
    };
    // A stream at or beyond the count, 255 or -1 maps to count - 1. For example, 255 of 3 gives 2.
    // A count of 0 maps every stream to 0.
    const Case cases[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 1}, {255, 3, 2}, {-1, 3, 2}, {0, 0, 0}, {255, 0, 0}, {1, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CPlayCtrl::BoundStreamId(c.stream, c.count), c.bound) << c.stream << " of " << c.count;
    }
}
