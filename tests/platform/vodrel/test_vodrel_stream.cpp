// Live streams: addresses, pictures and their stamps, statistics, saving, snapshots, sound and talk.
#include "vodrel_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <atomic>
#include <future>

namespace {

using StreamTest = VodrelTest;

// Records what the talk callback delivers. blocks counts the calls, while bytes keeps only the
// length of the latest block rather than a total. Both are atomic, so the test thread can read
// them without a lock.
struct VoiceLog {
    std::atomic<int> blocks{0};
    std::atomic<int> bytes{0};
    static void Callback(long long, unsigned char*, int length, void* user)
    {
        auto* log = static_cast<VoiceLog*>(user);
        ++log->blocks;
        log->bytes = length;
    }
};

// Counts only raw packets that carry the expected marker. Every other packet the raw-data callback
// sees is ignored.
struct RawLog {
    std::atomic<int> packets{0};
    static void Callback(void*, unsigned char* buffer, int length, int type, void* user)
    {
        // The length check comes first, so buffer[2] is read only from a packet of at least four
        // bytes. A packet is skipped when its type is not 1, or when it lacks 'V' at offset 0 and
        // 'P' at offset 2.
        if (length >= 4 && buffer[0] == 'V' && buffer[2] == 'P' && type == 1) {
            ++static_cast<RawLog*>(user)->packets;
        }
    }
};

}  // namespace

TEST_F(StreamTest, StreamAddressesFollowTheChannelAndStream)
{
    void* login = Login();
    // This second login goes to the single-channel device on port 80, so the table can check
    // channel numbering on both kinds of device.
    void* cam = Login("127.0.20.2", 80);
    struct Case {
        void* login;
        int channel;
        int stream;
        const char* url;  // null: refused
        int error;
    };
    // In the simulation, nvr has channels 1 to 4, and its channel 1 has streams 0 and 1. Stream 2
    // is reported as not supported, while stream 3, channel 9 and channel 0 are parameter errors.
    const Case cases[] = {
        {login, 1, 0, "vsim://nvr/ch1/s0", 0},
        {login, 1, 1, "vsim://nvr/ch1/s1", 0},
        {login, 1, VODREL_STREAM_AUTO, "vsim://nvr/ch1/s0", 0},
        {cam, 0, 0, "vsim://cam/ch1/s0", 0},  // single-channel devices take 0 for their channel
        {login, 1, 2, nullptr, VODREL_ERR_NOT_SUPPORTED},
        {login, 1, 3, nullptr, VODREL_ERR_PARAMETER},
        {login, 9, 0, nullptr, VODREL_ERR_PARAMETER},
        {login, 0, 0, nullptr, VODREL_ERR_PARAMETER},
    };
    for (const Case& c : cases) {
        // The buffer starts as "stale", so a passing STREQ proves the call wrote the address.
        // Refusals are judged only by the result and the last error.
        char url[VODREL_URL_LEN] = "stale";
        const int result = VODREL_GetStreamUrl(c.login, c.channel, c.stream, url);
        if (c.url != nullptr) {
            EXPECT_EQ(1, result);
            EXPECT_STREQ(c.url, url);
        } else {
            EXPECT_EQ(0, result) << c.channel << "/" << c.stream;
            EXPECT_EQ(c.error, VODREL_GetLastError()) << c.channel << "/" << c.stream;
        }
    }
}

TEST_F(StreamTest, OpeningALiveStreamIsRefusedForAForeignUrlAnOfflineChannelOrAFullDevice)
{
    void* login = Login();
    tagVODRELPriviewInfo request{};
    request.nProtocol = VODREL_PROTOCOL_UDP;
    struct Case {
        const char* url;
        int error;
    };
    // A login opens only addresses of its own device that name a configured stream. The cam
    // address, the rtsp address, s2 and a suffix after s0 all count as missing. Channel 2, whose
    // status is 0 in the simulation, is not ready.
    const Case cases[] = {
        {"vsim://cam/ch1/s0", VODREL_ERR_STREAM_NOT_EXIST}, {"rtsp://127.0.20.1/ch1", VODREL_ERR_STREAM_NOT_EXIST},
        {"vsim://nvr/ch1/s2", VODREL_ERR_STREAM_NOT_EXIST}, {"vsim://nvr/ch1/s0x", VODREL_ERR_STREAM_NOT_EXIST},
        {"vsim://nvr/ch2/s0", VODREL_ERR_STREAM_NOT_READY},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(0, VODREL_RealPlayByUrl(login, c.url, &request, nullptr, nullptr)) << c.url;
        EXPECT_EQ(c.error, VODREL_GetLastError()) << c.url;
    }
    // A protocol value outside the known ones is refused even when the address is valid.
    request.nProtocol = 3;
    EXPECT_EQ(0, VODREL_RealPlayByUrl(login, "vsim://nvr/ch1/s0", &request, nullptr, nullptr));
    EXPECT_EQ(VODREL_ERR_PARAMETER, VODREL_GetLastError());
    // The address decides over the request, and the device serves four streams at most.
    request.nProtocol = VODREL_PROTOCOL_TCP;
    request.nChannel = 3;
    // Four handles fill the max_streams of 4 set in the simulation. The fifth open is refused even
    // though it names the other stream.
    long long handles[4];
    for (long long& h : handles) {
        h = VODREL_RealPlayByUrl(login, "vsim://nvr/ch1/s1", &request, nullptr, nullptr);
        ASSERT_NE(0, h);
        VSIM_HandleInfo info;
        ASSERT_EQ(1, VSIM_GetHandleInfo(h, &info));
        EXPECT_EQ(1, info.nChannel);
        EXPECT_EQ(1, info.nStream);
    }
    EXPECT_EQ(0, VODREL_RealPlayByUrl(login, "vsim://nvr/ch1/s0", &request, nullptr, nullptr));
    EXPECT_EQ(VODREL_ERR_STREAM_FULL, VODREL_GetLastError());
    // RealPlay takes the request's channel and stream.
    ASSERT_EQ(1, VODREL_StopRealPlay(handles[0]));
    request.nChannel = 3;
    request.nStreamIndex = 0;
    // This open succeeds only because stopping handles[0] freed one of the four slots. The
    // remaining handles stay open until TearDown cleans up.
    const long long direct = VODREL_RealPlay(login, &request, nullptr, nullptr);
    VSIM_HandleInfo info;
    ASSERT_EQ(1, VSIM_GetHandleInfo(direct, &info));
    EXPECT_EQ(3, info.nChannel);
}

TEST_F(StreamTest, PicturesArriveInOrderWithTheirStampAndStopAtTheStop)
{
    void* login = Login();
    // OpenLive opens nvr channel 1 stream 0, which the simulation runs at 64x48 and 25 frames per
    // second.
    const long long live = OpenLive(login);
    PictureLog pictures;
    ASSERT_EQ(1, VODREL_SetPlayDecodeVideoCB(live, PictureLog::Callback, 1, &pictures));
    // Waiting for idle lets the registration picture land without moving the manual clock.
    ASSERT_EQ(1, VSIM_WaitIdle(ScaledBound(5000)));
    EXPECT_EQ(1u, pictures.Count());  // the first picture comes with the registration
    // One second at 40 ms per frame adds exactly 25 pictures to the first one.
    ASSERT_EQ(1, VSIM_Advance(1000));
    ASSERT_EQ(26u, pictures.Count());  // 25 frames per second
    {
        std::lock_guard<std::mutex> lock(pictures.m);
        EXPECT_TRUE(pictures.fullyCopied);
        EXPECT_EQ(64, pictures.width);
        EXPECT_EQ(48, pictures.height);
        EXPECT_EQ(96, pictures.lineY);  // width rounded up to 32, plus 32
        // Chroma rows need at least half the width, which is 32 bytes here.
        EXPECT_GE(pictures.lineU, pictures.width / 2);
        ASSERT_EQ(26u, pictures.stamps.size());
        for (size_t i = 0; i < pictures.stamps.size(); ++i) {
            const VSIM_Stamp& s = pictures.stamps[i];
            EXPECT_EQ(0, s.nDeviceIndex);
            EXPECT_EQ(1, s.nChannel);
            EXPECT_EQ(0, s.nStream);
            EXPECT_EQ(0, s.nKind);
            // Frame numbers run from 0 with no gap, so stamp i must be frame i.
            EXPECT_EQ(i, s.nFrameNo);
            // The callback receives the play handle as a pointer-sized value equal to the handle
            // the open returned.
            EXPECT_EQ(reinterpret_cast<void*>(static_cast<intptr_t>(live)), pictures.handles[i]);
        }
        // Media time starts at kNow, and the 26th frame, 1000 ms later, falls in second kNow + 1.
        EXPECT_EQ(static_cast<unsigned int>(kNow), pictures.stamps.front().nMediaSeconds);
        EXPECT_EQ(static_cast<unsigned int>(kNow + 1), pictures.stamps.back().nMediaSeconds);
    }
    ASSERT_EQ(1, VODREL_StopRealPlay(live));
    // After the stop, another second must add no picture, so the delivery total stays at 26.
    ASSERT_EQ(1, VSIM_Advance(1000));
    EXPECT_EQ(26u, pictures.Count());
    EXPECT_EQ(26, Stats().llFramesDelivered);
}

TEST_F(StreamTest, EachStreamKeepsItsOwnOrderAcrossThreads)
{
    void* login = Login();
    PictureLog logs[3];
    long long handles[3];
    for (int i = 0; i < 3; ++i) {
        // Handles 0 and 2 both open stream 0 at 25 fps, and handle 1 opens stream 1 at 10 fps. The
        // simulation gives two media threads to these three streams.
        handles[i] = OpenLive(login, 1, i % 2);
        ASSERT_EQ(1, VODREL_SetPlayDecodeVideoCB(handles[i], PictureLog::Callback, 1, &logs[i]));
    }
    ASSERT_EQ(1, VSIM_Advance(2000));
    const size_t expected[3] = {51, 21, 51};  // 25 and 10 frames per second, plus the first
    for (int i = 0; i < 3; ++i) {
        std::lock_guard<std::mutex> lock(logs[i].m);
        ASSERT_EQ(expected[i], logs[i].stamps.size()) << i;
        for (size_t n = 0; n < logs[i].stamps.size(); ++n) {
            // Numbering restarts at 0 for each handle, even for the two handles on the same
            // stream.
            EXPECT_EQ(n, logs[i].stamps[n].nFrameNo);
            EXPECT_EQ(i % 2, logs[i].stamps[n].nStream);
        }
    }
}

TEST_F(StreamTest, AStopWaitsForThePictureInFlightUnlessMadeFromIt)
{
    void* login = Login();
    const long long live = OpenLive(login);
    PictureLog pictures;
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> go = release.get_future().share();
    bool first = true;
    // The first picture holds its callback until release is set. entered tells the test thread
    // that the callback is running.
    pictures.onPicture = [&](void*) {
        if (first) {
            first = false;
            entered.set_value();
            go.wait();
        }
    };
    ASSERT_EQ(1, VODREL_SetPlayDecodeVideoCB(live, PictureLog::Callback, 1, &pictures));
    // Registration delivers the first picture, so this returns once that callback is blocked in
    // go.wait().
    entered.get_future().wait();
    std::future<int> stop = std::async(std::launch::async, [live] { return VODREL_StopRealPlay(live); });
    // Still pending after 100 ms shows that the stop waits for the callback in flight.
    EXPECT_EQ(std::future_status::timeout, stop.wait_for(std::chrono::milliseconds(100)));
    release.set_value();
    EXPECT_EQ(1, stop.get());

    // From inside its own callback a stream stops at once.
    const long long other = OpenLive(login);
    PictureLog own;
    std::atomic<int> result{-1};
    // result starts at -1, so only the first picture issues the stop. The pointer is turned back
    // into the play handle.
    own.onPicture = [&](void* handle) {
        if (result < 0) {
            result = VODREL_StopRealPlay(static_cast<long long>(reinterpret_cast<intptr_t>(handle)));
        }
    };
    ASSERT_EQ(1, VODREL_SetPlayDecodeVideoCB(other, PictureLog::Callback, 1, &own));
    // 200 ms would otherwise bring five more frames. A count of 1 shows the stop made inside the
    // callback took effect without waiting on itself.
    ASSERT_EQ(1, VSIM_Advance(200));
    EXPECT_EQ(1, result.load());
    EXPECT_EQ(1u, own.Count());
}

TEST_F(StreamTest, StatisticsFollowTheStream)
{
    void* login = Login();
    const long long live = OpenLive(login);
    PictureLog pictures;
    ASSERT_EQ(1, VODREL_SetPlayDecodeVideoCB(live, PictureLog::Callback, 1, &pictures));
    // 3960 ms is 99 steps of 40 ms, and the picture at registration makes the 100th.
    ASSERT_EQ(1, VSIM_Advance(3960));  // 100 frames
    unsigned int received = 0;
    unsigned int lost = 0;
    // Channel 1 has loss_per_10000 set to 100 in the simulation.
    ASSERT_EQ(1, VODREL_GetLostPacketRate(live, &received, &lost));
    EXPECT_EQ(1000u, received);
    EXPECT_EQ(10u, lost);  // 1 % of the packets
    int value = 0;
    ASSERT_EQ(1, VODREL_GetBitRate(live, &value));
    // The configured rate is 1000 kbps, and the check allows 5 % either way.
    EXPECT_GE(value, 950000);
    EXPECT_LE(value, 1050000);
    ASSERT_EQ(1, VODREL_GetFrameRate(live, &value));
    EXPECT_EQ(25, value);
    ASSERT_EQ(1, VODREL_GetVideoEncodeFmt(live, &value));
    EXPECT_EQ(VODREL_ENCODE_H265, value);
    ASSERT_EQ(1, VODREL_ResetLostPacketRate(live));
    ASSERT_EQ(1, VODREL_GetLostPacketRate(live, &received, &lost));
    EXPECT_EQ(0u, received + lost);

    // GetResolution sees the new shape at once, and the frame 40 ms later arrives at 1920x1088
    // with every row readable.
    ASSERT_EQ(1, VSIM_SetFrameShape("nvr", 1, 0, 1920, 1088, -1));
    int width = 0;
    int height = 0;
    ASSERT_EQ(1, VODREL_GetResolution(live, &width, &height));
    EXPECT_EQ(1920, width);
    EXPECT_EQ(1088, height);
    ASSERT_EQ(1, VSIM_Advance(40));
    std::lock_guard<std::mutex> lock(pictures.m);
    EXPECT_EQ(1920, pictures.width);
    EXPECT_EQ(1088, pictures.height);
    EXPECT_TRUE(pictures.fullyCopied);
}

TEST_F(StreamTest, SavingWritesARecordingThatPlaysBackWithItsLength)
{
    void* login = Login();
    const long long live = OpenLive(login);
    // The name has no extension: SaveRealData appends one by media type, .ts here and .mp4 below.
    const std::string base = Path("Record/20240302/Gate/12#1$20240302081500");
    EXPECT_EQ(0, VODREL_StopSaveRealData(live));
    ASSERT_EQ(1, VODREL_SaveRealData(live, base.c_str(), VODREL_MEDIA_TS));
    // A second save on a stream that is already saving is refused, so nSaveOpen stays at 1.
    EXPECT_EQ(0, VODREL_SaveRealData(live, base.c_str(), VODREL_MEDIA_MP4));  // one at a time
    EXPECT_EQ(1, Stats().nSaveOpen);
    ASSERT_EQ(1, VSIM_Advance(3000));
    ASSERT_EQ(1, VODREL_StopSaveRealData(live));
    EXPECT_EQ(0, Stats().nSaveOpen);

    const QString file = QString::fromStdString(base + ".ts");
    ASSERT_TRUE(QFileInfo::exists(file));
    // The file is a 256-byte header plus 1024 bytes per saved second, so three seconds give 256 +
    // 3072.
    EXPECT_EQ(256 + 3 * 1024, QFileInfo(file).size());
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray header = in.read(256);
    // begin is kNow and end is kNow + 3, matching the three seconds the clock advanced.
    EXPECT_TRUE(header.startsWith("VSIM1 device=nvr channel=1 stream=0 begin=1709367300 end=1709367303 w=64 h=48"))
        << header.constData();

    const long long file1 = VODREL_OpenMediaFile(file.toUtf8().constData());
    ASSERT_NE(0, file1);
    int seconds = 0;
    ASSERT_EQ(1, VODREL_GetMediaFileTime(file1, &seconds));
    EXPECT_EQ(3, seconds);
    EXPECT_EQ(1, VODREL_StopPlayMediaFile(file1));

    // A recording still open when its stream stops is finished by the stop.
    ASSERT_EQ(1, VODREL_SaveRealData(live, Path("second").c_str(), VODREL_MEDIA_MP4));
    ASSERT_EQ(1, VSIM_Advance(2000));
    ASSERT_EQ(1, VODREL_StopRealPlay(live));
    EXPECT_EQ(256 + 2 * 1024, QFileInfo(QString::fromStdString(Path("second.mp4"))).size());
}

TEST_F(StreamTest, SnapshotsArePicturesOfTheStreamAlsoBeforeItsFirstFrame)
{
    void* login = Login();
    const long long live = OpenLive(login);
    struct Case {
        const char* name;
        unsigned int format;
        const char* imageFormat;
    };
    // No callback is set and the clock has not moved, yet every capture has the stream's size.
    // Format 5 is saved as JPEG. Naming the reader keeps the check independent of the extension.
    for (const Case& c : {Case{"Snap/a.bmp", VODREL_PICTURE_BMP, "BMP"}, Case{"Snap/b.jpg", VODREL_PICTURE_JPEG, "JPG"},
                          Case{"Snap/c.jpg", 5, "JPG"}}) {
        ASSERT_EQ(1, VODREL_CapturePicture(live, Path(c.name).c_str(), c.format)) << c.name;
        QImage image(QString::fromStdString(Path(c.name)), c.imageFormat);
        EXPECT_EQ(QSize(64, 48), image.size()) << c.name;
    }
    // A plain file named "file" makes file/x.bmp impossible to create.
    QFile blocker(QString::fromStdString(Path("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(0, VODREL_CapturePicture(live, Path("file/x.bmp").c_str(), VODREL_PICTURE_BMP));
    EXPECT_EQ(VODREL_ERR_FILE_STATUS, VODREL_GetLastError());
    EXPECT_EQ(0, VODREL_CapturePicture(live, "", VODREL_PICTURE_BMP));
    EXPECT_EQ(VODREL_ERR_PARAMETER, VODREL_GetLastError());
}

TEST_F(StreamTest, PlayerSettingsAreCheckedAndKept)
{
    void* login = Login();
    const long long live = OpenLive(login);
    const tagVODRELRect half{0, 0, 5000, 5000};
    const tagVODRELRect inverted{5000, 0, 1000, 5000};
    const tagVODRELRect outside{0, 0, 10001, 10000};
    struct Case {
        const char* what;
        int result;
        int error;
    };
    const Case cases[] = {
        {"fluency 1", VODREL_SetPictureFluency(live, 1), 0},
        {"fluency 2", VODREL_SetPictureFluency(live, 2), VODREL_ERR_PARAMETER},
        {"scale 1", VODREL_SetRenderScale(live, 1), 0},
        {"scale 5", VODREL_SetRenderScale(live, 5), VODREL_ERR_PARAMETER},
        {"zoom half", VODREL_SetDigitalZoom(live, nullptr, &half), 0},
        {"zoom inverted", VODREL_SetDigitalZoom(live, nullptr, &inverted), VODREL_ERR_PARAMETER},
        {"zoom outside", VODREL_SetDigitalZoom(live, nullptr, &outside), VODREL_ERR_PARAMETER},
        {"zoom null", VODREL_SetDigitalZoom(live, nullptr, nullptr), VODREL_ERR_PARAMETER},
        {"iva", VODREL_SetIVAEnable(live, 7), 0},
        {"sound on", VODREL_OpenSound(live), 0},
        {"volume 255", VODREL_SoundVolumeControl(live, 255), 0},
        {"volume too loud", VODREL_SoundVolumeControl(live, 0x10000), VODREL_ERR_PARAMETER},
        {"key frame", VODREL_MakeKeyFrame(login, 1, 1), 0},
        {"key frame of a missing stream", VODREL_MakeKeyFrame(login, 1, 2), VODREL_ERR_PARAMETER},
        {"gpu", VODREL_EnabledGPUDecode(7), 0},
    };
    for (const Case& c : cases) {
        if (c.error == 0) {
            EXPECT_EQ(1, c.result) << c.what;
        } else {
            EXPECT_EQ(0, c.result) << c.what;
        }
    }
    VSIM_HandleInfo info;
    ASSERT_EQ(1, VSIM_GetHandleInfo(live, &info));
    // Only accepted values are kept. The refused fluency, scale, zoom and volume calls leave the
    // earlier settings in place.
    EXPECT_EQ(1, info.nFluency);
    EXPECT_EQ(1, info.nRenderScale);
    EXPECT_EQ(5000, info.stZoom.nRight);
    // The IVA value 7 is stored as 1.
    EXPECT_EQ(1, info.nIva);
    EXPECT_EQ(255, info.nVolume);
    EXPECT_EQ(1, info.nSoundOpen);
    EXPECT_EQ(1, Stats().nSoundOpen);
    // Channel 1 has no stream 2, so only the first key-frame request counts.
    EXPECT_EQ(1, Stats().nKeyFrames);
    ASSERT_EQ(1, VODREL_CloseSound(live));
    EXPECT_EQ(0, Stats().nSoundOpen);
    // A call naming no stream is refused and counted.
    EXPECT_EQ(0, VODREL_SetRenderScale(12345, 0));
    EXPECT_EQ(VODREL_ERR_STREAM_NOT_EXIST, VODREL_GetLastError());
    // The count is 1 because every earlier refusal named a valid handle.
    EXPECT_EQ(1, Stats().nBadHandleCalls);
}

TEST_F(StreamTest, TalkNeedsAudioAndDeliversTheDevicesSide)
{
    void* login = Login();
    void* cam = Login("127.0.20.2", 80);
    // The cam's only channel has audio off in the simulation.
    EXPECT_EQ(0, VODREL_StartVoiceCom(cam, 1, nullptr, nullptr));
    EXPECT_EQ(VODREL_ERR_NOT_SUPPORTED, VODREL_GetLastError());
    VoiceLog voice;
    const long long talk = VODREL_StartVoiceCom(login, 1, VoiceLog::Callback, &voice);
    ASSERT_NE(0, talk);
    EXPECT_EQ(1, VODREL_OpenMic(talk));
    EXPECT_EQ(1, VODREL_MicVolumeControl(talk, 80));
    EXPECT_EQ(0, VODREL_MicVolumeControl(talk, -1));
    VSIM_HandleInfo info;
    ASSERT_EQ(1, VSIM_GetHandleInfo(talk, &info));
    EXPECT_EQ(1, info.nMicOpen);
    EXPECT_EQ(80, info.nMicVolume);
    ASSERT_EQ(1, VSIM_Advance(400));
    EXPECT_EQ(11, voice.blocks.load());
    EXPECT_EQ(640, voice.bytes.load());
    EXPECT_EQ(1, VODREL_CloseMic(talk));
    // Closing the mic does not end the talk. Only StopVoiceCom lowers nTalkOpen.
    EXPECT_EQ(1, Stats().nTalkOpen);
    EXPECT_EQ(1, VODREL_StopVoiceCom(talk));
    // A stopped talk handle no longer exists, so opening its mic fails.
    EXPECT_EQ(0, VODREL_OpenMic(talk));
    EXPECT_EQ(0, Stats().nTalkOpen);
}

TEST_F(StreamTest, DisplayAndRawDataCallbacksSeeEveryPicture)
{
    void* login = Login();
    RawLog raw;
    char url[VODREL_URL_LEN];
    ASSERT_EQ(1, VODREL_GetStreamUrl(login, 1, 1, url));
    tagVODRELPriviewInfo request{};
    // The raw callback is given at open time, unlike the display callback set afterwards.
    const long long live = VODREL_RealPlayByUrl(login, url, &request, RawLog::Callback, &raw);
    ASSERT_NE(0, live);
    PictureLog display;
    // The display callback hands over the frame as void*. The lambda casts it so PictureLog reads
    // it like a decoded picture.
    ASSERT_EQ(1, VODREL_SetPlayDisplayCB(
                     live,
                     [](void* handle, void* frame, void* user) {
                         PictureLog::Callback(handle, static_cast<const tagVODRELPictureData*>(frame), user);
                     },
                     &display));
    ASSERT_EQ(1, VSIM_WaitIdle(ScaledBound(5000)));
    // Counting from idle leaves out what registration delivered. One second of stream 1 at 10 fps
    // then adds 10 to each count.
    const int rawBefore = raw.packets.load();
    const size_t displayBefore = display.Count();
    ASSERT_EQ(1, VSIM_Advance(1000));
    EXPECT_EQ(10, raw.packets.load() - rawBefore);
    EXPECT_EQ(10u, display.Count() - displayBefore);
}

TEST_F(StreamTest, ABrokenStreamReportsItsHandleToTheLoginsAlarmCallback)
{
    void* login = Login();
    AlarmLog alarms;
    ASSERT_EQ(1, VODREL_SetAlarmCallBack(login, AlarmLog::Callback, &alarms, 0));
    const long long live = OpenLive(login);
    PictureLog pictures;
    ASSERT_EQ(1, VODREL_SetPlayDecodeVideoCB(live, PictureLog::Callback, 1, &pictures));
    ASSERT_EQ(1, VSIM_BreakStream(live, 203));
    ASSERT_TRUE(alarms.WaitCount(1));
    // The alarm's login argument carries the stream handle as a pointer-sized value, not the
    // login.
    EXPECT_EQ(reinterpret_cast<void*>(static_cast<intptr_t>(live)), alarms.alarms[0].login);
    // The type is the code passed to VSIM_BreakStream, and the channel is the stream's channel 1.
    EXPECT_EQ(203, alarms.alarms[0].type);
    EXPECT_EQ(1, alarms.alarms[0].channel);
    // A picture already on its way when the stream broke may still land: count from an idle stand-in.
    ASSERT_EQ(1, VSIM_WaitIdle(ScaledBound(5000)));
    const size_t before = pictures.Count();
    ASSERT_EQ(1, VSIM_Advance(1000));
    EXPECT_EQ(before, pictures.Count());
    // A stream that is already broken cannot be broken again.
    EXPECT_EQ(0, VSIM_BreakStream(live, 206));
}
