// The SDK player against the SDK stand-in: zoom rectangles, statistics, windows, files.

#include "test_device_sdk_env.h"

#include "mc/device/mc_player.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"

#include <QFileInfo>

#include <atomic>

namespace {

// Makes a window handle from a plain number, so the tests can name distinct windows such as 0x21
// and 0x22 without creating any; the value is only passed on, never used as memory.
void* Window(quintptr id)
{
    return reinterpret_cast<void*>(id);
}

// Decode callback: userData must point to a std::atomic<int>, which counts only pictures 1920
// wide, the main stream's width; a null picture or any other width is ignored.
void CountPicture(void* /*playHandle*/, const tagVODRELPictureData* picture, void* userData)
{
    if (picture != nullptr && picture->nWidth == 1920) {
        ++*static_cast<std::atomic<int>*>(userData);
    }
}

}  // namespace

// Each test starts with one login and one live stream opened on it; TearDown stops that stream and
// then logs out, in that order, and expects both to succeed, so a test must not stop m_llLive
// itself. Extra streams a test opens are its own to stop.
class DevicePlayerTest : public VodrelSimTest
{
protected:
    void SetUp() override
    {
        VodrelSimTest::SetUp();
        m_pBlock = Login();
        ASSERT_NE(m_pBlock, nullptr);
        m_llLive = OpenLive(m_pBlock);
        ASSERT_NE(m_llLive, 0);
    }

    void TearDown() override
    {
        EXPECT_EQ(Sdk()->VODREL_StopRealPlay(m_llLive), 0);
        EXPECT_EQ(Sdk()->VODREL_Logout(m_pBlock), 0);
        VodrelSimTest::TearDown();
    }

    static CVodrelPlayer* Player() { return CVodrelPlayer::GetInstance(); }

    // Reads what the SDK holds for a handle; an unknown handle fails the expectation but still
    // returns the zeroed info.
    VSIM_HandleInfo Info(long long handle) const
    {
        VSIM_HandleInfo info{};
        EXPECT_EQ(VSIM_GetHandleInfo(handle, &info), 1);
        return info;
    }

    void* m_pBlock = nullptr;
    long long m_llLive = 0;
};

TEST_F(DevicePlayerTest, ZoomRectanglesInTenThousandthsOfTheWindow)
{
    // expected is in ten-thousandths of the window's extent: zoom {100,75,300,225} in a 400x300
    // window gives 100/400 and 75/300 as 2500, 300/400 and 225/300 as 7500.
    struct Case {
        bool hasZoom;
        tagVyRect zoom;
        bool hasWindow;
        tagVyRect window;
        int result;
        tagVODRELRect expected;  // what the SDK holds afterwards
    };
    // The cases run in order and share the stream: the last two fail with 2 and expect the zoom
    // left by the case before them, so reordering breaks them. The reversed window {300,300,0,0}
    // has extent 300, so 100 becomes 3333 and 200 becomes 6666, truncated.
    const Case cases[] = {
        // No zoom rectangle: the whole picture.
        {false, {}, true, {0, 0, 400, 300}, 0, {0, 0, 10000, 10000}},
        {true, {100, 75, 300, 225}, true, {0, 0, 400, 300}, 0, {2500, 2500, 7500, 7500}},
        // The extent counts, not the window's place; reversed edges count by their absolute size.
        {true, {100, 75, 300, 225}, true, {50, 20, 450, 320}, 0, {2500, 2500, 7500, 7500}},
        {true, {100, 100, 200, 200}, true, {300, 300, 0, 0}, 0, {3333, 3333, 6666, 6666}},
        // Without a window rectangle the zoom rectangle is taken as it is.
        {true, {1000, 2000, 3000, 4000}, false, {}, 0, {1000, 2000, 3000, 4000}},
        // An empty window rectangle cannot scale anything; the SDK keeps the previous zoom.
        {true, {10, 10, 20, 20}, true, {0, 0, 0, 300}, 2, {1000, 2000, 3000, 4000}},
        {true, {10, 10, 20, 20}, true, {0, 5, 400, 5}, 2, {1000, 2000, 3000, 4000}},
    };
    for (const Case& c : cases) {
        // Copies, because the player takes non-const pointers.
        tagVyRect zoom = c.zoom;
        tagVyRect window = c.window;
        EXPECT_EQ(Player()->SetDigitalZoom(m_llLive, Window(0x10), c.hasZoom ? &zoom : nullptr,
                                           c.hasWindow ? &window : nullptr),
                  c.result)
            << c.zoom.left << "," << c.window.right;
        const tagVODRELRect held = Info(m_llLive).stZoom;
        EXPECT_EQ(held.nLeft, c.expected.nLeft);
        EXPECT_EQ(held.nTop, c.expected.nTop);
        EXPECT_EQ(held.nRight, c.expected.nRight);
        EXPECT_EQ(held.nBottom, c.expected.nBottom);
    }
}

TEST_F(DevicePlayerTest, StatisticsWithAndWithoutPackets)
{
    CStreamStatBean stat;
    // Preset to -1 so that a call which leaves the rates unwritten shows up as a failure.
    stat.m_nLostPacketRate = -1;
    stat.m_nLostFrameRate = -1;
    // Nothing received yet: no loss rather than a division by nothing.
    ASSERT_EQ(Player()->GetVideoStatistics(m_llLive, stat), 0);
    EXPECT_EQ(stat.m_nLostPacketRate, 0);
    EXPECT_EQ(stat.m_nLostFrameRate, 0);
    EXPECT_EQ(stat.m_nFrameRate, 25);
    // Lower bound of 3686400, nine tenths of 4096 * 1000.
    EXPECT_GT(stat.m_nBitRate, 4096 * 1000 * 9 / 10);

    // Packets flow once somebody takes the pictures.
    std::atomic<int> pictures{0};
    ASSERT_EQ(Player()->SetDecodeVideoCallback(m_llLive, CountPicture, VODREL_PIXEL_I420, &pictures), 0);
    ASSERT_EQ(VSIM_Advance(4000), 1);
    // At least 90 full-width pictures must have reached CountPicture during the advance.
    EXPECT_GE(pictures.load(), 90);
    ASSERT_EQ(Player()->GetVideoStatistics(m_llLive, stat), 0);
    unsigned int received = 0;
    unsigned int lost = 0;
    ASSERT_EQ(Sdk()->VODREL_GetLostPacketRate(m_llLive, &received, &lost), 0);
    ASSERT_GT(received, 0U);
    ASSERT_GT(lost, 0U);
    // The player's rate is lost * 10000 / (received + lost), truncated: 3 lost of 300 in all gives
    // 100.
    EXPECT_EQ(stat.m_nLostPacketRate, static_cast<int>(static_cast<double>(lost) * 10000 / (received + lost)));

    EXPECT_EQ(Player()->ResetLostPacketRate(m_llLive), 0);
    ASSERT_EQ(Player()->GetVideoStatistics(m_llLive, stat), 0);
    EXPECT_EQ(stat.m_nLostPacketRate, 0);

    // The callback is removed before the local counter goes out of scope, so no later picture
    // writes to it.
    ASSERT_EQ(Player()->SetDecodeVideoCallback(m_llLive, nullptr, VODREL_PIXEL_I420, nullptr), 0);
    // A failure of the first reading is answered at once.
    EXPECT_EQ(Player()->GetVideoStatistics(987654321, stat), 5004);
}

TEST_F(DevicePlayerTest, PictureSizeAndCodecOfTheStreams)
{
    unsigned int width = 0;
    unsigned int height = 0;
    ASSERT_EQ(Player()->GetPictureSize(m_llLive, &width, &height), 0);
    EXPECT_EQ(width, 1920U);
    EXPECT_EQ(height, 1080U);  // 1088 lines are reported as 1080

    // A second stream on the same login, with smaller pictures and another codec; the test stops
    // it itself at the end.
    const long long second = OpenLive(m_pBlock, 1);
    ASSERT_NE(second, 0);
    ASSERT_EQ(Player()->GetPictureSize(second, &width, &height), 0);
    EXPECT_EQ(width, 640U);
    EXPECT_EQ(height, 360U);

    unsigned int codec = 0;
    ASSERT_EQ(Player()->GetVideoEncodeType(m_llLive, &codec), 0);
    EXPECT_EQ(codec, 13U);
    ASSERT_EQ(Player()->GetVideoEncodeType(second, &codec), 0);
    EXPECT_EQ(codec, 3U);
    // Preset so the failing call below shows it writes nothing to the output.
    codec = 77;
    EXPECT_EQ(Player()->GetVideoEncodeType(987654321, &codec), 5004);
    EXPECT_EQ(codec, 77U);
    EXPECT_EQ(Sdk()->VODREL_StopRealPlay(second), 0);
}

TEST_F(DevicePlayerTest, SnapshotsGetTheirExtension)
{
    const std::string base = AppPath("snap/picture").toStdString();
    // The player appends the extension that matches the picture type to the given base path.
    EXPECT_EQ(Player()->SnapShot(m_llLive, VODREL_PICTURE_JPEG, base.c_str()), 0);
    EXPECT_EQ(Player()->SnapShot(m_llLive, VODREL_PICTURE_BMP, base.c_str()), 0);
    EXPECT_TRUE(QFileInfo::exists(AppPath("snap/picture.jpg")));
    EXPECT_TRUE(QFileInfo::exists(AppPath("snap/picture.bmp")));
    // A null path is refused with 2.
    EXPECT_EQ(Player()->SnapShot(m_llLive, VODREL_PICTURE_JPEG, nullptr), 2);
}

TEST_F(DevicePlayerTest, LocalRecordingOnlyOfLiveStreams)
{
    std::string path = AppPath("rec/clip").toStdString();
    const long long saves = VSIM_GetCallCount("SaveRealData");
    // Types 3 and 4 are refused with 4 before the SDK is called, as the unchanged SaveRealData
    // count shows; &path[0] hands over a writable buffer.
    EXPECT_EQ(Player()->StartLocalRecord(m_llLive, 0, &path[0], 3), 4);
    EXPECT_EQ(Player()->StopLocalRecord(m_llLive, 4), 4);
    EXPECT_EQ(VSIM_GetCallCount("SaveRealData"), saves);

    ASSERT_EQ(Player()->StartLocalRecord(m_llLive, 0, &path[0], 2), 0);
    EXPECT_EQ(Info(m_llLive).nSaving, 1);
    EXPECT_EQ(Player()->StopLocalRecord(m_llLive, 2), 0);
    EXPECT_EQ(Info(m_llLive).nSaving, 0);
    // The recording file is written as the base path plus ".mp4".
    EXPECT_TRUE(QFileInfo::exists(AppPath("rec/clip.mp4")));
}

TEST_F(DevicePlayerTest, StartPlayRecordsTheWindowForStopPlay)
{
    const std::string path = AppPath("clip.mp4").toStdString();
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a real clip");
    file.close();

    long long fileHandle = 0;
    ASSERT_EQ(Player()->OpenFileStream(path.c_str(), &fileHandle), 0);
    ASSERT_NE(fileHandle, 0);
    EXPECT_EQ(Player()->StartPlay(Window(0x21), fileHandle), 0);
    unsigned int seconds = 0;
    EXPECT_EQ(Player()->GetTotalTime(fileHandle, &seconds), 0);
    EXPECT_GT(seconds, 0U);
    // The window was recorded by StartPlay; stopping it a second time returns 8 because it is no
    // longer bound.
    EXPECT_EQ(Player()->StopPlay(Window(0x21)), 0);
    EXPECT_EQ(Player()->StopPlay(Window(0x21)), 8);
    EXPECT_EQ(Player()->CloseFileStream(fileHandle), 0);

    // A stream that is no file is still bound to its window.
    const long long fileStarts = VSIM_GetCallCount("StartPlayMediaFile");
    // A live stream does not start as a file, yet the window is bound: StopPlay of 0x22 succeeds,
    // while the never-used 0x23 gives 8.
    EXPECT_NE(Player()->StartPlay(Window(0x22), m_llLive), 0);
    EXPECT_EQ(VSIM_GetCallCount("StartPlayMediaFile"), fileStarts) << "the SDK's file start takes files only";
    EXPECT_EQ(Player()->StopPlay(Window(0x22)), 0);
    EXPECT_EQ(Player()->StopPlay(Window(0x23)), 8);
}

TEST_F(DevicePlayerTest, VolumeEventsSelectTheirAction)
{
    // Sound must be running for the volume event to reach the SDK.
    ASSERT_EQ(Player()->StartSound(m_llLive), 0);
    const long long before = VSIM_GetCallCount("SoundVolumeControl");
    // Other types and other ids change nothing.
    Player()->Update(CEventBean(24, 4, 70, m_llLive, -1));
    Player()->Update(CEventBean(23, 0, 70, m_llLive, -1));
    EXPECT_EQ(VSIM_GetCallCount("SoundVolumeControl"), before);
    Player()->Update(CEventBean(24, 0, 70, m_llLive, -1));
    EXPECT_EQ(Info(m_llLive).nVolume, 70);
    EXPECT_EQ(Player()->StopSound(m_llLive), 0);
}

TEST_F(DevicePlayerTest, OperationsThePlayerDoesNotSupport)
{
    unsigned int value = 99;
    CStreamStatBean stat;
    // Operations the player does not carry out return 4; SetIvaState returns 1.
    EXPECT_EQ(Player()->SetPlayedSpeedAndTime(m_llLive, 1, 1), 4);
    EXPECT_EQ(Player()->SetRenderMode(1), 4);
    EXPECT_EQ(Player()->SetAudioEncodeParam(1, 8000), 4);
    EXPECT_EQ(Player()->SetRenderScale(Window(1), 1U), 4);
    EXPECT_EQ(Player()->SetPictureFluency(Window(1), 1), 4);
    EXPECT_EQ(Player()->SetPictureContrast(Window(1), 1, 1), 4);
    EXPECT_EQ(Player()->SetAntiFlicker(Window(1), 1, 1, 1), 4);
    EXPECT_EQ(Player()->SetVideoMotionBlur(Window(1), 1, 1), 4);
    EXPECT_EQ(Player()->SetVideoSharpen(Window(1), 0.5F, 1), 4);
    EXPECT_EQ(Player()->GetMicVolume(&value), 4);
    EXPECT_EQ(Player()->GetSpeakerVolume(&value), 4);
    EXPECT_EQ(Player()->SetSilence(1), 4);
    EXPECT_EQ(Player()->ResetLostFrameRate(m_llLive), 4);
    EXPECT_EQ(Player()->SetIvaState(m_llLive, 1), 1);
    // The two volume getters failed without writing to value.
    EXPECT_EQ(value, 99U);
}

TEST_F(DevicePlayerTest, StreamFormOfRenderScaleReachesTheSdk)
{
    // The stream-handle form of SetRenderScale reaches the SDK, unlike the window form above,
    // which returns 4.
    EXPECT_EQ(Player()->SetRenderScale(m_llLive, 1U), 0);
    EXPECT_EQ(Info(m_llLive).nRenderScale, 1);
}

TEST_F(DevicePlayerTest, MicrophoneNeedsATalkSession)
{
    // With no talk session, microphone settings return 2.
    EXPECT_EQ(Player()->SetMicVolume(50), 2);
    EXPECT_EQ(Player()->SetMute(1), 2);
    EXPECT_EQ(Player()->SetMute(0), 2);
    Player()->Update(CEventBean(24, 1, 50, -1, -1));
    // Neither the calls above nor the 24 / 1 event reached any microphone function of the SDK.
    EXPECT_EQ(VSIM_GetCallCount("MicVolumeControl") + VSIM_GetCallCount("OpenMic") + VSIM_GetCallCount("CloseMic"), 0);
}
