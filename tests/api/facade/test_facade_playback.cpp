// Recorded, synchronised, instant and file playback through the facade, and the smart mode.

#include "common/common_pooljob.h"
#include "mc/device/mc_ipcdevice.h"
#include "mc/play/mc_playtask.h"
#include "records/api_data_record.h"
#include "support/vym_notify_log.h"
#include "test_facade_core_env.h"

#include <list>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The numbers the tests compare against: the two rights asked for by record play, the play-time
// event type and the started event type.
constexpr int kRightLocalPlay = 200;
constexpr int kRightRemotePlay = 201;
constexpr int kPlayTimesEvent = 5;
constexpr int kRecordStartedEvent = 36;
// kDayOne + 3700 falls inside the section from kDayOne + 3600 to kDayOne + 3900 that
// RemoteSections lists first, and outside the one from kDayOne to kDayOne + 600.
constexpr int kStart = static_cast<int>(kDayOne) + 3700;  // inside the second recording of channel 1
// The record-play cases expect 2 both for sections with this source and for a null window.
constexpr int kOtherLocation = 0x0200;                    // recordings neither here nor on a device

CRecordBean Remote(long long begin, long long end)
{
    CRecordBean section = Section(begin, end);
    section.m_llCameraId = static_cast<long long>(CamKey(kFacadeCam1));
    section.m_nSource = kDeviceWhole;
    return section;
}

// The recordings of channel 1 given latest first.
std::list<CRecordBean> RemoteSections()
{
    // The list is given latest first, so the code under test has to find the section that holds
    // the start rather than take the first one.
    return {Remote(kDayOne + 3600, kDayOne + 3900), Remote(kDayOne, kDayOne + 600)};
}

// The play-time tables the type-5 events carried, copied while the event is delivered.
class PlayTimeLog : public FencedObserver<CEventBean>
{
public:
    // Only events of type kPlayTimesEvent are kept. Each of them carries, in m_llObjectId, the
    // address of a 16-entry int table, one entry per playback slot.
    void OnUpdate(const CEventBean& event) override
    {
        if (event.m_nType != kPlayTimesEvent) {
            return;
        }
        // The table is read only inside this call and is copied at once. The tests check that
        // every copy holds 16 entries.
        const int* table = reinterpret_cast<const int*>(static_cast<quintptr>(event.m_llObjectId));
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_oTables.emplace_back(table, table + 16);
    }
    // Count and Last take the lock because tables arrive on whichever thread delivers the event
    // while the test thread reads them.
    size_t Count() const
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        return m_oTables.size();
    }
    std::vector<int> Last() const
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        // An empty vector stands for "no table yet", so a size check of 16 fails cleanly instead
        // of reading out of range.
        return m_oTables.empty() ? std::vector<int>() : m_oTables.back();
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_oTables.clear();
    }

private:
    mutable std::mutex m_oMutex;
    std::vector<std::vector<int>> m_oTables;
};

class FacadePlaybackTest : public FacadeCoreTest
{
protected:
    void SetUp() override
    {
        FacadeCoreTest::SetUp();
        // The log is attached for every test, not only those that call AttachEvents. The
        // window-stop test reads it without collecting other events.
        ASSERT_EQ(Service()->AttachServiceEvent(&m_oTimes), 0);
    }
    void TearDown() override
    {
        // The log is detached, then settled, and only then is the base fixture torn down.
        Service()->DetachServiceEvent(&m_oTimes);
        m_oTimes.Settle();
        FacadeCoreTest::TearDown();
    }

    // Counts only what m_oEvents has collected, so every test that calls this attaches events
    // first.
    size_t Count(int type) const
    {
        size_t count = 0;
        for (const CEventBean& event : m_oEvents.Events()) {
            count += event.m_nType == type ? 1 : 0;
        }
        return count;
    }

    // A window the test stops and forgets at its end, without a registered slot.
    void* Unregistered(int n)
    {
        m_oWindows.push_back(CoreWindow(n));
        return CoreWindow(n);
    }

    PlayTimeLog m_oTimes;
};

TEST_F(FacadePlaybackTest, RecordPlayWithoutSectionsSendsOnePlayTimeEventAndMakesNoPane)
{
    AttachEvents();
    std::list<CRecordBean> none;
    void* window = Unregistered(1);
    // With no sections the call returns 8. It still sends exactly one play-time table, and no pane
    // is created for the window.
    EXPECT_EQ(Service()->AvRecordPlay(CamKey(kFacadeCam1), window, kStart, none), 8);
    EXPECT_EQ(Count(kPlayTimesEvent), 1U);
    EXPECT_EQ(CPlayManager::GetInstance()->GetPlayCtrl(window), nullptr);
    // Nor does a null window get one.
    std::list<CRecordBean> sections = RemoteSections();
    // A null window returns 2 even when there are sections to play.
    EXPECT_EQ(Service()->AvRecordPlay(CamKey(kFacadeCam1), nullptr, kStart, sections), 2);
    EXPECT_EQ(CPlayManager::GetInstance()->GetPlayCtrl(nullptr), nullptr);
}

TEST_F(FacadePlaybackTest, RecordPlayAsksTheRightOfWhereTheLastSectionPlaysFrom)
{
    const CRecordBean local = LocalSection("clip.vsr", static_cast<int>(kDayOne));
    CRecordBean localKind = local;
    localKind.m_nSource = kLocalFiles;
    // A place that is neither this computer (0) nor a device (1): nothing plays from it.
    CRecordBean elsewhere = local;
    elsewhere.m_nSource = kOtherLocation;
    // Each case sets the login, the sections passed in, the result expected and the play type the
    // pane must end up with.
    struct Case {
        const char* name;
        std::list<CRecordBean> sections;
        int right;  // -1: administrator
        int result;
        int playType;
        unsigned long long excluded = 0;  // non-zero: a level-1 user holding the right on all but this key
    };
    const unsigned long long other = CamKey(kFacadeCam2);
    const Case cases[] = {
        {"recorder, administrator", RemoteSections(), -1, 0, MURV_PLAY_REMOTE_RECORD},
        {"recorder with 201", RemoteSections(), kRightRemotePlay, 0, MURV_PLAY_REMOTE_RECORD},
        {"recorder with 200 only", RemoteSections(), kRightLocalPlay, 2026, MURV_PLAY_IDLE},
        {"local with 200", {localKind}, kRightLocalPlay, 0, MURV_PLAY_LOCAL_RECORD},
        {"local with 201 only", {localKind}, kRightRemotePlay, 2026, MURV_PLAY_IDLE},
        // The last section decides: a local one first does not make a recorder play local.
        {"local then recorder, 200 only",
         {localKind, Remote(kDayOne + 3600, kDayOne + 3900)},
         kRightLocalPlay,
         2026,
         MURV_PLAY_IDLE},
        {"local then recorder, 201",
         {localKind, Remote(kDayOne + 3600, kDayOne + 3900)},
         kRightRemotePlay,
         0,
         MURV_PLAY_REMOTE_RECORD},
        {"other place with 201 only", {elsewhere}, kRightRemotePlay, 2, MURV_PLAY_IDLE},
        {"other place, administrator", {elsewhere}, -1, 2, MURV_PLAY_IDLE},
        {"recorder then other place, 201",
         {Remote(kDayOne + 3600, kDayOne + 3900), elsewhere},
         kRightRemotePlay,
         2,
         MURV_PLAY_IDLE},
        {"recorder, level 1 excluded from another camera", RemoteSections(), kRightRemotePlay, 0,
         MURV_PLAY_REMOTE_RECORD, other},
        {"recorder, level 1 excluded from the camera", RemoteSections(), kRightRemotePlay, 2026, MURV_PLAY_IDLE,
         CamKey(kFacadeCam1)},
        {"local, level 1 excluded from the camera",
         {localKind},
         kRightLocalPlay,
         2026,
         MURV_PLAY_IDLE,
         CamKey(kFacadeCam1)},
    };
    // Window numbers start at 10 and rise, so each case plays into a fresh window and no earlier
    // pane leaks into a later case.
    int n = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // -1 logs in the administrator. A non-zero excluded key logs in a level-1 user who holds
        // the right everywhere but that key. Otherwise an operator holds the right on camera 1
        // only.
        if (c.right < 0) {
            LogInAdministrator();
        } else if (c.excluded != 0) {
            LogInExcluding({{c.right, {c.excluded}}});
        } else {
            LogInOperator({{c.right, {CamKey(kFacadeCam1)}}});
        }
        void* window = Unregistered(n++);
        std::list<CRecordBean> sections = c.sections;
        // Sections not from a device start 10 seconds into the last section, for example kDayOne +
        // 10 for the local clip. Device sections start at kStart.
        const int start = sections.back().m_nSource != kDeviceWhole ? sections.back().m_nBeginTime + 10 : kStart;
        EXPECT_EQ(Service()->AvRecordPlay(CamKey(kFacadeCam1), window, start, sections), c.result);
        CPlayCtrl* pane = CPlayManager::GetInstance()->GetPlayCtrl(window);
        // A window without a pane counts as idle, so refused cases and cases with no pane are
        // checked the same way.
        EXPECT_EQ(pane != nullptr ? pane->GetPlayType() : MURV_PLAY_IDLE, c.playType);
        // The list is passed by reference, and it must keep as many entries as the case gave.
        EXPECT_EQ(sections.size(), c.sections.size());  // the caller's list is left alone
    }
}

TEST_F(FacadePlaybackTest, RecordPlayNotesTheStartInEveryPlaybackSlotOfTheWindow)
{
    AttachEvents();
    // Window 200 is registered for slots 2 and 5 of group 1, so one play must be noted in both
    // slots.
    void* window = CoreWindow(200);
    Pane(1, 2, window);
    Pane(1, 5, window);
    std::list<CRecordBean> sections = RemoteSections();
    ASSERT_EQ(Service()->AvRecordPlay(CamKey(kFacadeCam1), window, kStart, sections), 0);
    const std::vector<int> times = m_oTimes.Last();
    ASSERT_EQ(times.size(), 16U);
    EXPECT_EQ(times[2], kStart);
    EXPECT_EQ(times[5], kStart);
    // Slot 0 has no window registered and keeps -1.
    EXPECT_EQ(times[0], -1);
    EXPECT_EQ(Count(kPlayTimesEvent), 1U);
    // The section holding the start plays, though the list came latest first.
    VSIM_HandleInfo info{};
    // The stream's position lies between kDayOne + 3600 and kDayOne + 3900. That shows the later
    // section, listed first, was the one opened for kStart.
    ASSERT_EQ(VSIM_GetHandleInfo(CPlayManager::GetInstance()->GetPlayCtrl(window)->GetCurrentStreamHandle(), &info), 1);
    EXPECT_EQ(info.nKind, VSIM_KIND_PLAYBACK);
    EXPECT_EQ(info.nChannel, 1);
    EXPECT_GE(info.llPosition, kDayOne + 3600);
    EXPECT_LE(info.llPosition, kDayOne + 3900);

    // A start that fails sends the event again, its slots reading what the pane plays: nothing,
    // so that no play line stands where nothing plays.
    AddFault("PlayBackByName", VODREL_ERR_THREAD, -1);
    m_oEvents.TakeItems();
    EXPECT_NE(Service()->AvRecordPlay(CamKey(kFacadeCam1), window, kStart + 100, sections), 0);
    // The event list was emptied just before, so both play-time events come from the one failing
    // call. The second one resets slots 2 and 5 to -1.
    EXPECT_EQ(Count(kPlayTimesEvent), 2U);
    EXPECT_EQ(m_oTimes.Last().at(2), -1);
    EXPECT_EQ(m_oTimes.Last().at(5), -1);
}

TEST_F(FacadePlaybackTest, StoppingAWindowClearsEveryPlaybackSlotOfItAtOnce)
{
    void* window = CoreWindow(200);
    Pane(1, 2, window);
    Pane(1, 5, window);
    std::list<CRecordBean> sections = RemoteSections();
    ASSERT_EQ(Service()->AvRecordPlay(CamKey(kFacadeCam1), window, kStart, sections), 0);
    // Stopping the window must clear slots 2 and 5 together, not one at a time.
    ASSERT_EQ(Service()->AvStopPlay(window), 0);
    // A record play with nothing to play sends the table as it stands.
    std::list<CRecordBean> none;
    // A play with no sections on another window only sends the table as it stands. That lets the
    // test read the slots after the stop without starting anything.
    ASSERT_EQ(Service()->AvRecordPlay(CamKey(kFacadeCam1), Unregistered(201), kStart, none), 8);
    const std::vector<int> times = m_oTimes.Last();
    ASSERT_EQ(times.size(), 16U);
    EXPECT_EQ(times[2], -1);
    EXPECT_EQ(times[5], -1);
}

TEST_F(FacadePlaybackTest, SyncPlayWalksTheCamerasInAscendingOrderAndSlot16IsOffThePlaybackWindows)
{
    AttachEvents();
    void* playback = CoreWindow(300);
    Pane(1, 3, playback);
    Pane(1, 7, playback);  // registered twice: only the first slot is noted
    void* other = Unregistered(301);
    // Inserted in descending order; cameras 3 and 4 are missing from the record map, a fifth
    // key has no sections.
    const unsigned long long empty = Key(kFacadeGroup, 20);
    std::map<unsigned long long, void*> windows;
    windows[empty] = Unregistered(304);
    windows[CamKey(kFacadeCam4)] = Unregistered(302);
    windows[CamKey(kFacadeCam3)] = Unregistered(303);
    windows[CamKey(kFacadeCam2)] = other;
    windows[CamKey(kFacadeCam1)] = playback;
    std::map<unsigned long long, std::list<CRecordBean>> records;
    records[CamKey(kFacadeCam1)] = RemoteSections();
    records[CamKey(kFacadeCam2)] = {Remote(kDayOne + 3600, kDayOne + 3900)};
    records[empty] = {};
    const int logged = Log().size();

    ASSERT_EQ(Service()->AvRecordSyncPlay(windows, records, kStart), 0);
    // Three tables, one each for cameras 3 and 4 (absent from the record map) and for the empty
    // key.
    EXPECT_EQ(Count(kPlayTimesEvent), 3U);  // one for each camera without sections
    // The two cameras with sections start on worker threads. Each start reports an event whose
    // object id is the slot and whose first parameter is the result.
    ASSERT_TRUE(WaitUntil([&] { return Count(kRecordStartedEvent) == 2; }));
    std::map<long long, long long> started;  // slot -> result
    for (const CEventBean& event : m_oEvents.Events()) {
        if (event.m_nType == kRecordStartedEvent) {
            started[event.m_llObjectId] = event.m_llParam1;
        }
    }
    ASSERT_EQ(started.count(3), 1U);
    EXPECT_EQ(started[3], 0);
    // The window for camera 2 is not a registered playback slot, and its start reports slot 16,
    // which lies past the 16-entry table.
    EXPECT_EQ(started.count(16), 1U);
    EXPECT_EQ(CPlayManager::GetInstance()->GetPlayCtrl(playback)->GetPlayType(), MURV_PLAY_REMOTE_RECORD);
    EXPECT_NE(CPlayManager::GetInstance()->GetPlayCtrl(other), nullptr);
    for (const unsigned long long skipped : {CamKey(kFacadeCam3), CamKey(kFacadeCam4), empty}) {
        EXPECT_EQ(CPlayManager::GetInstance()->GetPlayCtrl(windows[skipped]), nullptr);
    }
    const std::vector<int> times = m_oTimes.Last();
    ASSERT_EQ(times.size(), 16U);
    EXPECT_EQ(times[3], kStart);
    // Only slot 3 records kStart; slot 7 and every other slot read -1.
    for (int i = 0; i < 16; ++i) {
        if (i != 3) {
            EXPECT_EQ(times[static_cast<size_t>(i)], -1) << i;
        }
    }
    // The map is walked in ascending key order, so the line for the third camera has to come
    // before the line for the fourth.
    const QByteArray third = "cannot find camera( groupid:1, devid:13) in the record map";
    const QByteArray fourth = "cannot find camera( groupid:1, devid:14) in the record map";
    // The lines are logged asynchronously. The test waits for the later one before it compares
    // positions.
    ASSERT_TRUE(WaitUntil([&] { return Log().mid(logged).contains(fourth); }));
    const QByteArray lines = Log().mid(logged);
    ASSERT_GE(lines.indexOf(third), 0);
    EXPECT_LT(lines.indexOf(third), lines.indexOf(fourth));
    // The empty key is in the record map, so it must not log a missing-camera line.
    EXPECT_FALSE(lines.contains("devid:20) in the record map"));
}

TEST_F(FacadePlaybackTest, ASyncStartThatFailsLeavesItsSlotReadingNothing)
{
    AttachEvents();
    void* window = CoreWindow(310);
    Pane(1, 4, window);
    std::map<unsigned long long, void*> windows{{CamKey(kFacadeCam1), window}};
    std::map<unsigned long long, std::list<CRecordBean>> records{{CamKey(kFacadeCam1), RemoteSections()}};
    // The start runs asynchronously, so the sync call still returns 0. The failure shows up only
    // in the started event for slot 4.
    AddFault("PlayBackByName", VODREL_ERR_THREAD, -1);
    ASSERT_EQ(Service()->AvRecordSyncPlay(windows, records, kStart), 0);
    ASSERT_TRUE(WaitUntil([&] { return Count(kRecordStartedEvent) == 1; }));
    for (const CEventBean& event : m_oEvents.Events()) {
        if (event.m_nType == kRecordStartedEvent) {
            EXPECT_EQ(event.m_llObjectId, 4);
            EXPECT_NE(event.m_llParam1, 0);
        }
    }
    // The table went out again before the failure was passed on.
    ASSERT_EQ(m_oTimes.Last().size(), 16U);
    // The table was sent again before the failed started event arrived. It reads -1 in slot 4, so
    // no play time is shown for a pane that plays nothing.
    EXPECT_EQ(m_oTimes.Last().at(4), -1);
}

TEST_F(FacadePlaybackTest, SyncPlayRefusedForOneCameraStartsNoPane)
{
    AttachEvents();
    LogInOperator({{kRightRemotePlay, {CamKey(kFacadeCam1)}}});
    std::map<unsigned long long, void*> windows = {{CamKey(kFacadeCam1), Unregistered(400)},
                                                   {CamKey(kFacadeCam2), Unregistered(401)}};
    std::map<unsigned long long, std::list<CRecordBean>> records = {
        {CamKey(kFacadeCam1), RemoteSections()}, {CamKey(kFacadeCam2), {Remote(kDayOne, kDayOne + 600)}}};
    // The operator holds 201 only on camera 1, so camera 2 is refused and the whole call returns
    // 2026. Camera 1's pane is not started either.
    EXPECT_EQ(Service()->AvRecordSyncPlay(windows, records, kStart), 2026);
    // Waiting for the global pool to drain means any queued start would already have sent its
    // event before the count is checked.
    ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
    EXPECT_EQ(Count(kRecordStartedEvent), 0U);
    EXPECT_EQ(CPlayManager::GetInstance()->GetPlayCtrl(CoreWindow(400)), nullptr);
}

TEST_F(FacadePlaybackTest, SyncPlayOfSectionsFromAnotherPlaceStartsNoPane)
{
    AttachEvents();
    LogInOperator({{kRightRemotePlay, {CamKey(kFacadeCam1), CamKey(kFacadeCam2)}}});
    CRecordBean elsewhere = LocalSection("clip.vsr", static_cast<int>(kDayOne));
    elsewhere.m_nSource = kOtherLocation;
    std::map<unsigned long long, void*> windows = {{CamKey(kFacadeCam1), Unregistered(410)},
                                                   {CamKey(kFacadeCam2), Unregistered(411)}};
    std::map<unsigned long long, std::list<CRecordBean>> records = {{CamKey(kFacadeCam1), RemoteSections()},
                                                                    {CamKey(kFacadeCam2), {elsewhere}}};
    EXPECT_EQ(Service()->AvRecordSyncPlay(windows, records, kStart), 2);
    ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
    EXPECT_EQ(Count(kRecordStartedEvent), 0U);
    for (const auto& window : windows) {
        EXPECT_EQ(CPlayManager::GetInstance()->GetPlayCtrl(window.second), nullptr);
    }
}

TEST_F(FacadePlaybackTest, InstantPlayPlaysWhatTheInstantReplaySearchFiled)
{
    struct Case {
        const char* name;
        bool searched;
        std::list<CRecordBean> sections;
        // user picks the login in the loop below, and excluded is used only when user is 1.
        int user;  // 0 administrator, 2 holding 200 only, 1 holding 201 on all but the excluded key
        int result;
        bool logged;
        unsigned long long excluded = 0;
    };
    // Found neither on this computer nor on a device: the pane plays nothing from there.
    CRecordBean elsewhere = LocalSection("clip.vsr", kStart - 10);
    elsewhere.m_nSource = kOtherLocation;
    const Case cases[] = {
        {"camera not searched", false, {}, 0, 8, true},
        {"searched, nothing found", true, {}, 0, 8, false},
        {"searched, found", true, RemoteSections(), 0, 0, false},
        {"found, without right 201", true, RemoteSections(), 2, 2026, false},
        {"found, level 1 excluded from another camera", true, RemoteSections(), 1, 0, false, CamKey(kFacadeCam2)},
        {"found, level 1 excluded from the camera", true, RemoteSections(), 1, 2026, false, CamKey(kFacadeCam1)},
        {"found on another place", true, {elsewhere}, 0, 2, false},
    };
    AttachEvents();
    int n = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSearchResult result;
        // Search mode 3 files this result for instant replay.
        result.m_nSearchMode = 3;
        if (c.searched) {
            result.m_oRecordMap[CamKey(kFacadeCam1)] = c.sections;
        }
        // Camera 2 is filed in every case, so a result is always filed even when camera 1 is left
        // out.
        result.m_oRecordMap[CamKey(kFacadeCam2)] = RemoteSections();
        // Any mode but playback (1) and "all" (100) files the instant-replay result.
        CSearchResult filed;
        Service()->ProcessSearchRecord(result.m_nSearchMode, result, filed);
        if (c.user == 0) {
            LogInAdministrator();
        } else if (c.user == 1) {
            LogInExcluding({{kRightRemotePlay, {c.excluded}}});
        } else {
            LogInOperator({{kRightLocalPlay, {CamKey(kFacadeCam1)}}});
        }
        // The events collected earlier are dropped, so Count sees only this case's play-time
        // event.
        m_oEvents.TakeItems();
        const int logged = Log().size();
        void* window = Unregistered(n++);

        EXPECT_EQ(Service()->AvInstantPlay(CamKey(kFacadeCam1), window, kStart), c.result);
        // Only the cases that return 8 send a play-time table.
        EXPECT_EQ(Count(kPlayTimesEvent), c.result == 8 ? 1U : 0U);
        CPlayCtrl* pane = CPlayManager::GetInstance()->GetPlayCtrl(window);
        EXPECT_EQ(pane != nullptr ? pane->GetPlayType() : MURV_PLAY_IDLE,
                  c.result == 0 ? MURV_PLAY_REMOTE_RECORD : MURV_PLAY_IDLE);
        if (c.result == 8) {
            EXPECT_EQ(m_oTimes.Last(), std::vector<int>(16, -1));  // instant replay notes no play time
        }
        // The missing-camera line appears only when camera 1 was left out of the search, not when
        // it was searched and nothing was found.
        const char* line = "cannot find camera( groupid:1, devid:11) in the record map";
        if (c.logged) {
            EXPECT_TRUE(WaitUntil([&] { return Log().mid(logged).contains(line); }));
        } else {
            EXPECT_FALSE(Log().mid(logged).contains(line));
        }
    }
    // Clean-up forgets the filed result.
    StopService();
    StartService();
    ASSERT_TRUE(Settled());
    LogInAdministrator();
    EXPECT_EQ(Service()->AvInstantPlay(CamKey(kFacadeCam2), Unregistered(550), kStart), 8);
}

TEST_F(FacadePlaybackTest, InstantSearchesOfPanesAtOnceEachKeepTheirCamerasSections)
{
    // Two panes search their cameras before either plays: the second search leaves the first
    // camera's sections filed, and a camera searched again takes its newer ones.
    LogInAdministrator();
    CSearchResult first;
    first.m_oRecordMap[CamKey(kFacadeCam1)] = RemoteSections();
    first.m_oResultMap[CamKey(kFacadeCam1)] = 0;
    CSearchResult second;
    second.m_oRecordMap[CamKey(kFacadeCam2)] = RemoteSections();
    second.m_oResultMap[CamKey(kFacadeCam2)] = 0;
    CSearchResult out;
    // Modes 3 and 4 both file their results. The second search adds camera 2 without dropping
    // camera 1, while out holds only the second search's single camera.
    Service()->ProcessSearchRecord(3, first, out);
    Service()->ProcessSearchRecord(4, second, out);
    EXPECT_EQ(out.m_oRecordMap.size(), 1U) << "the caller gets its own search's result";
    EXPECT_EQ(Service()->AvInstantPlay(CamKey(kFacadeCam1), Unregistered(600), kStart), 0);
    EXPECT_EQ(Service()->AvInstantPlay(CamKey(kFacadeCam2), Unregistered(601), kStart), 0);

    CSearchResult nothing;
    nothing.m_oRecordMap[CamKey(kFacadeCam1)] = {};
    nothing.m_oResultMap[CamKey(kFacadeCam1)] = 5023;
    // Searching camera 1 again with no sections and a result of 5023 replaces its filed sections.
    // Camera 1 then returns 8, while camera 2 keeps its own and plays.
    Service()->ProcessSearchRecord(3, nothing, out);
    EXPECT_EQ(Service()->AvInstantPlay(CamKey(kFacadeCam1), Unregistered(602), kStart), 8);
    EXPECT_EQ(Service()->AvInstantPlay(CamKey(kFacadeCam2), Unregistered(603), kStart), 0);
}

TEST_F(FacadePlaybackTest, FilePlayNeedsNoRight)
{
    const CRecordBean clip = LocalSection("movie.vsr", 0);
    // The operator holds no rights at all, yet the file still plays.
    LogInOperator({});
    struct Case {
        const char* name;
        const char* path;
        bool played;
    };
    const std::string missing = AppPath("missing.vsr").toStdString();
    const Case cases[] = {
        {"a file", clip.m_oUrl.m_strFileName.c_str(), true},
        {"no such file", missing.c_str(), false},
    };
    int n = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        void* window = Unregistered(n++);
        const int result = Service()->AvFilePlay(window, c.path);
        EXPECT_EQ(result == 0, c.played);
        // A pane exists even when the file is missing; it is only left idle.
        EXPECT_EQ(CPlayManager::GetInstance()->GetPlayCtrl(window)->GetPlayType(),
                  c.played ? MURV_PLAY_FILE : MURV_PLAY_IDLE);
    }
    // A null path or a null window returns 2.
    EXPECT_EQ(Service()->AvFilePlay(Unregistered(610), nullptr), 2);
    EXPECT_EQ(Service()->AvFilePlay(nullptr, clip.m_oUrl.m_strFileName.c_str()), 2);
}

TEST_F(FacadePlaybackTest, SmartModeIsStoredForKind49CamerasWithRight201)
{
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(kFacadeCam1);
    auto* camera = dynamic_cast<CVodrelCamera*>(device.Get());
    ASSERT_NE(camera, nullptr);
    struct Case {
        const char* name;
        unsigned long long key;
        int right;  // -1: administrator
        int kind;
        int result;
        int mode;                         // what the camera keeps
        unsigned long long excluded = 0;  // non-zero: a level-1 user holding the right on all but this key
    };
    // The cases run in order and the camera keeps its mode between them. Kind 99 leaves it at 0,
    // kind 49 with 201 sets it to 1, and the last case keeps 1.
    const Case cases[] = {
        {"no such device", Key(kFacadeGroup, 99), -1, 49, 8, 0},
        {"without right 201", CamKey(kFacadeCam1), kRightLocalPlay, 49, 2026, 0},
        {"level 1, excluded from the camera", CamKey(kFacadeCam1), kRightRemotePlay, 49, 2026, 0, CamKey(kFacadeCam1)},
        {"kind 99 keeps its mode", CamKey(kFacadeCam1), kRightRemotePlay, 99, 0, 0},
        {"kind 49 with 201", CamKey(kFacadeCam1), kRightRemotePlay, 49, 0, 1},
        {"level 1, excluded from another camera", CamKey(kFacadeCam1), kRightRemotePlay, 49, 0, 1, CamKey(kFacadeCam2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.right < 0) {
            LogInAdministrator();
        } else if (c.excluded != 0) {
            LogInExcluding({{c.right, {c.excluded}}});
        } else {
            LogInOperator({{c.right, {CamKey(kFacadeCam1)}}});
        }
        // The device kind is changed for the call and then restored, so each case starts from
        // camera 1's own kind.
        CDeviceBean info = camera->GetDevInfo();
        const int kind = info.m_nDevType;
        info.m_nDevType = c.kind;
        camera->SetDevInfo(info);
        EXPECT_EQ(Service()->AvSetSmartMode(c.key, 1), c.result);
        info.m_nDevType = kind;
        camera->SetDevInfo(info);
        // In the first case the key has no device, so camera 1 is checked to make sure it stays
        // untouched.
        EXPECT_EQ(camera->GetSmartMode(), c.mode);
    }
}

}  // namespace
