// The play control's playback of recorded sections and local files through the stand-in SDK.

#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "mc/users/mc_session.h"
#include "mc/device/test_device_camera_env.h"
#include "mc/groups/test_groups_env.h"

#include <QFile>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Group and camera ids that every pane request names; kCamId is also the id that LoggedInCamera
// logs in on channel 1 in the tests that need a live camera.
constexpr int kGroup = 1;
constexpr int kCamId = 10;
// No test here logs this id in, so each start in SectionChoiceAndGapTest fails, while the
// request's sections stay on the pane for the lookups.
constexpr int kAbsentDevice = 77;
// By the rule stated in the refusal test, the second byte (0x01) marks a device, and kLocalFiles
// below has 0 there, this computer.
constexpr int kDeviceWhole = 0x0104;  // on the device, one stream over every section
constexpr int kLocalFiles = 0x0000;   // files on this computer

// The address goes into the URL's file name: a path on disk for local kinds, or a name the
// simulated SDK plays by for device kinds.
CRecordBean Section(const std::string& address, int begin, int end)
{
    CRecordBean record;
    record.m_oUrl.m_strFileName = address;
    record.m_nBeginTime = begin;
    record.m_nEndTime = end;
    return record;
}

// A recording of channel 1 that the stand-in plays by its name.
CRecordBean DeviceSection(long long begin, long long end)
{
    // "ch01_" plus two 64-bit decimals of at most 20 characters each, plus "_" and "_e1.vsr", is
    // 53 characters, so 64 holds it with its terminator.
    char name[64];
    std::snprintf(name, sizeof(name), "ch01_%lld_%lld_e1.vsr", begin, end);
    return Section(name, static_cast<int>(begin), static_cast<int>(end));
}

// The sections are taken by value and moved, so a brace list at the call site becomes the
// request's list without a second copy.
CVideoRecordParam Request(int kind, int start, std::list<CRecordBean> sections)
{
    CVideoRecordParam param;
    param.m_nRecordKind = kind;
    param.m_nStartTime = start;
    param.m_oRecordList = std::move(sections);
    return param;
}

// A return other than 1 fails the current test non-fatally and hands back zeroed info, so later
// checks on it fail too, instead of crashing.
VSIM_HandleInfo HandleInfo(long long handle)
{
    VSIM_HandleInfo info{};
    EXPECT_EQ(VSIM_GetHandleInfo(handle, &info), 1);
    return info;
}

// This fixture logs in a level-2 user with no permission entries and inserts no device row or
// group, unlike the pane fixture; each test logs the camera in itself where it needs one.
class PlaybackTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // The base setup failed, so the user is not set; TearDown still runs and clears the
        // session.
        if (HasFatalFailure()) {
            return;
        }
        CUserBean user;
        user.m_nUserId = 40;
        user.m_strName = "viewer";
        user.m_nLevel = 2;
        CSession::SetCurrentUser(user);
    }

    void TearDown() override
    {
        // A window pushed more than once, as in SectionChoiceAndGapTest, is detached once for each
        // push.
        for (void* window : m_oWindows) {
            CPlayManager::GetInstance()->DetachPlayCtrl(window);
        }
        CSession::ClearCurrentUser();
        CameraTest::TearDown();
    }

    // The window is recorded before it is handed out, so TearDown detaches it even if the test
    // stops early.
    CPlayCtrl* Pane(int n)
    {
        m_oWindows.push_back(Window(n));
        return CPlayManager::GetInstance()->GetOrCreatePlayCtrl(Window(n));
    }

    // A file the stand-in does not know the format of: it plays as a 60-second clip.
    std::string MediaFile(const char* name)
    {
        const QString path = AppPath(name);
        QFile file(path);
        // A failed open is only an expectation failure, and the path is still returned, so the
        // test goes on and fails at the start.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a known media file");
        return path.toStdString();
    }

    std::vector<void*> m_oWindows;
};

// Two adjacent 900-second sections, from now-3600 to now-2700 and from now-2700 to now-1800, open
// a single playback handle covering now-3600 to now-1800.
TEST_F(PlaybackTest, DeviceRecordingsPlayAsOneStreamThatLaterTimesOnlySeek)
{
    LoggedInCamera(1, kCamId);
    // VSIM_Now is divided by 1000 to give the whole seconds that the section times use.
    const long long now = VSIM_Now() / 1000;
    const CRecordBean first = DeviceSection(now - 3600, now - 2700);
    const CRecordBean second = DeviceSection(now - 2700, now - 1800);
    CPlayCtrl* pane = Pane(60);
    // Device positions are absolute times, so the handle's position is compared with this start
    // itself, not with an offset of 100.
    const int start = first.m_nBeginTime + 100;
    ASSERT_EQ(pane->StartPlay(kGroup, kCamId, Window(60), Request(kDeviceWhole, start, {first, second})), 0);
    EXPECT_EQ(pane->GetPlayType(), MURV_PLAY_REMOTE_RECORD);
    EXPECT_FALSE(pane->IsPlayFinished());
    const long long handle = pane->GetCurrentStreamHandle();
    ASSERT_NE(handle, -1);
    // nPlaybackOpen counts open playback handles; 1 shows that both sections share one stream.
    EXPECT_EQ(Stats().nPlaybackOpen, 1);
    VSIM_HandleInfo info = HandleInfo(handle);
    EXPECT_EQ(info.nKind, VSIM_KIND_PLAYBACK);
    EXPECT_EQ(info.llBegin, first.m_nBeginTime);
    EXPECT_EQ(info.llEnd, second.m_nEndTime);
    EXPECT_EQ(info.llPosition, start);

    // The manual clock moves the playback on.
    ASSERT_EQ(VSIM_Advance(10000), 1);
    EXPECT_GT(HandleInfo(handle).llPosition, start);

    // A time in the second section seeks the open stream: no new stream, no new log row.
    const int later = second.m_nBeginTime + 50;
    // With 0 as its second argument, the two-argument StartPlay plays the given time within the
    // pane's current sections; with 1 it plays the next section, as the local-file test shows.
    ASSERT_EQ(pane->StartPlay(later, 0), 0);
    EXPECT_EQ(pane->GetCurrentStreamHandle(), handle);
    EXPECT_EQ(HandleInfo(handle).llPosition, later);
    EXPECT_EQ(VSIM_GetCallCount("PlayBackByName"), 1);
    // Log code 45 appears once: it comes from the opening start, and the seek adds no row.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_log WHERE fl_log_str = 45"), 1);

    // Neither the start, the seek nor the stop names a handle of another kind.
    EXPECT_EQ(pane->StopPlay(1), 0);
    const VSIM_Stats stats = Stats();
    EXPECT_EQ(stats.nPlaybackOpen, 0);
    EXPECT_EQ(stats.nDoubleStops, 0);
    EXPECT_EQ(stats.nBadHandleCalls, 0);
    EXPECT_EQ(VSIM_GetCallCount("StartPlayMediaFile"), 0);
    // The stop goes only to the playback API, once, with no media-file call and no second stop.
    EXPECT_EQ(VSIM_GetCallCount("StopPlayBack"), 1);
    EXPECT_TRUE(pane->IsPlayFinished());
}

TEST_F(PlaybackTest, OneStreamSpansEverySectionAndSeeksPlayEveryRecordedTime)
{
    LoggedInCamera(1, kCamId);
    // Four hours back keeps every case in the past; the latest end, base+3620, is still well
    // before now.
    const long long base = VSIM_Now() / 1000 - 4 * 3600;
    constexpr unsigned kForward = 9;   // 1x
    constexpr unsigned kBackward = 4;  // 1x backwards
    struct Case {
        const char* layout;
        std::vector<std::pair<int, int>> sections;  // seconds after base, in list order
        int begin;
        int end;
        int gap;         // a time between sections, 0 none
        int gapPlaysAt;  // where a forward seek there plays: the next section's begin
    };
    // The stream spans the earliest begin to the latest end in any list order: for the clip over
    // the hour's end, 0 to 3620. In the disjoint case a forward seek to 1800 lands at 2400, the
    // next section's begin.
    const Case cases[] = {
        {"motion clip inside the hour", {{0, 3600}, {3000, 3030}}, 0, 3600, 0, 0},
        {"clip over the hour's end", {{0, 3600}, {3590, 3620}}, 0, 3620, 0, 0},
        {"disjoint", {{0, 1200}, {2400, 3600}}, 0, 3600, 1800, 2400},
        {"out of order", {{1800, 3600}, {0, 1800}, {600, 630}}, 0, 3600, 0, 0},
    };
    // Each case uses a fresh window and increments it after starting, so window-80 then equals the
    // number of cases started so far: after the first case it is 81-80 = 1 open call.
    int window = 80;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        std::list<CRecordBean> sections;
        for (const auto& times : c.sections) {
            sections.push_back(DeviceSection(base + times.first, base + times.second));
        }
        const int begin = static_cast<int>(base) + c.begin;
        const int end = static_cast<int>(base) + c.end;
        // The play starts 60 seconds after the earliest begin, even when that section is not first
        // in the list.
        const int start = begin + 60;
        CPlayCtrl* pane = Pane(window);
        ASSERT_EQ(pane->StartPlay(kGroup, kCamId, Window(window), Request(kDeviceWhole, start, sections)), 0);
        ++window;
        const long long handle = pane->GetCurrentStreamHandle();
        const VSIM_HandleInfo info = HandleInfo(handle);
        EXPECT_EQ(info.llBegin, begin);
        EXPECT_EQ(info.llEnd, end);
        EXPECT_EQ(info.llPosition, start);
        if (c.gap != 0) {
            ASSERT_EQ(pane->StartPlay(static_cast<int>(base) + c.gap, 0), 0);
            // A forward seek into the gap does not fail; the handle is moved to the following
            // section's begin.
            EXPECT_EQ(HandleInfo(handle).llPosition, base + c.gapPlaysAt);
        }

        // Near the latest end, either way, the open stream moves there and plays on from there.
        for (const unsigned speed : {kForward, kBackward}) {
            SCOPED_TRACE(speed);
            ASSERT_EQ(pane->SpeedPlay(speed), 0);
            // 120 seconds before the latest end: 3480 in the hour cases and 3500 when the clip
            // runs to 3620, so in each case the time lies in the last-ending section.
            const int near = end - 120;
            // Across these tests, GetRecordByTime gives 1 here, inside a last section, past it and
            // on an empty list, and gives 0 in a gap or before the first section.
            EXPECT_EQ(pane->GetRecordByTime(near), 1);
            ASSERT_EQ(pane->StartPlay(near, 0), 0);
            EXPECT_EQ(pane->GetCurrentStreamHandle(), handle);
            EXPECT_EQ(HandleInfo(handle).llPosition, near);
            ASSERT_EQ(VSIM_Advance(10000), 1);
            const long long played = HandleInfo(handle).llPosition;
            // On failure, the streamed message prints how far the position moved, which is
            // negative for a backward play.
            EXPECT_TRUE(speed == kForward ? played > near : played < near) << played - near;
        }
        EXPECT_EQ(pane->StopPlay(1), 0);
        // Switching speeds and seeking near the end reuse the case's stream, so each case adds
        // exactly one PlayBackByName call.
        EXPECT_EQ(VSIM_GetCallCount("PlayBackByName"), window - 80);
    }
    const VSIM_Stats stats = Stats();
    EXPECT_EQ(stats.nPlaybackOpen, 0);
    EXPECT_EQ(stats.nBadHandleCalls, 0);
}

TEST_F(PlaybackTest, RecordingsFromNoPlaceAPanePlaysFromAreRefusedAndThePaneKeepsWhatItPlays)
{
    LoggedInCamera(1, kCamId);
    const long long now = VSIM_Now() / 1000;
    const CRecordBean recording = DeviceSection(now - 3600, now - 2700);
    // The clip is a real local file, so any refusal below comes from the kind alone and not from a
    // missing file.
    const CRecordBean clip = Section(MediaFile("clip.vsr"), static_cast<int>(now - 600), static_cast<int>(now - 540));
    CPlayCtrl* idle = Pane(70);
    CPlayCtrl* playing = Pane(71);
    ASSERT_EQ(
        playing->StartPlay(kGroup, kCamId, Window(71), Request(kDeviceWhole, recording.m_nBeginTime + 10, {recording})),
        0);
    const long long handle = playing->GetCurrentStreamHandle();
    // The place is the kind's second byte: only 0 (this computer) and 1 (a device) are places.
    for (const int kind : {0x0200, 0x0204, 0xFF00}) {
        SCOPED_TRACE(kind);
        const CVideoRecordParam request = Request(kind, clip.m_nBeginTime + 5, {clip});
        // The refusal returns 2, and the idle pane stays idle.
        EXPECT_EQ(idle->StartPlay(kGroup, kCamId, Window(70), request), 2);
        EXPECT_EQ(idle->GetPlayType(), MURV_PLAY_IDLE);
        EXPECT_EQ(playing->StartPlay(kGroup, kCamId, Window(71), request), 2);
        EXPECT_EQ(playing->GetPlayType(), MURV_PLAY_REMOTE_RECORD);
        // The refused request leaves the playing pane's stream, play type and open count as they
        // were.
        EXPECT_EQ(playing->GetCurrentStreamHandle(), handle);
        EXPECT_EQ(HandleInfo(handle).nOpen, 1);
        // No file is opened for any refused kind, so the refusal comes before the clip is touched.
        EXPECT_EQ(Stats().nFileOpen, 0);
    }
    EXPECT_EQ(playing->StopPlay(1), 0);
}

TEST_F(PlaybackTest, LocalRecordingsFollowEachOtherAndTheLastHasNoNext)
{
    const std::string fileA = MediaFile("a.rec");
    const std::string fileB = MediaFile("b.rec");
    CPlayCtrl* pane = Pane(61);
    // The start, 1010, falls 10 seconds into the first file, whose section runs from 1000 to 1060.
    ASSERT_EQ(pane->StartPlay(kGroup, kCamId, Window(61),
                              Request(kLocalFiles, 1010, {Section(fileA, 1000, 1060), Section(fileB, 1060, 1120)})),
              0);
    EXPECT_EQ(pane->GetPlayType(), MURV_PLAY_LOCAL_RECORD);
    const long long firstHandle = pane->GetCurrentStreamHandle();
    // Local files report offsets within the file, 1010-1000 = 10, whereas device streams report
    // absolute times.
    EXPECT_EQ(HandleInfo(firstHandle).llPosition, 10);
    ASSERT_EQ(VSIM_Advance(5000), 1);
    EXPECT_GT(HandleInfo(firstHandle).llPosition, 10);

    // Play next: the first file is closed and the second opened from its start.
    ASSERT_EQ(pane->StartPlay(0, 1), 0);
    const long long secondHandle = pane->GetCurrentStreamHandle();
    EXPECT_NE(secondHandle, firstHandle);
    EXPECT_EQ(HandleInfo(firstHandle).nOpen, 0);
    EXPECT_EQ(HandleInfo(secondHandle).llPosition, 0);
    // Only one file stays open after the switch, so the first handle was closed, not leaked.
    EXPECT_EQ(Stats().nFileOpen, 1);
    EXPECT_EQ(pane->GetPlayType(), MURV_PLAY_LOCAL_RECORD);

    // Asking for the next section after the last one returns 8 and leaves the second file playing.
    EXPECT_EQ(pane->StartPlay(0, 1), 8);
    EXPECT_EQ(pane->GetCurrentStreamHandle(), secondHandle);

    EXPECT_EQ(pane->StopPlay(1), 0);
    const VSIM_Stats stats = Stats();
    EXPECT_EQ(stats.nFileOpen, 0);
    EXPECT_EQ(stats.nDoubleStops, 0);
    EXPECT_EQ(stats.nBadHandleCalls, 0);
    // StopPlayMediaFile is called twice, once at the switch and once at the stop.
    EXPECT_EQ(VSIM_GetCallCount("StopPlayMediaFile"), 2);
    // Each opened file writes one row with log code 47 under the session user's name: two files,
    // two rows.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_log WHERE fl_log_user = 'viewer' AND fl_log_str = 47"), 2);
}

TEST_F(PlaybackTest, SectionChoiceAndGapTest)
{
    // Files that do not exist: the open fails, the sections stay for the lookups.
    struct Case {
        int kind;
        int time;
        int found;
        unsigned position;
        int begin;
    };
    // With sections 100–200 and 300–400, time 250 falls in the gap: local files give offset 0 in
    // the section at 300, while device kind 0x0101 gives the absolute 300. Time 150 gives offset
    // 150-100 = 50 for files and 150 for the device.
    const Case cases[] = {
        {0x0000, 250, 0, 0, 300},    // gap before the second section, files: its start
        {0x0101, 250, 0, 300, 300},  // device: the time clamped to the section
        {0x0000, 150, 0, 50, 100},  {0x0101, 150, 0, 150, 100}, {0x0000, 450, 1, 0, 0},  // after the last section
        {0x0007, 150, 1, 0, 0},                                                          // unsupported record source
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " time " << c.time);
        CPlayCtrl* pane = Pane(62);
        const std::list<CRecordBean> sections{Section("/nonexistent/a", 100, 200), Section("/nonexistent/b", 300, 400)};
        // The start time is 0 and the device is absent; any nonzero code is accepted, since only
        // the kept sections matter here.
        EXPECT_NE(pane->StartPlay(kGroup, kAbsentDevice, Window(62), Request(c.kind, 0, sections)), 0);
        EXPECT_EQ(pane->GetPlayType(), MURV_PLAY_IDLE);
        int same = 0;
        unsigned position = 0;
        CRecordBean section;
        // GetReocrdTime returns 0 when a section is found and 1 when none is, as for 450, past the
        // last end, or for the unsupported kind 0x0007.
        ASSERT_EQ(pane->GetReocrdTime(c.time, 0, same, position, section), c.found);
        if (c.found == 0) {
            EXPECT_EQ(same, 0);
            EXPECT_EQ(position, c.position);
            EXPECT_EQ(section.m_nBeginTime, c.begin);
        }
        EXPECT_EQ(pane->GetRecordByTime(250), 0);
        EXPECT_EQ(pane->GetRecordByTime(99), 0);
        EXPECT_EQ(pane->GetRecordByTime(300), 1);
        EXPECT_EQ(pane->GetRecordByTime(401), 1);
        // Detaching inside the loop gives the next case a fresh control for the same window
        // instead of the previous case's sections.
        CPlayManager::GetInstance()->DetachPlayCtrl(Window(62));
    }
}

TEST_F(PlaybackTest, FilePlayIsOneSectionOfTheFilesLength)
{
    const std::string file = MediaFile("clip.bin");
    CPlayCtrl* pane = Pane(63);
    // 77 is a sentinel: an idle pane returns 0 without writing the length.
    unsigned length = 77;
    EXPECT_EQ(pane->GetFileTime(&length), 0);
    EXPECT_EQ(length, 77U);  // idle: untouched

    // The two-argument StartPlay opens a single file with no group or device, so GetCurrentDevId
    // reports -1.
    ASSERT_EQ(pane->StartPlay(Window(63), file.c_str()), 0);
    EXPECT_EQ(pane->GetPlayType(), MURV_PLAY_FILE);
    EXPECT_EQ(pane->GetCurrentDevId(), -1);
    EXPECT_EQ(pane->GetFileTime(&length), 0);
    EXPECT_EQ(length, 60U);
    // The section spans 0 to 60: a time inside it is the open section at that offset.
    int same = 0;
    unsigned position = 0;
    CRecordBean section;
    // 30 lies inside the one section from 0 to 60, which is the open one, so same is set to 1 and
    // the position is the 30-second offset.
    ASSERT_EQ(pane->GetReocrdTime(30, 0, same, position, section), 0);
    EXPECT_EQ(same, 1);
    EXPECT_EQ(position, 30U);
    EXPECT_EQ(pane->GetReocrdTime(61, 0, same, position, section), 1);

    const long long handle = pane->GetCurrentStreamHandle();
    ASSERT_EQ(VSIM_Advance(2000), 1);
    // Two seconds of the manual clock move the file at least one second on.
    EXPECT_GE(HandleInfo(handle).llPosition, 1);
    EXPECT_EQ(pane->StopPlay(1), 0);
    const VSIM_Stats stats = Stats();
    EXPECT_EQ(stats.nFileOpen, 0);
    EXPECT_EQ(stats.nDoubleStops, 0);
    EXPECT_EQ(VSIM_GetCallCount("StopPlayMediaFile"), 1);

    // A null path is refused with 2 before any open, while a missing file fails at the open; in
    // both cases the pane ends idle.
    EXPECT_EQ(pane->StartPlay(Window(63), nullptr), 2);
    EXPECT_NE(pane->StartPlay(Window(63), "/nonexistent/clip"), 0);
    EXPECT_EQ(pane->GetPlayType(), MURV_PLAY_IDLE);
}

TEST_F(PlaybackTest, RecordLookupIsSafeWhileTheListChanges)
{
    const std::string file = MediaFile("clip.bin");
    CPlayCtrl* pane = Pane(64);
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    // The reader runs GetRecordByTime while the main thread keeps replacing and clearing the
    // pane's section list.
    std::thread reader([&] {
        while (!done.load()) {
            // Either no section or the single one from 0 to 60: the time is always covered.
            if (pane->GetRecordByTime(30) != 1) {
                ++wrong;
            }
        }
    });
    // Forty start and stop cycles give the reader many swaps to overlap with; every start must
    // still succeed.
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(pane->StartPlay(Window(64), file.c_str()), 0);
        ASSERT_EQ(pane->StopPlay(1), 0);
    }
    done = true;
    reader.join();
    EXPECT_EQ(wrong.load(), 0);
    // After the cycles no file is left open, so each start was matched by its stop.
    EXPECT_EQ(Stats().nFileOpen, 0);
}

}  // namespace
