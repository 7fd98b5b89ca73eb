// What a pane's stream reports, its picture settings and the control bar's capability bits.

#include "records/api_data_device.h"
#include "test_play_pane_env.h"

#include <atomic>
#include <cstdio>
#include <list>
#include <thread>

namespace {

constexpr int kDeviceWhole = 0x0104;  // on the device, one stream over every section
constexpr int kLocalFiles = 0x0000;   // files on this computer

// A playback request of the given kind that starts at the given time and carries one section.
CVideoRecordParam Request(int kind, int start, const CRecordBean& section)
{
    CVideoRecordParam param;
    param.m_nRecordKind = kind;
    param.m_nStartTime = start;
    param.m_oRecordList = std::list<CRecordBean>{section};
    return param;
}

CRecordBean Section(const std::string& address, int begin, int end)
{
    CRecordBean record;
    record.m_oUrl.m_strFileName = address;
    record.m_nBeginTime = begin;
    record.m_nEndTime = end;
    return record;
}

class StreamInfoTest : public PaneTest
{
protected:
    // Local-recording playback of one file that stands for the section 1000 to 1060.
    CPlayCtrl* LocalRecordPane(int n)
    {
        CPlayCtrl* pane = Pane(n);
        const CRecordBean section = Section(MediaFile("section.rec"), 1000, 1060);
        EXPECT_EQ(pane->StartPlay(kGroup, kCamId, Window(n), Request(kLocalFiles, 1010, section)), 0);
        EXPECT_EQ(pane->GetPlayType(), MURV_PLAY_LOCAL_RECORD);
        return pane;
    }
};

TEST_F(StreamInfoTest, PlayedTimeAddsTheSectionBeginAndKeepsTheLastOnFailure)
{
    CPlayCtrl* idle = Pane(1);
    // An idle pane returns 0 and leaves the output untouched, so the 4242 placed in it beforehand
    // stays.
    unsigned out = 4242;
    EXPECT_EQ(idle->GetPlayedTime(&out), 0);
    EXPECT_EQ(out, 4242U);

    CPlayCtrl* pane = LocalRecordPane(2);
    const long long handle = pane->GetCurrentStreamHandle();
    ASSERT_EQ(VSIM_Advance(5000), 1);
    const long long position = HandleInfo(handle).llPosition;
    ASSERT_GT(position, 10);
    ASSERT_EQ(pane->GetPlayedTime(&out), 0);
    // The played time is the section begin plus the player's position: for example, position 15
    // gives 1015.
    EXPECT_EQ(out, static_cast<unsigned>(1000 + position));
    EXPECT_EQ(pane->GetLastPlayedTime(), 1000 + position);
    // A null output pointer returns 2.
    EXPECT_EQ(pane->GetPlayedTime(nullptr), 2);

    // The player fails: the caller gets its code and the time last known.
    ASSERT_EQ(VSIM_Advance(3000), 1);
    // From here the player's position call fails. The code is passed on, and the output receives
    // the last known time rather than a new position.
    FailSdk("PlayBackControl", 1);
    out = 0;
    EXPECT_NE(pane->GetPlayedTime(&out), 0);
    EXPECT_EQ(out, static_cast<unsigned>(1000 + position));
    EXPECT_EQ(pane->GetLastPlayedTime(), 1000 + position);

    // A seek within the file moves the position the player reports.
    EXPECT_EQ(pane->SetFilePlayedTime(-1), 2);
    ASSERT_EQ(pane->SetFilePlayedTime(20), 0);
    EXPECT_EQ(HandleInfo(handle).llPosition, 20);
    ASSERT_EQ(pane->GetPlayedTime(&out), 0);
    EXPECT_EQ(out, 1020U);
    EXPECT_EQ(pane->StopPlay(1), 0);
}

TEST_F(StreamInfoTest, RemotePlaybackReportsThePlainPosition)
{
    LoggedInCamera(1, kCamId);
    const long long now = VSIM_Now() / 1000;
    char name[64];
    // The section name carries its begin and end seconds in the form that remote playback is
    // started with.
    std::snprintf(name, sizeof(name), "ch01_%lld_%lld_e1.vsr", now - 3600, now - 1800);
    const CRecordBean section = Section(name, static_cast<int>(now - 3600), static_cast<int>(now - 1800));
    CPlayCtrl* pane = Pane(3);
    ASSERT_EQ(pane->StartPlay(kGroup, kCamId, Window(3), Request(kDeviceWhole, section.m_nBeginTime + 60, section)), 0);
    unsigned out = 0;
    ASSERT_EQ(pane->GetPlayedTime(&out), 0);
    // For remote playback the player's position is reported unchanged, with no section begin
    // added.
    EXPECT_EQ(out, static_cast<unsigned>(HandleInfo(pane->GetCurrentStreamHandle()).llPosition));
    EXPECT_EQ(pane->StopPlay(1), 0);
}

TEST_F(StreamInfoTest, OperationsByPaneState)
{
    LoggedInCamera(1, kCamId);
    CPlayCtrl* idle = Pane(4);
    CPlayCtrl* waiting = Pane(5);
    waiting->SetPlayStatus(MURV_PLAY_LIVE_REQUESTED);
    CPlayCtrl* live = LivePane(6);

    struct Case {
        const char* name;
        CPlayCtrl* pane;
        // Each field is the code expected from one call; ivaAfter is what GetCurrentIvaState
        // returns after SetIvaState(1).
        int encode, param, lostPackets, lostFrames, size, contrast, renderScale, iva, ivaAfter;
    };
    // The stand-in's player does not reset lost frames, set contrast or switch the IVA overlay.
    const Case cases[] = {
        {"idle", idle, 0, 1, 8, 8, 8, 0, 8, 8, 1},
        {"waiting for its stream", waiting, 8, 1, 8, 8, 8, 8, 8, 8, 1},
        {"live", live, 0, 0, 0, 4, 0, 4, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 99 and -5 are values that no call writes, so they show that the non-live panes leave
        // their outputs untouched.
        unsigned codec = 99;
        EXPECT_EQ(c.pane->GetVideoEncodeType(&codec), c.encode);
        CStreamStatBean stat;
        stat.m_nBitRate = -5;
        EXPECT_EQ(c.pane->GetVideoParam(stat), c.param);
        EXPECT_EQ(c.pane->ResetLostPacketRate(), c.lostPackets);
        EXPECT_EQ(c.pane->ResetLostFrameRate(), c.lostFrames);
        unsigned width = 0;
        unsigned height = 0;
        EXPECT_EQ(c.pane->GetPictureSize(&width, &height), c.size);
        EXPECT_EQ(c.pane->SetPictureContrast(1, 3), c.contrast);
        EXPECT_EQ(c.pane->SetRenderScale(1), c.renderScale);
        EXPECT_EQ(c.pane->SetIvaState(1), c.iva);
        EXPECT_EQ(c.pane->GetCurrentIvaState(), c.ivaAfter);
        if (c.pane == live) {
            EXPECT_EQ(codec, 13U);  // the channel's main stream is H.265
            EXPECT_GT(stat.m_nBitRate, 0);
            EXPECT_EQ(width, 1920U);
            EXPECT_EQ(height, 1080U);
        } else {
            EXPECT_EQ(codec, 99U);
            EXPECT_EQ(stat.m_nBitRate, -5);
        }
    }
    // Null size pointers are refused with 2.
    EXPECT_EQ(live->GetPictureSize(nullptr, nullptr), 2);
    EXPECT_EQ(live->StopPlay(1), 0);
}

TEST_F(StreamInfoTest, RenderScaleIsStoredEvenWhenRefusedAndResetsDigitalZoom)
{
    LoggedInCamera(1, kCamId);
    CPlayCtrl* pane = LivePane(7);
    const long long handle = pane->GetCurrentStreamHandle();
    pane->SetContentsRect(QRect(0, 0, 800, 600));
    ASSERT_EQ(pane->SetDigitalStatus(), 0);
    tagVyRect any{0, 0, 1, 1};
    ASSERT_EQ(pane->DigitalZoom(1, &any), 0);
    // In the 800 x 600 contents rect, a left edge at 200 maps to 200 / 800 of 10000, which is
    // 2500.
    const tagVyRect drawn{200, 150, 600, 450};
    tagVyRect mapped{};
    ASSERT_EQ(pane->SetDrawWndSize(drawn, mapped), 0);
    ASSERT_EQ(pane->DigitalZoom(0, &drawn), 0);
    EXPECT_EQ(HandleInfo(handle).stZoom.nLeft, 2500);

    // Setting a render scale turns the zoom back to the whole picture, 0 to 10000 on both axes.
    ASSERT_EQ(pane->SetRenderScale(1), 0);
    unsigned scale = 0;
    EXPECT_EQ(pane->GetRenderScale(scale), 0);
    EXPECT_EQ(scale, 1U);
    VSIM_HandleInfo info = HandleInfo(handle);
    EXPECT_EQ(info.nRenderScale, 1);
    // The whole picture again.
    EXPECT_EQ(info.stZoom.nLeft, 0);
    EXPECT_EQ(info.stZoom.nTop, 0);
    EXPECT_EQ(info.stZoom.nRight, 10000);
    EXPECT_EQ(info.stZoom.nBottom, 10000);

    // The same scale asks nothing of the player.
    const long long calls = VSIM_GetCallCount("SetRenderScale");
    // Setting the scale the pane already has makes no call to the player.
    EXPECT_EQ(pane->SetRenderScale(1), 0);
    EXPECT_EQ(VSIM_GetCallCount("SetRenderScale"), calls);

    FailSdk("SetRenderScale", 1);
    // The call fails, yet the pane now reports scale 0 while the player stays at 1.
    EXPECT_NE(pane->SetRenderScale(0), 0);
    EXPECT_EQ(pane->GetRenderScale(scale), 0);
    EXPECT_EQ(scale, 0U);
    EXPECT_EQ(HandleInfo(handle).nRenderScale, 1);
    EXPECT_EQ(pane->StopPlay(1), 0);
}

TEST_F(StreamInfoTest, CapabilityByDeviceKindPlayTypeAndRights)
{
    CVodrelCamera* camera = LoggedInCamera(1, kCamId);
    // The rights are granted before the panes start; each case below sets them again.
    GrantRights({100});
    CPlayCtrl* live = LivePane(10);
    CPlayCtrl* sequence = Pane(11);
    ASSERT_EQ(sequence->StartMonitor(kGroup, kCamId, Window(11), MURV_PLAY_SEQUENCE, 0, 1), 0);
    CPlayCtrl* remote = Pane(12);
    const long long now = VSIM_Now() / 1000;
    char name[64];
    std::snprintf(name, sizeof(name), "ch01_%lld_%lld_e1.vsr", now - 3600, now - 1800);
    const CRecordBean section = Section(name, static_cast<int>(now - 3600), static_cast<int>(now - 1800));
    ASSERT_EQ(remote->StartPlay(kGroup, kCamId, Window(12), Request(kDeviceWhole, section.m_nBeginTime, section)), 0);
    CPlayCtrl* local = Pane(13);
    ASSERT_EQ(local->StartPlay(kGroup, kCamId, Window(13),
                               Request(kLocalFiles, 1000, Section(MediaFile("local.rec"), 1000, 1060))),
              0);
    CPlayCtrl* file = Pane(14);
    ASSERT_EQ(file->StartPlay(Window(14), MediaFile("clip.bin").c_str()), 0);
    CPlayCtrl* idle = Pane(15);
    CPlayCtrl* waiting = Pane(16);
    waiting->SetPlayStatus(MURV_PLAY_LIVE_REQUESTED);

    struct Case {
        int devType;
        CPlayCtrl* pane;
        bool allRights;
        unsigned bits;
    };
    // Each row gives the device type, the pane, whether the full set of rights is granted, and the
    // capability mask expected for that combination.
    const Case cases[] = {
        {49, live, true, 0x1000 | 0x800 | 0x4 | 0x20 | 0x40 | 0x80 | 0x200 | 0x2000},
        {49, live, false, 0x1000 | 0x800 | 0x4},
        {49, sequence, true, 0x1000 | 0x800 | 0x4 | 0x20 | 0x80},
        {49, remote, true, 0x1000 | 0x4 | 0x20 | 0x100},
        {49, remote, false, 0x1000 | 0x4},
        {49, local, true, 0x1000 | 0x4 | 0x20},
        {113, live, false, 0x1000 | 0x800 | 0x4},
        {48, live, true, 0x1000 | 0x800 | 0xF | 0x10 | 0x20 | 0x40 | 0x80 | 0x200 | 0x2000},
        {48, live, false, 0x1000 | 0x800 | 0xF},
        {98, remote, true, 0x1000 | 0xF | 0x10 | 0x20 | 0x100},
        {0, local, false, 0x1000 | 0xF},
        {1, live, false, 0x1000 | 0x800},  // neither a recorder nor a camera kind
        {49, file, false, 0x1026},
        {49, idle, true, 0},
        {49, waiting, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.devType << " play type " << c.pane->GetPlayType()
                                        << (c.allRights ? " all rights" : " no rights"));
        // The type of the same camera is changed between cases while the panes keep playing.
        camera->SetDevType(c.devType);
        if (c.allRights) {
            GrantRights({100, 101, 102, 103, 201, 202, 500, 701});
        } else {
            GrantRights({});
        }
        EXPECT_EQ(c.pane->GetPlayCapibility(), c.bits);
    }

    // A pane whose device left the registry offers nothing.
    camera->SetDevType(49);
    CPlayCtrl* gone = Pane(17);
    // The pane is only given the live status without playing from a device, and it reports no
    // capability.
    gone->SetPlayStatus(MURV_PLAY_LIVE);
    EXPECT_EQ(gone->GetPlayCapibility(), 0U);

    for (CPlayCtrl* pane : {live, sequence, remote, local, file}) {
        EXPECT_EQ(pane->StopPlay(1), 0);
    }
}

TEST_F(StreamInfoTest, SeeksAndSettingsWhileThePaneStopsNameNoClosedStream)
{
    const std::string file = MediaFile("clip.bin");
    CPlayCtrl* pane = Pane(21);
    std::atomic<bool> done{false};
    // While this thread seeks, sets IVA and reads the time and picture size, the main thread
    // starts and stops file playback forty times. The checks below expect no call with a closed
    // stream handle and no file left open.
    std::thread caller([&] {
        while (!done.load()) {
            pane->SetFilePlayedTime(5);
            pane->SetIvaState(1);
            unsigned out = 0;
            pane->GetPlayedTime(&out);
            unsigned width = 0;
            unsigned height = 0;
            pane->GetPictureSize(&width, &height);
        }
    });
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(pane->StartPlay(Window(21), file.c_str()), 0);
        ASSERT_EQ(pane->StopPlay(1), 0);
    }
    done = true;
    caller.join();
    EXPECT_EQ(Stats().nBadHandleCalls, 0);
    EXPECT_EQ(Stats().nFileOpen, 0);
}

TEST_F(StreamInfoTest, IvaStateWithoutPlayerIsKept)
{
    CPlayCtrl* pane = Pane(20);
    // Without a player, SetIvaState(0) returns 8 and the 0 is not kept: GetIvaState still reports
    // 1.
    EXPECT_EQ(pane->SetIvaState(0), 8);
    int state = -1;
    EXPECT_EQ(pane->GetIvaState(state), 0);
    EXPECT_EQ(state, 1);
}

}  // namespace
